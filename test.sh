#!/usr/bin/env bash
# Builds and runs every test: the suite in a normal build and again with
# AddressSanitizer and UndefinedBehaviorSanitizer, then each fuzzer for a
# bounded time (FUZZ_SECONDS, 60 by default), then the 32-bit Windows cross
# build's suite and the program itself under Wine. CTest gives every test
# that draws a private Xvfb screen with Mesa's software rasterizer, display
# or not, so they see the same screen everywhere, and sets the sanitizers'
# options itself; the Windows run shares one such screen.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh test

jobs=$(nproc)
fuzz_seconds=${FUZZ_SECONDS:-60}

build() { # folder, cmake options...
    local folder=$1
    shift
    cmake -S . -B "$folder" "$@" >/dev/null
    cmake --build "$folder" -j "$jobs"
}

echo "== normal build"
build build/test -DCMAKE_BUILD_TYPE=RelWithDebInfo
ctest --test-dir build/test -j "$jobs" --output-on-failure

echo "== sanitizer build"
build build/asan -DCMAKE_BUILD_TYPE=Debug -DGHOSTTRAIL_SANITIZE=ON -DGHOSTTRAIL_BENCH=OFF
ctest --test-dir build/asan -j "$jobs" --output-on-failure

echo "== fuzzers, ${fuzz_seconds} s each"
build build/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DGHOSTTRAIL_FUZZ=ON -DGHOSTTRAIL_SANITIZE=ON -DGHOSTTRAIL_TESTS=OFF -DGHOSTTRAIL_BENCH=OFF
fuzz_failed=0
pids=()
for target in build/fuzz/fuzz/fuzz_*; do
    name=$(basename "$target")
    work=build/fuzz/work/$name
    mkdir -p "$work/corpus" "$work/findings"
    "$target" -max_total_time="$fuzz_seconds" -print_final_stats=1 -artifact_prefix="$work/findings/" \
        "$work/corpus" "fuzz/corpus/${name#fuzz_}" >"$work/log" 2>&1 &
    pids+=("$!:$name")
done
for entry in "${pids[@]}"; do
    if ! wait "${entry%%:*}"; then
        name=${entry#*:}
        echo "fuzzer $name found a fault; see build/fuzz/work/$name/log and findings/" >&2
        tail -n 40 "build/fuzz/work/$name/log" >&2
        fuzz_failed=1
    fi
done
[ "$fuzz_failed" -eq 0 ]

echo "== Windows cross build, tests under Wine"
# The build lists each program's tests under Wine already. A Wine server
# keeps the display its first program had, so the one that listed them
# without a display must end before the suite runs on the private screen;
# whatever ends this script, the last one goes with it.
export WINEPREFIX=$PWD/build/windows-test/wine/prefix
end_wine() {
    timeout 30 wineserver -k 2>/dev/null || true
    timeout 30 wineserver -w 2>/dev/null || true
}
trap end_wine EXIT
build build/windows-test --toolchain cmake/mingw-w64-i686.cmake -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DGHOSTTRAIL_BENCH=OFF
# A Wine that cannot run 32-bit programs prints nothing and exits 0, so
# what the programs print is checked, not only how they end.
listed=$(tests/under_wine.sh "$WINEPREFIX" build/windows-test/tests/support_tests.exe --gtest_list_tests)
grep -q '^Stopwatch' <<<"$listed" || { echo "Wine ran no 32-bit program: install wine32:i386" >&2; exit 1; }
end_wine
tests/on_private_screen.sh ctest --test-dir build/windows-test -j "$jobs" --no-tests=error --output-on-failure \
    | tee build/windows-test/ctest.log
grep -q '^100% tests passed' build/windows-test/ctest.log
echo "== all tests passed"
