#!/usr/bin/env bash
# F1 held down rebuilds the window again at every repeat of the keyboard,
# switching between a window and fullscreen, and the program still ends on
# Escape. Runs in a folder of its own whose settings ask for the screen's own
# size (1280 x 1024), so that fullscreen needs no mode the screen lacks.
# The key goes through XTEST like a real key, to whatever has the focus.
set -uo pipefail
source "$(dirname "$0")/program_window.sh"
program=$1
source_dir=$2
require_private_screen

scratch=$(mktemp -d)
cp -r "$source_dir/data" "$scratch/"
printf 'width=1280\nheight=1024\nfullscreen=no\ncolorbit=24\n' >"$scratch/data/init.txt"
cd "$scratch"

start_program "$program"
wait_for_window
xdotool windowfocus --sync "$window" 2>/dev/null
xdotool keydown F1
seen=""
for _ in $(seq 30); do
    seen="$seen $(program_windows | tr '\n' ' ')"
    sleep 0.1
done
xdotool keyup F1
windows=$(tr ' ' '\n' <<<"$seen" | sort -u | grep -c .)
# Before the first repeat (about 0.6 s) one rebuild; every repeat after it
# another, as fast as the rebuilds go.
[ "$windows" -ge 4 ] || { echo "F1 held for 3 s gave $windows windows, not at least 4"; exit 1; }
end_with_escape
echo "F1 held for 3 s gave $windows windows; Escape ended the program with 0"
