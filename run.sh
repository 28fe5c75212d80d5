#!/usr/bin/env bash
# Builds Ghosttrail and runs it from the repository root, where it finds data/.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh run
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)"
exec build/release/ghosttrail
