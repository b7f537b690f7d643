#!/bin/sh
# A first run on a machine without a desktop: a private X server with a terminal that shows
# what arrives, the program running the demo action set on it for a while, a screenshot.
#   first-run.sh BUILD-DIR [SECONDS]
set -u
build=${1:-build}
seconds=${2:-15}
here=$(cd "$(dirname "$0")" && pwd)
if [ ! -x "$build/src/app/vantorello" ]; then
    echo "first-run: no program at $build/src/app/vantorello; build it first (make build)" >&2
    exit 1
fi
exec "$here/with-xvfb.sh" "$here/first-run-on-display.sh" "$build" "$seconds"
