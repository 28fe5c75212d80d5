#!/usr/bin/env bash
# Makes sure the Debian packages a task needs are installed.
#   tools/install-deps.sh run    what building and running the program needs
#   tools/install-deps.sh windows  what cross-building the 32-bit Windows program needs
#   tools/install-deps.sh web    what building the browser page needs, and the
#                                browser its tests run in
#   tools/install-deps.sh test   all of that, plus what the tests, fuzzers and
#                                benchmarks need, the Windows and browser ones included
# As root, missing packages are installed with apt-get; otherwise the exact
# command to run is printed and the script fails.
set -euo pipefail

# The message boxes are drawn with the X server's core fonts; an X server
# with only its built-in ones cannot show them (xfonts-base). On Wayland the
# program locks the pointer itself, through the protocols of
# wayland-protocols; on X11 it looks at the server itself (libx11-dev, with
# libxcb1-dev). The blur lab (ghosttrail-lab) measures its pictures
# with scikit-image and writes PNGs with Pillow. The blur techniques beyond
# OpenGL 1.1 reach GL 2.1 through a loader that python3-glad writes at
# build time, for every build.
run_packages=(build-essential cmake pkg-config libsdl2-dev libgl1-mesa-dev libglu1-mesa-dev libgl1-mesa-dri
              libwayland-dev wayland-protocols libx11-dev libfast-float-dev xfonts-base python3 python3-skimage python3-pil
              python3-glad)
# The Wayland tests show the program in weston.
test_packages=(googletest libgtest-dev libbenchmark-dev xvfb clang libclang-rt-14-dev
               python3 python3-ezdxf python3-pil python3-xlib libdxflib-dev libstb-dev
               python3-skimage python3-matplotlib weston)
# Only the -posix compilers have std::thread and std::mutex.
windows_packages=(cmake g++-mingw-w64-i686-posix libfast-float-dev python3-glad)
# Emscripten builds the page, and its tests with GoogleTest from Debian's
# sources; they run in Debian's Chromium (through chromium-driver and
# Selenium), Firefox ESR (through puppeteer-core from npm, pinned in
# tests/web/package-lock.json: it downloads no browser) and WebKitGTK
# (through webkit2gtk-driver and Selenium).
web_packages=(cmake emscripten python3-glad googletest chromium chromium-driver python3-selenium python3-pil
              firefox-esr webkit2gtk-driver nodejs)
# A Node.js from elsewhere brings its own npm, which Debian's would conflict with.
command -v npm >/dev/null || web_packages+=(npm)
# 32-bit Wine draws with the host's Mesa through the i386 GL and X libraries.
wine_packages=(wine wine32:i386 libgl1:i386 libgl1-mesa-dri:i386 libglx-mesa0:i386 libxrandr2:i386
               libxcursor1:i386 libxi6:i386 libxinerama1:i386 libxrender1:i386 libxcomposite1:i386
               libxfixes3:i386 libxxf86vm1:i386)

case "${1:-run}" in
    run) wanted=("${run_packages[@]}") ;;
    windows) wanted=("${windows_packages[@]}") ;;
    web) wanted=("${web_packages[@]}") ;;
    test) wanted=("${run_packages[@]}" "${test_packages[@]}" "${windows_packages[@]}" "${wine_packages[@]}"
                  "${web_packages[@]}") ;;
    *) echo "usage: $0 run|windows|web|test" >&2; exit 2 ;;
esac

missing=()
for package in "${wanted[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done

# The browser tests' npm packages, exactly as the lock file has them.
install_npm_packages() {
    case "${1:-run}" in web | test) ;; *) return 0 ;; esac
    local folder
    folder="$(dirname "$0")/../tests/web"
    [ -d "$folder/node_modules/puppeteer-core" ] && return 0
    npm ci --prefix "$folder" --no-audit --no-fund >/dev/null
}

if [ ${#missing[@]} -eq 0 ]; then
    install_npm_packages "${1:-run}"
    exit 0
fi

# Packages of another architecture come only once dpkg knows it.
add_i386=false
if printf '%s\n' "${missing[@]}" | grep -q ':i386$' && ! dpkg --print-foreign-architectures | grep -qx i386; then
    add_i386=true
fi

if [ "$(id -u)" -ne 0 ]; then
    echo "Ghosttrail needs these Debian packages first:" >&2
    "$add_i386" && echo "  sudo dpkg --add-architecture i386 && sudo apt-get update" >&2
    echo "  sudo apt-get install ${missing[*]}" >&2
    exit 1
fi
"$add_i386" && dpkg --add-architecture i386
echo "Installing ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
install_npm_packages "${1:-run}"
