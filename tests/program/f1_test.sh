#!/usr/bin/env bash
# F1 as a user meets it on a screen that has no mode of the window's size
# (Xvfb has only its own): the program says the mode is not supported and
# offers to go on in a window. Yes opens the window again, with the blur
# mode and blend factor chosen before; a second F1 asks again, since the
# window is what was wanted; a third answered No ends the program with 0.
set -uo pipefail
source "$(dirname "$0")/session.sh"
program=$1
source_dir=$2
refused="Chyba pri inicializacii grafickeho rezimu"

enter_scratch "$source_dir"
start_program "$program"
focus_program
press space
hold 0.6 m
capture before

for rebuild in first second; do
    press F1
    answer_boxes "$refused=Return;Chyba=Return"
    focus_program
    [ "$(client_size)" = "800 x 600" ] || fail "after the $rebuild F1 the client area is $(client_size)"
    capture "after_$rebuild"
    check same label before "after_$rebuild"
    check same blend before "after_$rebuild"
done
check size 800 600 before after_first after_second

press F1
answer_boxes "$refused=Return;Chyba=Escape;ERROR=Return"
expect_exit 0
echo "F1 twice said the mode is missing and came back windowed with the blur kept; No ended with 0"
