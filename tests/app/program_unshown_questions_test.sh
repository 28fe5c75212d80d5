#!/usr/bin/env bash
# On an X server without the fonts message boxes are drawn with (started with
# -fp built-ins), no box can be shown: each one's caption and text reach
# standard error instead, and the questions are answered so that the program
# runs on in a window, which Escape ends with exit code 0.
#   program_unshown_questions_test.sh program source_dir
set -uo pipefail
source "$(dirname "$0")/program_window.sh"
program=$1
source_dir=$2

# settings ("-": no settings file), the window's client size, then the
# standard error expected
run_case() {
    local settings=$1 size=$2 expected=$3
    scratch=$(mktemp -d)
    cp -r "$source_dir/data" "$scratch/"
    if [ "$settings" = "-" ]; then rm "$scratch/data/init.txt"; else printf '%b' "$settings" >"$scratch/data/init.txt"; fi
    cd "$scratch"
    start_program "$program" 2>"$scratch/stderr"
    wait_for_window
    local info width height
    info=$(xwininfo -id "$window")
    width=$(awk '/Width:/ {print $2}' <<<"$info")
    height=$(awk '/Height:/ {print $2}' <<<"$info")
    [ "$width x $height" = "$size" ] || { echo "${settings}: window $width x $height, not $size"; exit 1; }
    end_with_escape
    [ "$(cat "$scratch/stderr")" = "$expected" ] ||
        { echo "${settings}: standard error differs:"; diff <(echo "$expected") "$scratch/stderr"; exit 1; }
    cd /
    rm -rf "$scratch"
}

run_case - "800 x 600" \
'Ghosttrail could not show the message box "Start FullScreen?"; it says:
    Would You Like To Run In Fullscreen Mode?'

run_case 'fullscreen=maybe\nlanguage=1\nwidth=640\nheight=480\n' "640 x 480" \
'Ghosttrail could not show the message box "Nastavenie obrazovky (pocas behu pomocou F1)"; it says:
    Cela obrazovka?'

# The screen has no 1000 x 700 mode.
run_case 'fullscreen=yes\nwidth=1000\nheight=700\n' "1000 x 700" \
'Ghosttrail could not show the message box "Chyba pri inicializacii grafickeho rezimu"; it says:
    The graphics mode is not supported.
Ghosttrail could not show the message box "Chyba"; it says:
    Chyba pri inicializacii grafickeho rezimu. Chcete pokracovat v okne?'

echo "no box could be shown: each reached standard error, and the program ran on in a window"
