#!/bin/sh
# Every test labelled "sanitize" once more, built with AddressSanitizer and
# UndefinedBehaviorSanitizer (build-asan), on the current X display, which must be a
# private one:
#   tools/with-xvfb.sh tools/test-sanitized.sh
set -u
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
build=${VANTORELLO_ASAN_BUILD:-$root/build-asan}
jobs=$(nproc 2>/dev/null || echo 2)

if [ -z "${DISPLAY:-}" ]; then
    echo "test-sanitized: no X display; run it as tools/with-xvfb.sh tools/test-sanitized.sh" >&2
    exit 2
fi
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTORELLO_SANITIZE=ON \
    -DVANTORELLO_BENCH=OFF -DVANTORELLO_WERROR=ON >/dev/null || exit 1
cmake --build "$build" -j "$jobs" >/dev/null || cmake --build "$build" || exit 1

export ASAN_OPTIONS="detect_leaks=1:detect_stack_use_after_return=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export LSAN_OPTIONS="suppressions=$here/lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
echo "sanitized: every test labelled sanitize"
ctest --test-dir "$build" -L sanitize --output-on-failure -j "$jobs"
