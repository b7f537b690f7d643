#!/bin/sh
# The core, action file and window tests once more, built with AddressSanitizer and
# UndefinedBehaviorSanitizer (build-asan), on the current X display, which must be a
# private one:
#   tools/with-xvfb.sh tools/test-sanitized.sh
set -u
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
build=${VANTORELLO_ASAN_BUILD:-$root/build-asan}
jobs=$(nproc 2>/dev/null || echo 2)
dirs="tests/core tests/actionfile tests/mainwindow tests/helpwindow tests/platform/wayland"

if [ -z "${DISPLAY:-}" ]; then
    echo "test-sanitized: no X display; run it as tools/with-xvfb.sh tools/test-sanitized.sh" >&2
    exit 2
fi
# Makefiles, so that each test folder builds on its own with what it needs.
generator=""
[ -f "$build/CMakeCache.txt" ] || generator="-GUnix Makefiles"
cmake ${generator:+"$generator"} -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVANTORELLO_SANITIZE=ON -DVANTORELLO_BENCH=OFF >/dev/null || exit 1
for d in $dirs; do
    [ -f "$build/$d/Makefile" ] || continue
    make --no-print-directory -s -C "$build/$d" -j "$jobs" || exit 1
done

export ASAN_OPTIONS="detect_leaks=1:detect_stack_use_after_return=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export LSAN_OPTIONS="suppressions=$here/lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
status=0
for d in $dirs; do
    [ -f "$build/$d/CTestTestfile.cmake" ] || continue
    echo "sanitized: $d"
    ctest --test-dir "$build/$d" --output-on-failure -j "$jobs" || status=1
done
exit $status
