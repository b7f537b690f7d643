#!/bin/sh
# Starts the program on the user's desktop; without one, shows a first run on a private
# X server instead.
set -eu
build=${1:-build}
here=$(cd "$(dirname "$0")" && pwd)
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No desktop here (DISPLAY is not set): showing a first run on a private X server."
    exec "$here/first-run.sh" "$build"
fi
exec "$build/src/app/vantorello"
