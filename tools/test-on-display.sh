#!/bin/sh
# Runs inside with-xvfb.sh: the Linux tests, then the Windows tests under wine.
set -u
build=${1:-build}
here=$(cd "$(dirname "$0")" && pwd)
status=0
ctest --test-dir "$build" --output-on-failure -j "$(nproc 2>/dev/null || echo 2)" || status=1
"$here/test-sanitized.sh" || status=1
if [ -x "$here/test-windows.sh" ]; then
    "$here/test-windows.sh" || status=1
fi
exit $status
