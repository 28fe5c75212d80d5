#!/usr/bin/env bash
# Faults in the data a user may have: each shows its message boxes, which a
# key press dismisses, and then the program either ends with exit code 0 or
# goes on with the model untextured where its bitmap is missing. The shipped
# data comes first, to show that the sides are textured when nothing is wrong.
set -uo pipefail
source "$(dirname "$0")/session.sh"
program=$1
source_dir=$2

# What is done to the data | the boxes' captions and the keys that answer
# them, in order | what follows.
cases=(
    "true||textured"
    "rm data/SIDES.BMP|data/SIDES.BMP=Return|untextured"
    ": >data/6kriz.dxf|Chyba=Return;ERROR=Escape|ends"
    "sed -i 2s/SECTION/HEADER/ data/6kriz.dxf|Chyba=Escape;ERROR=Return|ends"
    "rm data/font.bmp|data/font.bmp=Return;ERROR=Return|ends"
    "rm data/6kriz.dxf|ERROR=Return|ends"
)

for entry in "${cases[@]}"; do
    IFS='|' read -r spoil boxes outcome <<<"$entry"
    echo "== $spoil"
    enter_scratch "$source_dir"
    eval "$spoil"
    start_program "$program"
    answer_boxes "$boxes"
    case $outcome in
    ends)
        expect_exit 0
        ;;
    textured | untextured)
        focus_program
        sleep 1
        capture picture
        check lit picture picture
        if [ "$outcome" = textured ]; then check blue picture; else check no_blue picture; fi
        end_with_escape
        ;;
    esac
done
echo "every fault showed its boxes and ended with 0 or went on untextured"
