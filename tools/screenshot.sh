#!/bin/sh
# A picture of one of the program's windows, framed by openbox, on a private X server: the
# main window as the program opens it, or the help or the about window.
#   screenshot.sh [BUILD] [main|help|about] [OUT.png]
set -eu
build=${1:-build}
which=${2:-main}
case $which in
main) target=vantorello prog="$build/src/app/vantorello" title=Vantorello size=640x800 ;;
help | about)
    target=vantorello_showwindow prog="$build/tools/vantorello_showwindow" size=440x520
    title=$([ "$which" = help ] && echo Help || echo About)
    ;;
*) echo "usage: $0 [BUILD] [main|help|about] [OUT.png]" >&2; exit 2 ;;
esac
out=$(realpath -m "${3:-docs/${which}window.png}")
here=$(cd "$(dirname "$0")" && pwd)
[ -x "$prog" ] || cmake --build "$build" --target "$target"
mkdir -p "$(dirname "$out")"
"$here/with-xvfb.sh" -s "$size" sh -c '
    openbox >/dev/null 2>&1 &
    wm=$!
    sleep 1
    "$1" ${2:+"$2"} 2>/dev/null &
    app=$!
    id=$(xdotool search --sync --onlyvisible --name "^$3\$" | head -n 1)
    # The pointer rests on the desktop, clear of the window, so the readout is steady.
    xdotool mousemove "$((${5%x*} - 20))" 20
    sleep 1
    info=$(xwininfo -id "$id")
    X=$(echo "$info" | sed -n "s/.*Absolute upper-left X: *//p")
    Y=$(echo "$info" | sed -n "s/.*Absolute upper-left Y: *//p")
    WIDTH=$(echo "$info" | sed -n "s/.*Width: *//p")
    HEIGHT=$(echo "$info" | sed -n "s/.*Height: *//p")
    # The frame around the client area: left, right, top, bottom.
    set -- "$@" $(xprop -id "$id" _NET_FRAME_EXTENTS | tr -dc "0-9 ,\n" | tr "," " ")
    l=$6 r=$7 t=$8 b=$9
    import -window root -crop "$((WIDTH + l + r))x$((HEIGHT + t + b))+$((X - l))+$((Y - t))" \
        +repage "$4"
    kill "$app" "$wm"
    wait "$app" "$wm" 2>/dev/null || true
' sh "$prog" "$([ "$which" = main ] || echo "$which")" "$title" "$out" "$size"
echo "wrote $out"
