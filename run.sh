#!/usr/bin/env bash
# Builds Ghosttrail and runs it from the repository root, where it finds data/.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh run
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DGHOSTTRAIL_TESTS=OFF -DGHOSTTRAIL_BENCH=OFF >/dev/null
cmake --build build/release --target ghosttrail -j "$(nproc)"
exec build/release/ghosttrail
