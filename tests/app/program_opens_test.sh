#!/usr/bin/env bash
# The real program in a real window: it opens its window with the shipped
# settings (800 x 600 client area at the screen's top-left corner, titled
# Ghosttrail), takes real X key presses, and Escape ends it with exit code 0.
set -uo pipefail
source "$(dirname "$0")/program_window.sh"

start_program "$1"
wait_for_window
info=$(xwininfo -id "$window")
width=$(awk '/Width:/ {print $2}' <<<"$info")
height=$(awk '/Height:/ {print $2}' <<<"$info")
left=$(awk '/Absolute upper-left X:/ {print $4}' <<<"$info")
top=$(awk '/Absolute upper-left Y:/ {print $4}' <<<"$info")
[ "$width x $height at $left,$top" = "800 x 600 at 0,0" ] || { echo "client area is $width x $height at $left,$top"; exit 1; }
end_with_escape
echo "window 800 x 600 at 0,0 titled Ghosttrail; Escape ended it with 0"
