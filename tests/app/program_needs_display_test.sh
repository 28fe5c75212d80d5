#!/usr/bin/env bash
# Without a display the program does not run unseen: it says on standard
# error what is missing and ends with exit code 1 at once, whichever video
# driver SDL would fall back to. It runs beside a copy of the data, so that
# nothing but the display stops it.
set -uo pipefail
program=$1
source_dir=$2

folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
cp -r "$source_dir/data" "$folder/"
cd "$folder"

failed=0
# settings (as env arguments), then the line the program must end with
check() {
    local expected=$1
    shift
    env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$@" timeout 10 "$program" 2>stderr
    local code=$?
    local last
    last=$(tail -n 1 stderr)
    if [ "$code" -ne 1 ] || [ "$last" != "$expected" ]; then
        echo "with ${*:-nothing set}: exit code $code (124: still running after 10 s), standard error:"
        cat stderr
        failed=1
    fi
}

set_display="Ghosttrail needs a display: set DISPLAY (X11) or WAYLAND_DISPLAY (Wayland) to the screen to open its window on."
check "$set_display"
check "$set_display" SDL_VIDEODRIVER=x11
for driver in dummy offscreen evdev; do
    check "Ghosttrail needs a display it can open a window on, but SDL_VIDEODRIVER=$driver picks one that shows nothing: unset SDL_VIDEODRIVER, or set it to x11 or wayland." \
        SDL_VIDEODRIVER=$driver
done
check "Ghosttrail needs a display, but none answers at DISPLAY=:64999." DISPLAY=:64999
[ "$failed" -eq 0 ] && echo "no display: the line on standard error and exit code 1, every time"
exit $failed
