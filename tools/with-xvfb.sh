#!/bin/sh
# Runs a command on a private X server of its own and stops the server afterwards,
# whatever the outcome. The user's display is never touched, and Qt programs under it use
# their X11 platform whatever session the caller is in. Every script and test that needs
# a display starts it here.
#   with-xvfb.sh [-s WIDTHxHEIGHT] command args...
set -u
size=1280x1024
if [ "${1:-}" = "-s" ]; then
    size=$2
    shift 2
fi
# The server tells its display number through a pipe in a folder of our own.
work=$(mktemp -d /tmp/vantorello-xvfb.XXXXXX) || exit 1
xvfb=""
cleanup() {
    if [ -n "$xvfb" ]; then
        kill "$xvfb" 2>/dev/null
        wait "$xvfb" 2>/dev/null
    fi
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM
mkfifo "$work/display" || exit 1
Xvfb -displayfd 3 -noreset -nolisten tcp -screen 0 "${size}x24" 3>"$work/display" 2>/dev/null &
xvfb=$!
read -r display <"$work/display"
if [ -z "$display" ]; then
    echo "with-xvfb: the X server did not start" >&2
    exit 1
fi
export DISPLAY=":$display"
unset WAYLAND_DISPLAY
export QT_QPA_PLATFORM=xcb
"$@"
