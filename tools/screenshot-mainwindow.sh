#!/bin/sh
# A picture of the main window as it opens, framed by openbox, on a private X server.
#   screenshot-mainwindow.sh [BUILD] [OUT.png]
set -eu
build=${1:-build}
out=$(realpath -m "${2:-docs/mainwindow.png}")
here=$(cd "$(dirname "$0")" && pwd)
prog="$build/src/app/vantorello"
[ -x "$prog" ] || cmake --build "$build" --target vantorello
mkdir -p "$(dirname "$out")"
"$here/with-xvfb.sh" -s 640x800 sh -c '
    openbox >/dev/null 2>&1 &
    wm=$!
    sleep 1
    "$1" 2>/dev/null &
    app=$!
    id=$(xdotool search --sync --onlyvisible --name "^Vantorello\$" | head -n 1)
    # The pointer rests on the desktop, clear of the window, so the readout is steady.
    xdotool mousemove 620 20
    sleep 1
    info=$(xwininfo -id "$id")
    X=$(echo "$info" | sed -n "s/.*Absolute upper-left X: *//p")
    Y=$(echo "$info" | sed -n "s/.*Absolute upper-left Y: *//p")
    WIDTH=$(echo "$info" | sed -n "s/.*Width: *//p")
    HEIGHT=$(echo "$info" | sed -n "s/.*Height: *//p")
    # The frame around the client area: left, right, top, bottom.
    set -- "$@" $(xprop -id "$id" _NET_FRAME_EXTENTS | tr -dc "0-9 ,\n" | tr "," " ")
    l=$3 r=$4 t=$5 b=$6
    import -window root -crop "$((WIDTH + l + r))x$((HEIGHT + t + b))+$((X - l))+$((Y - t))" \
        +repage "$2"
    kill "$app" "$wm"
    wait "$app" "$wm" 2>/dev/null || true
' sh "$prog" "$out"
echo "wrote $out"
