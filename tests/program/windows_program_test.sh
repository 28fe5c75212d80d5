#!/usr/bin/env bash
# ghosttrail.exe under Wine, on the private screen the Windows suite runs on:
#   windows_program_test.sh under_wine.sh wine-prefix ghosttrail.exe source-folder
# Asked at start-up, Yes asks the screen for 800 x 600, which Xvfb lacks
# (it has only its own size), so the program reports the failed mode
# change and asks whether to go on in a window; Yes opens a window titled
# Ghosttrail with an 800 x 600 client area. Space and F write a capture of
# that size with the model drawn, and Escape ends the program with 0.
set -uo pipefail
source "$(dirname "$0")/session.sh"
under_wine=$1
prefix=$2
program=$3
source_dir=$4
require_private_screen

# Wine's windows carry no process id of ours: the window is found by its title.
program_windows() {
    xdotool search --all --onlyvisible --name '^Ghosttrail$' 2>/dev/null
}

# Wine draws the window's frame itself; the client area is its one child.
client_size() {
    xwininfo -tree -id "$window" | awk '/child/ {getline; split($(NF-1), size, "[x+]"); print size[1] " x " size[2]}'
}

enter_scratch "$source_dir" "width = 800" "height = 600" "colorbit = 32" "fullscreen = maybe"
start_program "$under_wine" "$prefix" "$program"
answer_boxes "Start FullScreen?=Return;Chyba pri inicializacii grafickeho rezimu=Return;Chyba=Return"
focus_program
[ "$(client_size)" = "800 x 600" ] || fail "client area $(client_size), not 800 x 600"
press space
capture picture
check size 800 600 picture
check lit picture picture
end_with_escape
echo "asked, reported the missing mode, opened 800 x 600 titled Ghosttrail, captured it, Escape ended it with 0"
