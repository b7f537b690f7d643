#!/bin/sh
# Every test, on one private X server that this script starts and stops itself.
set -eu
build=${1:-build}
here=$(cd "$(dirname "$0")" && pwd)
exec "$here/with-xvfb.sh" "$here/test-on-display.sh" "$build"
