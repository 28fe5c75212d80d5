#!/usr/bin/env bash
# Runs a program of the Windows cross build under 32-bit Wine, in a Wine
# prefix of the build folder's own (made on first use), so neither the
# user's prefix nor their home folder is touched:
#   under_wine.sh prefix-folder program.exe [argument...]
# Wine's crash dialog is off, or a crash would wait on a dialog no one
# sees, and Wine manages the windows itself, or every DestroyWindow would
# wait for a window manager. Without .NET and the HTML engine, the new
# prefix offers to download neither in a dialog no one answers; without
# the menu builder, Wine writes nothing in the home folder. Every Wine
# call has a time limit; the program's own keeps it in this script's
# process group, so that a test or CTest ending the group ends the program
# with it (in a group of its own it would stay on the screen, and the test
# that started it would wait for its output until its own time ran out).
set -uo pipefail

export WINEPREFIX=$1 WINEARCH=win32 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe="
shift
mkdir -p "$(dirname "$WINEPREFIX")"
{
    flock 9
    if [ ! -e "$WINEPREFIX/.ghosttrail-ready" ]; then
        timeout 120 wineboot --init >/dev/null 2>&1 &&
            timeout 60 wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f \
                >/dev/null 2>&1 &&
            timeout 60 wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f \
                >/dev/null 2>&1 &&
            touch "$WINEPREFIX/.ghosttrail-ready" ||
            { echo "could not set up the Wine prefix $WINEPREFIX" >&2; exit 1; }
    fi
} 9>"$WINEPREFIX.lock"
# A Wine server ends a few seconds after its last program; a program that
# starts just then finds the server's socket but no server, says so and
# runs nothing. Tests run side by side meet that now and then: such a
# start is tried again, as nothing of the program has run.
said=$(mktemp)
trap 'rm -f "$said"' EXIT
for attempt in 1 2 3; do
    timeout --foreground "${WINE_TIME_LIMIT:-280}" wine "$@" 2>"$said"
    status=$?
    cat "$said" >&2
    grep -q "wine server seems to be running, but I cannot connect to it" "$said" || exit "$status"
    echo "under_wine.sh: the Wine server was ending; starting again ($attempt)" >&2
    sleep 1
done
exit "$status"
