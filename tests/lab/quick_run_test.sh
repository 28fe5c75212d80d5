#!/usr/bin/env bash
# Runs ghosttrail-lab --quick into a scratch folder and checks what it wrote;
# with --still, the scenario without motion.
#   quick_run_test.sh ghosttrail-lab check_lab_results.py [--still]
set -euo pipefail
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
if [ "${3:-}" = --still ]; then
    "$1" --quick --speeds 0,0,0 --out "$folder/out"
else
    "$1" --quick --out "$folder/out"
fi
/usr/bin/python3 "$2" "$folder/out" ${3:+"$3"}
