#!/usr/bin/env bash
# The Windows program under Wine on the private screen, driven through the
# X server like a user would:
#   program_under_wine_test.sh under_wine.sh wine-prefix ghosttrail.exe source-folder
# With fullscreen = maybe it asks first; Yes asks Xvfb for 800 x 600, which
# it lacks (it has only its own size), so the program reports the failed
# mode change and asks whether to go on in a window; Yes opens an 800 x 600
# window titled Ghosttrail. Space and F write a capture of 800 x 600 pixels,
# and Escape ends the program with exit code 0.
set -uo pipefail
under_wine=$1
prefix=$2
program=$3
source_folder=$4

scratch=$(mktemp -d)
pid=""
finish() {
    [ -n "$pid" ] && kill "$pid" 2>/dev/null
    rm -rf "$scratch"
}
trap finish EXIT
fail() {
    echo "$1"
    exit 1
}

cp -r "$source_folder/data" "$scratch/data"
printf 'width = 800\nheight = 600\ncolorbit = 32\nfullscreen = maybe\n' >"$scratch/data/init.txt"
cd "$scratch" || exit 1
"$under_wine" "$prefix" "$program" &
pid=$!

# The id of the first window titled exactly $1, or nothing.
window_titled() {
    xdotool search --all --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1
}

# Gives the window the keyboard focus and presses the key.
press() { # window key
    xdotool windowfocus --sync "$1" 2>/dev/null
    xdotool key "$2" 2>/dev/null
}

# Waits up to 30 s for a window titled $1; its id is in $window.
wait_for() {
    for _ in $(seq 300); do
        window=$(window_titled "$1")
        [ -n "$window" ] && return 0
        kill -0 "$pid" 2>/dev/null || fail "the program ended while waiting for a window titled $1"
        sleep 0.1
    done
    fail "no window titled $1 appeared"
}

# Presses the key on the box titled $1 until the box is gone.
dismiss() { # caption key
    wait_for "$1"
    for _ in $(seq 50); do
        [ -z "$(window_titled "$1")" ] && return 0
        press "$window" "$2"
        sleep 0.2
    done
    fail "the box $1 did not go on $2"
}

dismiss 'Start FullScreen\?' Return
# Wine turns the mode down as BADMODE or FAILED, each with its message first.
wait_for 'Chyba pri inicializacii grafickeho rezimu'
dismiss 'Chyba pri inicializacii grafickeho rezimu' Return
dismiss 'Chyba' Return

wait_for Ghosttrail
# Wine draws the frame itself; the client area is the window's one child.
client=$(xwininfo -tree -id "$window" | awk '/child/ {getline; print $(NF-1)}')
[ "${client%%+*}" = "800x600" ] || fail "the client area is $client, not 800x600"

size=0
for _ in $(seq 50); do
    press "$window" space
    press "$window" f
    sleep 0.2
    [ -f screen00.raw ] && size=$(stat -c %s screen00.raw) && [ "$size" -eq 1440000 ] && break
done
[ "$size" -eq 1440000 ] || fail "no capture of 800 x 600 x 3 bytes (screen00.raw has $size bytes)"

for _ in $(seq 100); do
    kill -0 "$pid" 2>/dev/null || break
    [ -n "$(window_titled Ghosttrail)" ] && press "$(window_titled Ghosttrail)" Escape
    sleep 0.2
done
kill -0 "$pid" 2>/dev/null && fail "still running 20 s after the first Escape"
wait "$pid"
code=$?
pid=""
[ "$code" -eq 0 ] || fail "exit code $code after Escape"
echo "asked, reported the missing mode, opened 800 x 600 titled Ghosttrail, captured 1440000 bytes, Escape ended it with 0"
