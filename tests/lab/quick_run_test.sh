#!/usr/bin/env bash
# Runs ghosttrail-lab --quick into a scratch folder and checks what it wrote.
#   quick_run_test.sh ghosttrail-lab check_lab_results.py
set -euo pipefail
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
"$1" --quick --out "$folder/out"
/usr/bin/python3 "$2" "$folder/out"
