#!/usr/bin/env bash
# cmake --install puts the launcher, the program and a copy of data/ under a
# prefix and nothing else; the installed launcher, started from any folder,
# opens the program's window with the installed data, and Escape ends it.
#   installed_program_test.sh cmake build_dir source_dir launcher program data_folder
# (the last three relative to the prefix)
set -uo pipefail
source "$(dirname "$0")/program_window.sh"
cmake=$1
build_dir=$2
source_dir=$3
launcher=$4
program=$5
data_folder=$6

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
prefix=$scratch/prefix
"$cmake" --install "$build_dir" --prefix "$prefix" >"$scratch/install.log" 2>&1 ||
    { echo "cmake --install failed:"; cat "$scratch/install.log"; exit 1; }

expected=$( (echo "$launcher"; echo "$program"; echo "${data_folder%/data}/FONT-LICENSE.txt"
               echo "${launcher%/*}/ghosttrail-lab"; echo "${program%/*}/ghosttrail-lab-render"
               echo "${program%/*}/lab_figures.py"
              cd "$source_dir" && find data -type f | sed "s|^data|$data_folder|") | sort)
installed=$(cd "$prefix" && find . -type f | sed 's|^\./||' | sort)
[ "$installed" = "$expected" ] ||
    { echo "installed files differ from the expected ones:"; diff <(echo "$expected") <(echo "$installed"); exit 1; }
[ -x "$prefix/$launcher" ] && [ -x "$prefix/$program" ] || { echo "the launcher or the program is not executable"; exit 1; }
diff -r "$source_dir/data" "$prefix/$data_folder" || { echo "the installed data differ from data/"; exit 1; }

mkdir "$scratch/elsewhere"
cd "$scratch/elsewhere"
start_program "$prefix/$launcher"
wait_for_window
end_with_escape
echo "installed under a prefix; the launcher, started elsewhere, opened the window and Escape ended it with 0"
