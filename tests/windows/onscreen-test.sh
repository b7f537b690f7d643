# At 150 % (144 dpi) on a 1920x1080 screen the window opens wholly on the screen, and so does
# a second copy, cascaded from the first. Brings its own X server of that size and its own
# wine prefix, whose resolution it sets as Windows' display settings do.
#   wine-test.sh --shell sh onscreen-test.sh PROGRAM.exe TARGETS.exe
if [ -z "${VANTORELLO_ONSCREEN:-}" ]; then
    here=$(cd "$(dirname "$0")" && pwd)
    tools=$here/../../tools
    exec env -u VANTORELLO_WINEPREFIX VANTORELLO_ONSCREEN=1 "$tools/with-xvfb.sh" -s 1920x1080 \
        "$tools/wine-test.sh" --shell sh "$0" "$@"
fi
. "$(dirname "$0")/common.sh"

wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 144 /f >/dev/null 2>&1
wineserver -w
eval "$(xdotool getdisplaygeometry --shell)"
[ "$WIDTH" = 1920 ] && [ "$HEIGHT" = 1080 ] || fail "the screen is $WIDTH x $HEIGHT"
screenheight=$HEIGHT screenwidth=$WIDTH

inside() { # inside WHAT: the window's X geometry lies on the screen
    eval "$(xdotool getwindowgeometry --shell "$2")"
    echo "$1 at $X,$Y, $WIDTH x $HEIGHT"
    [ "$X" -ge 0 ] && [ "$Y" -ge 0 ] && [ $((X + WIDTH)) -le "$screenwidth" ] &&
        [ $((Y + HEIGHT)) -le "$screenheight" ] ||
        fail "$1 runs off the $screenwidth x $screenheight screen"
}

startprogram
waitfor 60 "the window \"Vantorello\"" haswindow Vantorello || { cat "$work/err.txt"; exit 1; }
sleep 1 # the place the program settles on, not the first one the window was given
first=$(windowid Vantorello)
inside "the first window" "$first"
# Scaled: the client area alone is 4950 x 6480 twips, 495 x 648 pixels at 144 dpi.
[ "$WIDTH" -ge 495 ] || fail "the window is $WIDTH wide: not at 150 %"
firstx=$X firsty=$Y

(cd "$work" && exec wine "$program" >"$work/out2.txt" 2>"$work/err2.txt") &
pids="$pids $!"
second() { xdotool search --onlyvisible --name '^Vantorello$' 2>/dev/null | grep -vx "$first" | head -n 1; }
hassecond() { [ -n "$(second)" ]; }
waitfor 60 "a second window" hassecond || exit 1
sleep 1
inside "the second window" "$(second)"
[ "$X" != "$firstx" ] || [ "$Y" != "$firsty" ] || fail "the second copy opened over the first"
exit $status
