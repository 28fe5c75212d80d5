# Helpers for the tests that use the real program as a user would, sourced
# by the *_test.sh scripts here. Each test runs the program in a scratch
# folder of its own holding a copy of data/, types on the real X keyboard
# (XTEST, through xdotool), answers the message boxes and reads the
# captures the program writes there.
source "$(dirname "${BASH_SOURCE[0]}")/../app/program_window.sh"

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

fail() {
    echo "$*"
    exit 1
}

# A fresh scratch folder with a copy of the data, made the working folder.
# Arguments are settings lines that replace data/init.txt.
enter_scratch() { # source folder, settings lines...
    local source_dir=$1
    shift
    [ -n "${scratch:-}" ] && rm -rf "$scratch"
    scratch=$(mktemp -d)
    cp -r "$source_dir/data" "$scratch/"
    [ $# -gt 0 ] && printf '%s\n' "$@" >"$scratch/data/init.txt"
    cd "$scratch" || exit 1
}

# Message boxes have no process id of their own to look for (SDL shows them
# from a forked child) and name themselves only in _NET_WM_NAME, which
# xwininfo lists; they are found by their exact caption.
box_with_caption() {
    xwininfo -root -tree | awk -v name="\"$1\": (" 'index($0, name) {print $1; exit}'
}

# Waits for the box with this caption, gives it the focus (there is no
# window manager to do that) and presses the key, then waits until it is gone.
answer_box() { # caption, key
    local box=""
    for _ in $(seq $patience); do
        box=$(box_with_caption "$1")
        [ -n "$box" ] && break
        sleep 0.1
    done
    [ -n "$box" ] || fail "no message box \"$1\" appeared; on the screen: $(shown_captions)"
    # A box can be listed before it is mapped (Wine's are, for a moment),
    # and until then it refuses the focus.
    for _ in $(seq $patience); do
        xdotool windowfocus --sync "$box" 2>/dev/null && break
        sleep 0.1
    done
    xdotool key "$2"
    for _ in $(seq $patience); do
        [ -z "$(box_with_caption "$1")" ] && return 0
        sleep 0.1
    done
    fail "the box \"$1\" stayed after $2"
}

# Answers boxes in turn: "caption=key;caption=key...", the empty text for none.
answer_boxes() { # answers
    local answers answer
    IFS=';' read -ra answers <<<"$1"
    for answer in "${answers[@]}"; do
        answer_box "${answer%=*}" "${answer##*=}"
    done
}

# The program's window, with the keyboard's focus.
focus_program() {
    wait_for_window
    xdotool windowfocus --sync "$window"
}

# Holds keys down for the given seconds, then gives the program time to
# draw. The keys go down and up without xdotool's usual pause between them,
# so that a frame seldom sees one key of a pair without the other.
hold() { # seconds, keys...
    local seconds=$1
    shift
    xdotool keydown --delay 0 "$@"
    sleep "$seconds"
    xdotool keyup --delay 0 $(printf '%s\n' "$@" | tac)
    sleep 0.3
}

# Presses keys together and lets them go after a while, as a finger does: a
# press and release within one frame would both be handled before the frame
# reads the keys. Shorter than the keyboard's repeat delay.
press() { # keys...
    hold 0.2 "$@"
}

# Presses F and waits for the capture under the first free name (the
# program renames it there once written), then keeps it as NAME.raw, so
# that the next capture is screen00.raw again.
capture() { # name
    press f
    for _ in $(seq $patience); do
        [ -e screen00.raw ] && break
        sleep 0.1
    done
    [ -e screen00.raw ] || fail "F wrote no capture for $1"
    mv screen00.raw "$1.raw"
}

# Checks on the captures of this folder; see capture_check.py.
check() {
    /usr/bin/python3 "$here/capture_check.py" "$@" || exit 1
}

# Waits for the program to end by itself and checks its exit code.
expect_exit() { # code
    for _ in $(seq $patience); do
        kill -0 $pid 2>/dev/null || break
        sleep 0.1
    done
    kill -0 $pid 2>/dev/null && fail "still running; on the screen: $(shown_captions)"
    wait $pid
    local code=$?
    [ "$code" -eq "$1" ] || fail "exit code $code, not $1"
}

# The window's client size as "width x height".
client_size() {
    xwininfo -id "$window" | awk '/Width:/ {w = $2} /Height:/ {h = $2} END {print w " x " h}'
}
