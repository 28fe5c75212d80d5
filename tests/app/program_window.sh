# Helpers for driving the real program through the X server, sourced by the
# program_*_test.sh scripts. The program's windows are found by its process
# id and their title.

# On the way out: the program if it still runs, and the folder in $scratch
# if a test made one. The program's message boxes are shown by children of
# it; they go first, or they would stay on the screen for the next tests.
finish() {
    pkill -P $pid 2>/dev/null
    kill $pid 2>/dev/null
    [ -n "${scratch:-}" ] && rm -rf "$scratch"
}

# A test that switches the display mode ends here unless it runs on the
# private screen of tests/on_private_screen.sh.
require_private_screen() {
    [ -n "${DISPLAY:-}" ] && [ "${GHOSTTRAIL_PRIVATE_SCREEN:-}" = "$DISPLAY" ] && return 0
    echo "this test switches the display mode, so it runs only on a private Xvfb screen: run it through ctest, or under tests/on_private_screen.sh"
    exit 1
}

# Starts the program (a command and its arguments) in the current folder;
# its pid is in $pid.
start_program() {
    "$@" &
    pid=$!
    trap finish EXIT
}

# The program's mapped windows titled Ghosttrail, one id a line.
program_windows() {
    xdotool search --all --onlyvisible --pid "$pid" --name '^Ghosttrail$' 2>/dev/null
}

# Every wait for the program polls up to this many tenths of a second: it
# starts slowly under the sanitizers, the more so on a busy machine.
patience=300

# The captions of the windows on the screen, the program's message boxes
# among them.
shown_captions() {
    xwininfo -root -tree | sed -n 's/^ *0x[0-9a-f]* "\(.*\)": (.*/\1/p' | paste -sd ',' -
}

# Waits for the program's window; its id is in $window.
wait_for_window() {
    window=""
    for _ in $(seq $patience); do
        window=$(program_windows | head -n 1)
        [ -n "$window" ] && return 0
        sleep 0.1
    done
    echo "no window titled Ghosttrail appeared; on the screen: $(shown_captions)"
    exit 1
}

# Presses Escape until the program ends (Escape is read while held, so more
# presses are harmless), then checks it ended with exit code 0.
end_with_escape() {
    for _ in $(seq 40); do
        window=$(program_windows | head -n 1)
        [ -n "$window" ] && xdotool key --window "$window" Escape 2>/dev/null
        for _ in $(seq 5); do
            kill -0 $pid 2>/dev/null || break 2
            sleep 0.1
        done
    done
    kill -0 $pid 2>/dev/null && { echo "still running 20 s after the first Escape"; exit 1; }
    wait $pid
    local code=$?
    [ "$code" -eq 0 ] || { echo "exit code $code after Escape"; exit 1; }
}
