#!/usr/bin/env bash
# The real program in a real window: it opens its window with the shipped
# settings (800 x 600 client area at the screen's top-left corner, titled
# Ghosttrail), takes real X key presses, and Escape ends it with exit code 0.
set -uo pipefail
program=$1

"$program" &
pid=$!
trap 'kill $pid 2>/dev/null' EXIT

# By process as well as title (--all: both must match): other tests open
# windows titled Ghosttrail on the same screen at the same time. Only a
# mapped window takes key presses.
window=""
for _ in $(seq 100); do
    window=$(xdotool search --all --onlyvisible --pid "$pid" --name '^Ghosttrail$' 2>/dev/null | head -n 1)
    [ -n "$window" ] && break
    sleep 0.1
done
[ -n "$window" ] || { echo "no window titled Ghosttrail appeared"; exit 1; }

info=$(xwininfo -id "$window")
width=$(awk '/Width:/ {print $2}' <<<"$info")
height=$(awk '/Height:/ {print $2}' <<<"$info")
left=$(awk '/Absolute upper-left X:/ {print $4}' <<<"$info")
top=$(awk '/Absolute upper-left Y:/ {print $4}' <<<"$info")
[ "$width x $height at $left,$top" = "800 x 600 at 0,0" ] || { echo "client area is $width x $height at $left,$top"; exit 1; }

# Escape is read while held, so pressing it again until the program ends is
# harmless; the window may still be settling when the first press arrives.
for _ in $(seq 40); do
    xdotool key --window "$window" Escape 2>/dev/null
    for _ in $(seq 5); do
        kill -0 $pid 2>/dev/null || break 2
        sleep 0.1
    done
done
kill -0 $pid 2>/dev/null && { echo "still running 20 s after the first Escape"; exit 1; }
wait $pid
code=$?
trap - EXIT
[ "$code" -eq 0 ] || { echo "exit code $code after Escape"; exit 1; }
echo "window 800 x 600 at 0,0 titled Ghosttrail; Escape ended it with 0"
