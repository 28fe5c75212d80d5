#!/usr/bin/env bash
# Builds and runs every test: the suite in a normal build and again with
# AddressSanitizer and UndefinedBehaviorSanitizer, then each fuzzer for a
# bounded time (FUZZ_SECONDS, 60 by default), then the 32-bit Windows cross
# build's suite and the program itself under Wine, then the browser page in
# three browser engines beside the normal build's program. CTest gives every test
# that draws a private Xvfb screen with Mesa's software rasterizer, display
# or not, so they see the same screen everywhere, and sets the sanitizers'
# options itself; the Windows run shares one such screen.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh test

jobs=$(nproc)
fuzz_seconds=${FUZZ_SECONDS:-60}

# The builds are named in CMakePresets.json.
build() { # preset
    cmake --preset "$1" >/dev/null
    cmake --build --preset "$1" -j "$jobs"
}

echo "== normal build"
build test
ctest --preset test -j "$jobs"

echo "== sanitizer build"
build sanitizer
ctest --preset sanitizer -j "$jobs"

echo "== fuzzers, ${fuzz_seconds} s each"
build fuzz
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
# The whole run, the listing of each program's tests included, is on one
# private screen: a Wine server keeps the display of its first program. A
# Wine that cannot run 32-bit programs prints nothing and exits 0, so what
# a program prints is checked first, not only how it ends.
build windows-test
tests/on_private_screen.sh bash -c '
    tests/under_wine.sh "$PWD/build/windows-test/wine/prefix" build/windows-test/tests/support_tests.exe --gtest_list_tests |
        grep -q "^Stopwatch" || { echo "Wine ran no 32-bit program: install wine32:i386" >&2; exit 1; }
    ctest --preset windows-test -j "$1"' run "$jobs" | tee build/windows-test/ctest.log
grep -q '^100% tests passed' build/windows-test/ctest.log

echo "== browser build, tests in Chromium, Firefox ESR and WebKitGTK"
# Every wait in the tests has its limit; each engine's run has one as well,
# and the browser, its driver and the page's server end with the tests.
build web
for engine in chromium firefox webkit; do
    echo "== browser tests in $engine"
    timeout --kill-after=30 1200 tests/on_private_screen.sh /usr/bin/python3 tests/web/page_test.py \
        --engine "$engine" --site build/web/site --tests-site build/web/tests-site --program build/test/ghosttrail \
        --source . --keep build/web
done
echo "== all tests passed"
