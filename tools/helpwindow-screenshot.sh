#!/bin/sh
# A picture of the help (or about) window, framed by openbox, on a private X server.
#   helpwindow-screenshot.sh [BUILD] [help|about] [OUT.png]
set -eu
build=${1:-build}
which=${2:-help}
case $which in
help) title=Help ;;
about) title=About ;;
*) echo "usage: $0 [BUILD] [help|about] [OUT.png]" >&2; exit 2 ;;
esac
out=$(realpath -m "${3:-docs/${which}window.png}")
here=$(cd "$(dirname "$0")" && pwd)
prog="$build/tests/helpwindow/helpwindow_show"
[ -x "$prog" ] || cmake --build "$build" --target helpwindow_show
mkdir -p "$(dirname "$out")"
"$here/with-xvfb.sh" -s 440x520 sh -c '
    openbox >/dev/null 2>&1 &
    wm=$!
    sleep 1
    "$1" "$2" 2>/dev/null &
    app=$!
    xdotool search --sync --name "^$3\$" >/dev/null
    sleep 1
    import -window root "$4"
    kill "$app" "$wm"
    wait "$app" "$wm" 2>/dev/null || true
' sh "$prog" "$which" "$title" "$out"
echo "wrote $out"
