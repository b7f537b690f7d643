#!/bin/sh
# SetCursorPos under wine moves the X pointer itself: xdotool, outside wine, reads it back.
#   pointer-outside.sh path/to/wine-test.sh path/to/setcursor.exe
set -u
winetest=$1
exe=$2
if ! command -v xdotool >/dev/null 2>&1; then
    echo "xdotool is not installed"
    exit 77
fi
status=0
for pos in "417 299" "3 1017" "1250 12"; do
    set -- $pos
    xdotool mousemove 640 512
    "$winetest" "$exe" "$1" "$2" || status=1
    seen=$(xdotool getmouselocation --shell | grep -E '^[XY]=' | tr '\n' ' ')
    if [ "$seen" != "X=$1 Y=$2 " ]; then
        echo "SetCursorPos($1, $2): xdotool sees ${seen:-nothing}"
        status=1
    fi
done
exit $status
