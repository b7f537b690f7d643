#!/bin/sh
# A first run on a machine without a desktop: a private X server with a terminal that shows
# what arrives, the program running the demo action set on it for a while, a screenshot.
#   first-run.sh BUILD-DIR [SECONDS]
set -u
build=${1:-build}
seconds=${2:-15}
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/.." && pwd)
program="$build/src/app/vantorello"
shot="$build/first-run.png"
if [ ! -x "$program" ]; then
    echo "first-run: no program at $program; build it first (make build)" >&2
    exit 1
fi
work=$(mktemp -d /tmp/vantorello-first-run.XXXXXX)
received="$work/received"
: >"$received"

fifo="$work/display"
mkfifo "$fifo"
Xvfb -displayfd 3 -noreset -nolisten tcp -screen 0 1280x1024x24 3>"$fifo" 2>/dev/null &
xvfb=$!
read -r display <"$fifo"
pids=""
cleanup() {
    for p in $pids; do kill "$p" 2>/dev/null; done
    kill "$xvfb" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT INT TERM
if [ -z "$display" ]; then
    echo "first-run: the X server did not start" >&2
    exit 1
fi
export DISPLAY=:$display
unset WAYLAND_DISPLAY
export QT_QPA_PLATFORM=xcb
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"

# The terminal sits where the demo clicks and types; it shows every character at once
# (no line editing) and keeps a copy.
xterm -geometry 80x24+600+150 -fa Monospace -fs 11 -T "What arrives" \
    -e sh -c "stty -icanon -echo min 1; echo 'Text typed by Vantorello arrives here:'; exec tee '$received'" \
    2>/dev/null &
pids="$pids $!"
sleep 1

echo "Running examples/demo.vtl for $seconds seconds on a private X server (display :$display)"
"$program" --verbose --autostart "$top/examples/demo.vtl" &
app=$!
pids="$pids $app"
sleep "$seconds"
import -window root "$shot" 2>/dev/null
if kill "$app" 2>/dev/null; then
    wait "$app" 2>/dev/null
else
    wait "$app"
    echo "first-run: the program ended early (exit status $?)" >&2
fi

echo
echo "The terminal received: \"$(cat "$received")\""
echo "Screenshot: $shot"
