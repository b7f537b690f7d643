# Help and About open centred on the screen, and Goto Website hands the address to the shell,
# which under wine passes it on to xdg-open: here a stand-in that writes it down.
#   wine-test.sh --shell sh help-test.sh PROGRAM.exe TARGETS.exe
. "$(dirname "$0")/common.sh"

mkdir "$work/bin"
printf '#!/bin/sh\necho "$@" >>"%s/opened"\n' "$work" >"$work/bin/xdg-open"
chmod +x "$work/bin/xdg-open"
PATH=$work/bin:$PATH
export PATH

eval "$(xdotool getdisplaygeometry --shell)"
screenwidth=$WIDTH screenheight=$HEIGHT
# The window's frame is placed from its client area's size: its centre may sit lower by
# half the caption's height.
centred() {
    eval "$(xdotool getwindowgeometry --shell "$(windowid "$1")")"
    dx=$((X + WIDTH / 2 - screenwidth / 2))
    dy=$((Y + HEIGHT / 2 - screenheight / 2))
    [ "${dx#-}" -le 2 ] && [ "$dy" -ge -2 ] && [ "$dy" -le 16 ] && return 0
    fail "\"$1\" at $X,$Y, $WIDTH x $HEIGHT: not centred on the $screenwidth x $screenheight screen"
}

startprogram
waitfor 60 "the window \"Vantorello\"" haswindow Vantorello || exit 1
for item in "h Help helpWindow" "a About helpWindow"; do
    set -- $item
    waitfor 30 "the focus in the main window" focusis Vantorello || exit 1
    xdotool key alt+h
    sleep 0.2 # the menu opens on the key's release; the item key goes to the menu
    xdotool key "$1"
    waitfor 30 "the window \"$2\"" haswindow "$2" || { status=1; continue; }
    centred "$2"
    # Its size is fixed: no maximise box, no border that resizes it.
    frame=$(wine "$windowframe" "$2" 2>/dev/null | tr -d '\r' | tr '\n' ' ')
    [ "$frame" = "fixed " ] || fail "the frame of \"$2\" offers: $frame"
    seen=$(automation "$2")
    [ "$seen" = "$2 mainWindow.$3 " ] || fail "UI Automation says \"$seen\" of \"$2\""
    if [ "$2" = About ]; then
        # Goto Website, at the right of the bottom row.
        xdotool mousemove $((X + WIDTH * 3 / 4)) $((Y + HEIGHT - 38)) click 1
        waitfor 60 "the address at the shell" test -s "$work/opened" || status=1
        [ "$(cat "$work/opened" 2>/dev/null)" = "https://vantorello.example/" ] ||
            fail "the shell got \"$(cat "$work/opened" 2>/dev/null)\""
    fi
    xdotool key alt+F4
    waitfor 30 "\"$2\" to close" gone "$2" || status=1
done
stopprogram
exit $status
