#!/usr/bin/env bash
# Runs one test on an X screen of its own: a fresh Xvfb, 1280 x 1024 at 24
# bits, drawn by Mesa's software rasterizer, that no one else sees. Tests open
# windows, send key presses to whatever has the focus and switch the display
# mode; none of that may reach the user's screen or another test's.
#   on_private_screen.sh command [argument...]
# PRIVATE_SCREEN_OPTIONS adds options for the X server. The test finds the
# screen's name in GHOSTTRAIL_PRIVATE_SCREEN as well as in DISPLAY.
set -uo pipefail

folder=$(mktemp -d)
# The server picks a free display number itself and writes it to fd 3 once
# it takes connections, so tests started side by side never collide.
# -noreset: by default the server resets whenever its last client leaves,
# and a client that connects during the reset is turned away; tests start
# and end clients all the time (a few connections in a thousand failed).
# shellcheck disable=SC2086 # the options are meant to split
Xvfb -displayfd 3 -nolisten tcp -noreset -screen 0 1280x1024x24 ${PRIVATE_SCREEN_OPTIONS:-} \
    3>"$folder/display" >"$folder/server.log" 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; rm -rf "$folder"' EXIT

for _ in $(seq 200); do
    [ -s "$folder/display" ] && break
    kill -0 "$server" 2>/dev/null || break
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
"$@"
status=$?
if ! kill -0 "$server" 2>/dev/null; then
    echo "the private X server ended during the test:" >&2
    cat "$folder/server.log" >&2
fi
exit $status
