#!/bin/sh
# Runs inside with-xvfb.sh for first-run.sh: the terminal, the demo, the screenshot.
#   first-run-on-display.sh BUILD-DIR SECONDS
set -u
build=$1
seconds=$2
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/.." && pwd)
program="$build/src/app/vantorello"
shot="$build/first-run.png"
work=$(mktemp -d /tmp/vantorello-first-run.XXXXXX) || exit 1
received="$work/received"
: >"$received"
pids=""
cleanup() {
    for p in $pids; do kill "$p" 2>/dev/null; done
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"

# The terminal sits where the demo clicks and types; it shows every character at once
# (no line editing) and keeps a copy.
xterm -geometry 80x24+600+150 -fa Monospace -fs 11 -T "What arrives" \
    -e sh -c "stty -icanon -echo min 1; echo 'Text typed by Vantorello arrives here:'; exec tee '$received'" \
    2>/dev/null &
pids="$pids $!"
sleep 1

echo "Running examples/demo.vtl for $seconds seconds on a private X server (display $DISPLAY)"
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
