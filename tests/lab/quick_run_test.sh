#!/usr/bin/env bash
# Runs ghosttrail-lab --quick into a scratch folder and checks what it wrote;
# with --still, the scenario without motion; with --without-shaders, the
# scenario without motion on a GL 2.1 that Mesa is told to give without
# framebuffer objects, where the lab must say that its shader techniques
# are not available and leave them out.
#   quick_run_test.sh ghosttrail-lab check_lab_results.py [--still | --without-shaders]
set -euo pipefail
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
case "${3:-}" in
--still)
    "$1" --quick --speeds 0,0,0 --out "$folder/out"
    ;;
--without-shaders)
    MESA_GL_VERSION_OVERRIDE=2.1 MESA_EXTENSION_OVERRIDE=-GL_ARB_framebuffer_object \
        "$1" --quick --speeds 0,0,0 --out "$folder/out" | tee "$folder/said"
    for technique in float-accumulation blend-accumulation velocity-blur; do
        grep -q "^$technique: not available: the context has no framebuffer objects" "$folder/said" ||
            { echo "FAILED: $technique was not said to be unavailable"; exit 1; }
    done
    ;;
*)
    "$1" --quick --out "$folder/out"
    ;;
esac
/usr/bin/python3 "$2" "$folder/out" ${3:+"$3"}
