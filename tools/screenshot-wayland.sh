#!/bin/sh
# A picture of the program on a private headless sway, running the demo: its native window
# floats over a native window of the tests' own, which receives the clicks and the text.
#   screenshot-wayland.sh [BUILD] [OUT.png]
set -eu
build=${1:-build}
out=$(realpath -m "${2:-docs/wayland.png}")
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
prog=$(realpath "$build/src/app/vantorello")
receiver=$(realpath "$build/tests/platform/wayland/vantorello_waylandreceiver")
[ -x "$prog" ] && [ -x "$receiver" ] ||
    cmake --build "$build" --target vantorello vantorello_waylandreceiver
mkdir -p "$(dirname "$out")"
"$here/with-sway.sh" -s 1100x700 sh -c '
    set -eu
    QT_QPA_PLATFORM=wayland "$2" "A native window" "#dde4ec" >/dev/null 2>&1 &
    window=$!
    until swaymsg -t get_tree | grep -q "\"pid\": $window,"; do sleep 0.05; done
    "$1" --autostart "$3/examples/demo.vtl" >/dev/null 2>&1 &
    app=$!
    until swaymsg -t get_tree | grep -q "\"pid\": $app,"; do sleep 0.05; done
    swaymsg "[pid=$app] floating enable, move position 80 60" >/dev/null
    # Past the first click and the text of the demo.
    sleep 4
    grim "$4"
    kill "$app" "$window"
    wait "$app" "$window" 2>/dev/null || true
' sh "$prog" "$receiver" "$root" "$out"
echo "wrote $out"
