#!/bin/sh
# Starts the program on the user's desktop.
set -eu
build=${1:-build}
exec "$build/src/app/vantorello"
