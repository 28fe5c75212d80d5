#!/usr/bin/env bash
# Remakes the screenshots in docs/ from real captures (F) of the program:
# builds it, then runs tools/make_screenshots.py on a private Xvfb screen,
# which types at it through the X server as the end-to-end tests do.
#   tools/make_screenshots.sh
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh test
cmake --preset release >/dev/null
cmake --build build/release --target ghosttrail -j "$(nproc)"
exec tests/on_private_screen.sh /usr/bin/python3 tools/make_screenshots.py build/release/ghosttrail
