#!/bin/sh
# Runs a command on a private X server of its own and stops the server afterwards,
# whatever the outcome. The user's display is never touched.
#   with-xvfb.sh [-s WIDTHxHEIGHT] command args...
set -u
size=1280x1024
if [ "${1:-}" = "-s" ]; then
    size=$2
    shift 2
fi
fifo=$(mktemp -u /tmp/vantorello-xvfb.XXXXXX)
mkfifo "$fifo"
Xvfb -displayfd 3 -noreset -nolisten tcp -screen 0 "${size}x24" 3>"$fifo" 2>/dev/null &
xvfb=$!
read -r display <"$fifo"
rm -f "$fifo"
if [ -z "$display" ]; then
    echo "with-xvfb: the X server did not start" >&2
    kill "$xvfb" 2>/dev/null
    exit 1
fi
trap 'kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null' EXIT INT TERM
DISPLAY=:$display "$@"
status=$?
exit $status
