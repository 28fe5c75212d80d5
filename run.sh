#!/usr/bin/env bash
# Builds Ghosttrail and runs it from the repository root, where it finds data/.
#   ./run.sh          the program, in a window
#   ./run.sh --web    the browser page: built, then served on 127.0.0.1 at the
#                     address printed (open it in a browser; Ctrl+C ends it)
set -euo pipefail
cd "$(dirname "$0")"
if [ "${1:-}" = --web ]; then
    tools/install-deps.sh web
    cmake --preset web >/dev/null
    cmake --build --preset web -j "$(nproc)" --target ghosttrail
    exec /usr/bin/python3 tools/serve_site.py build/web/site
fi
tools/install-deps.sh run
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)"
exec build/release/ghosttrail
