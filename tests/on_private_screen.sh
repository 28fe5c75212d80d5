#!/usr/bin/env bash
# Runs one test on an X screen of its own: a fresh Xvfb, 1280 x 1024 at 24
# bits, drawn by Mesa's software rasterizer, that no one else sees. Tests open
# windows, send key presses to whatever has the focus and switch the display
# mode; none of that may reach the user's screen or another test's.
#   on_private_screen.sh command [argument...]
# SIGINT and SIGTERM go to the command, and the script ends with its exit
# code once it has ended.
# PRIVATE_SCREEN_OPTIONS adds options for the X server. The test finds the
# screen's name in GHOSTTRAIL_PRIVATE_SCREEN as well as in DISPLAY.
set -uo pipefail

folder=$(mktemp -d)
# The server picks a free display number itself and writes it to fd 3 once
# it takes connections, so tests started side by side never collide.
# -noreset: by default the server resets whenever its last client leaves,
# and a client that connects during the reset is turned away; tests start
# and end clients all the time (a few connections in a thousand failed).
# The server runs in a session of its own: Ctrl+C in the terminal would end
# it at once, under the test's feet, where the script ends it after the
# test. Should the script itself be killed, the server goes with it.
# shellcheck disable=SC2086 # the options are meant to split
setpriv --pdeathsig KILL setsid Xvfb -displayfd 3 -nolisten tcp -noreset -screen 0 1280x1024x24 \
    ${PRIVATE_SCREEN_OPTIONS:-} 3>"$folder/display" >"$folder/server.log" 2>&1 &
server=$!

# Whether the server still runs. One that has ended stays a zombie until it
# is waited for, and kill -0 cannot tell the two apart.
server_runs() {
    local state
    read -r _ _ state _ 2>/dev/null <"/proc/$server/stat" && [ "$state" != Z ]
}

# Waits up to the given tenths of a second for the server to end.
server_ends_within() { # tenths
    for _ in $(seq "$1"); do
        server_runs || return 0
        sleep 0.1
    done
    ! server_runs
}

# A server can take TERM and still sleep on in its event loop; it gets
# another, then KILL, so that no test waits on it for ever.
stop_server() {
    kill -TERM "$server" 2>/dev/null
    server_ends_within 50 || { kill -TERM "$server" 2>/dev/null; server_ends_within 20; } ||
        { echo "the private X server ignored TERM twice; killed it" >&2; kill -KILL "$server" 2>/dev/null; }
    wait "$server" 2>/dev/null
    rm -rf "$folder"
}
trap stop_server EXIT

for _ in $(seq 200); do
    [ -s "$folder/display" ] && break
    server_runs || break
    sleep 0.05
done
if [ ! -s "$folder/display" ]; then
    echo "the private X server did not start:" >&2
    cat "$folder/server.log" >&2
    exit 1
fi

export DISPLAY=":$(head -n 1 "$folder/display")"
export GHOSTTRAIL_PRIVATE_SCREEN=$DISPLAY
unset WAYLAND_DISPLAY
# SDL and Mesa look for a runtime folder of the user's; a login session has
# one, a bare shell may not.
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$folder}

# The test, too, runs in a session of its own, so that SIGINT (Ctrl+C) and
# SIGTERM reach it once, from the script, which passes them on and waits for
# it to end before it stops the server: the test ends as it would alone,
# with its own exit code. A background command would ignore SIGINT and
# SIGQUIT; it gets them back as the script had them, and keeps the
# script's standard input.
( trap - INT QUIT; exec setpriv --pdeathsig KILL setsid "$@" ) <&0 &
test=$!
trap 'kill -INT "$test" 2>/dev/null' INT
trap 'kill -TERM "$test" 2>/dev/null' TERM
# wait returns early when a signal comes; the test may still run then.
while :; do
    wait "$test"
    status=$?
    kill -0 "$test" 2>/dev/null || break
done
if ! server_runs; then
    echo "the private X server ended during the test:" >&2
    cat "$folder/server.log" >&2
fi
exit $status
