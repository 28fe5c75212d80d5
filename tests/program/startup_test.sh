#!/usr/bin/env bash
# Start-up as the settings file asks for it: the window titled Ghosttrail
# with the configured client size and captures of that size; the start-up
# question in either language, answered with Escape (No) or Return (Yes);
# and fullscreen at a size the screen has no mode for, which says so and
# offers a window, or ends the program when that is refused.
set -uo pipefail
source "$(dirname "$0")/session.sh"
program=$1
source_dir=$2

refused="Chyba pri inicializacii grafickeho rezimu"
# Settings lines, or "none" for no settings file | the boxes' captions and
# the keys that answer them, in order | the window's client size, or "ends".
cases=(
    "width=643;height=481;fullscreen=no||643 x 481"
    "none|Start FullScreen?=Escape|800 x 600"
    "fullscreen=maybe;language=1;width=640;height=480|Nastavenie obrazovky (pocas behu pomocou F1)=Escape|640 x 480"
    "fullscreen=maybe;width=1280;height=1024|Start FullScreen?=Return|1280 x 1024"
    "fullscreen=maybe|Start FullScreen?=Return;$refused=Return;Chyba=Return|800 x 600"
    "fullscreen=yes|$refused=Escape;Chyba=Escape;ERROR=Return|ends"
)

for entry in "${cases[@]}"; do
    IFS='|' read -r settings boxes outcome <<<"$entry"
    echo "== $settings"
    IFS=';' read -ra lines <<<"$settings"
    if [ "$settings" = none ]; then
        enter_scratch "$source_dir"
        rm data/init.txt
    else
        enter_scratch "$source_dir" "${lines[@]}"
    fi
    start_program "$program"
    answer_boxes "$boxes"
    if [ "$outcome" = ends ]; then
        expect_exit 0
        continue
    fi
    focus_program
    [ "$(client_size)" = "$outcome" ] || fail "client area $(client_size), not $outcome"
    capture picture
    check size ${outcome/ x / } picture
    end_with_escape
done
echo "every start-up opened its window as configured or ended with 0"
