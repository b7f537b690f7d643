#!/bin/bash
# Runs a command on a private X server of its own and stops the server afterwards,
# whatever the outcome. The user's display is never touched, and Qt programs under it use
# their X11 platform whatever session the caller is in. Every script and test that needs
# a display starts it here.
#   with-xvfb.sh [-s WIDTHxHEIGHT] command args...
# Stopped by INT or TERM at any time, it stops the command, everything the command started
# and the server, each by its process id, and exits 130 or 143.
set -u
size=1280x1024
if [ "${1:-}" = "-s" ]; then
    size=$2
    shift 2
fi
# The server tells its display number through a pipe in a folder of our own.
work=$(mktemp -d /tmp/vantorello-xvfb.XXXXXX) || exit 1
xvfb=""
command=""
# The command runs in a process group of its own, whose id is its process id: what it
# leaves running goes with it. A group that has not ended 5 s after TERM is killed.
stopcommand() {
    kill -TERM -- "-$command" 2>/dev/null || return 0
    for _ in $(seq 50); do
        kill -0 -- "-$command" 2>/dev/null || return 0
        sleep 0.1
    done
    kill -KILL -- "-$command" 2>/dev/null
    return 0
}
cleanup() {
    trap '' INT TERM
    [ -n "$command" ] && stopcommand
    if [ -n "$xvfb" ]; then
        kill "$xvfb" 2>/dev/null
        wait "$xvfb" 2>/dev/null
    fi
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
mkfifo "$work/display" || exit 1
Xvfb -displayfd 3 -noreset -nolisten tcp -screen 0 "${size}x24" 3>"$work/display" 2>/dev/null &
xvfb=$!
display=""
read -r -t 60 display <"$work/display"
if [ -z "$display" ]; then
    echo "with-xvfb: the X server did not start" >&2
    exit 1
fi
export DISPLAY=":$display"
unset WAYLAND_DISPLAY
export QT_QPA_PLATFORM=xcb
# In the background, so that a signal is handled while it runs; with job control for its
# own process group, which also leaves it its standard input and the default handling of
# INT and QUIT.
set -m
"$@" &
command=$!
set +m
wait "$command"
status=$?
exit $status
