#!/usr/bin/env bash
# Remakes the screenshots in docs/ from real captures (F) of the program,
# run on a private Xvfb screen and typed at through the X server as the
# tests do: each blur mode with the model turning, the help screen in
# English and in Slovak, and a wireframe frame.
#   tools/make_screenshots.sh
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)

if [ "${1:-}" != --on-screen ]; then
    cd "$repo"
    tools/install-deps.sh test
    cmake --preset release >/dev/null
    cmake --build build/release --target ghosttrail -j "$(nproc)"
    exec tests/on_private_screen.sh "$0" --on-screen
fi

set +e # the shared helpers report their own failures
source "$repo/tests/program/session.sh"

# Keeps the capture NAME.raw as docs/NAME.png.
keep() { # name
    capture "$1"
    /usr/bin/python3 "$repo/tools/capture_to_png.py" 800 600 "$1.raw" "$repo/docs/$1.png" || exit 1
    echo "docs/$1.png"
}

enter_scratch "$repo" "width=800" "height=600" "fullscreen=no" "language=0"
start_program "$repo/build/release/ghosttrail"
focus_program

# A turn about Y besides the usual one about Z shows the arms from aside;
# E speeds up the turn about Z so that the trails are long. The model then
# turns for a while before each capture, so that the trail has grown.
hold 0.6 d
hold 0.7 e
sleep 1.5
keep mode-texture
press space
sleep 1.5
keep mode-texture-on-top
press space
sleep 1.5
keep mode-passes

xdotool keydown h
sleep 0.5
keep help-english
press ctrl l
keep help-slovak
xdotool keyup h
press ctrl l

# The wireframe over the trail of the second mode.
press space
press space
press p
sleep 1.5
keep wireframe
end_with_escape
