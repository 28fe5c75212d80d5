#!/usr/bin/env bash
# Runs ghosttrail-lab --quick into a scratch folder and checks what it wrote;
# with --still, the scenario without motion; with --without-shaders, the
# scenario without motion on a GL 2.1 that Mesa is told to give without
# framebuffer objects, where the lab must say that its shader techniques
# are not available and leave them out; with --without-display, the lab
# with no display at all, which must say so once, name the way to run it
# on a private screen, and end with 3 before any GL.
#   quick_run_test.sh ghosttrail-lab check_lab_results.py [--still | --without-shaders | --without-display]
set -euo pipefail
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
case "${3:-}" in
--without-display)
    status=0
    env -u DISPLAY -u WAYLAND_DISPLAY "$1" --quick --out "$folder/out" 2>"$folder/said" || status=$?
    cat "$folder/said"
    [ "$status" = 3 ] || { echo "FAILED: exit status $status, not 3"; exit 1; }
    [ "$(grep -c "needs a display" "$folder/said")" = 1 ] || { echo "FAILED: not said once"; exit 1; }
    grep -q "tests/on_private_screen.sh" "$folder/said" || { echo "FAILED: no private screen named"; exit 1; }
    ! grep -q "OpenGL\|could not be rendered" "$folder/said" || { echo "FAILED: a failure after it"; exit 1; }
    exit 0
    ;;
--still)
    "$1" --quick --speeds 0,0,0 --out "$folder/out"
    ;;
--without-shaders)
    MESA_GL_VERSION_OVERRIDE=2.1 MESA_EXTENSION_OVERRIDE=-GL_ARB_framebuffer_object \
        "$1" --quick --speeds 0,0,0 --out "$folder/out" | tee "$folder/said"
    for technique in float-accumulation blend-accumulation velocity-blur frame-history frame-history-velocity \
        frame-history-subframes; do
        grep -q "^$technique: not available: the context has no framebuffer objects" "$folder/said" ||
            { echo "FAILED: $technique was not said to be unavailable"; exit 1; }
    done
    ;;
*)
    "$1" --quick --out "$folder/out"
    ;;
esac
/usr/bin/python3 "$2" "$folder/out" ${3:+"$3"}
