#!/usr/bin/env bash
# Makes sure the Debian packages a task needs are installed.
#   tools/install-deps.sh run    what building and running the program needs
#   tools/install-deps.sh test   that, plus what the tests, fuzzers and benchmarks need
# As root, missing packages are installed with apt-get; otherwise the exact
# command to run is printed and the script fails.
set -euo pipefail

# The message boxes are drawn with the X server's core fonts; an X server
# with only its built-in ones cannot show them (xfonts-base).
run_packages=(build-essential cmake pkg-config libsdl2-dev libgl1-mesa-dev libglu1-mesa-dev libgl1-mesa-dri
              libfast-float-dev xfonts-base)
test_packages=(googletest libgtest-dev libbenchmark-dev xvfb clang libclang-rt-14-dev
               python3 python3-ezdxf python3-pil libdxflib-dev libstb-dev xdotool x11-utils)

case "${1:-run}" in
    run) wanted=("${run_packages[@]}") ;;
    test) wanted=("${run_packages[@]}" "${test_packages[@]}") ;;
    *) echo "usage: $0 run|test" >&2; exit 2 ;;
esac

missing=()
for package in "${wanted[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
    echo "Ghosttrail needs these Debian packages first:" >&2
    echo "  sudo apt-get install ${missing[*]}" >&2
    exit 1
fi
echo "Installing ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
