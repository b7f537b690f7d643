#!/bin/sh
# Every test, on one private X server that this script starts and stops itself.
set -eu
build=${1:-build}
here=$(cd "$(dirname "$0")" && pwd)
unset WAYLAND_DISPLAY
export QT_QPA_PLATFORM=xcb
"$here/with-xvfb.sh" ctest --test-dir "$build" --output-on-failure -j "$(nproc 2>/dev/null || echo 2)"
