#!/usr/bin/env bash
# The window's close button ends the program with exit code 0. Without a
# window manager to own the button, the test sends what it would: the
# WM_DELETE_WINDOW message.
set -uo pipefail
source "$(dirname "$0")/session.sh"

enter_scratch "$2"
start_program "$1"
wait_for_window
sleep 0.5
/usr/bin/python3 "$here/close_window.py" "$window" || exit 1
expect_exit 0
echo "the close button ended the program with 0"
