#!/usr/bin/env bash
# Cross-builds the 32-bit Windows program with mingw-w64, installing what
# that needs first: build/windows/ghosttrail.exe, and its ZIP package
# build/windows/ghosttrail-win32.zip (the program beside its data/).
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh windows
cmake --preset windows >/dev/null
cmake --build --preset windows -j "$(nproc)"
(cd build/windows && cpack -G ZIP >/dev/null)
echo "built build/windows/ghosttrail.exe and build/windows/ghosttrail-win32.zip"
