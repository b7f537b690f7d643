# At 144 dots per inch (Windows' 150 %) the window is drawn half as large again, and Get and
# the run's clicks are in the same physical pixels as the screen: Get takes a point of another
# program's window, and a run of that action clicks exactly there.
#   wine-test.sh --shell sh dpi-test.sh PROGRAM.exe TARGETS.exe
. "$(dirname "$0")/common.sh"

setdpi() {
    wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1
}
# The prefix is shared by the tests after this one: back to the 96 of a new prefix.
trap 'setdpi 96; finish' EXIT

size() {
    startprogram "$@"
    waitfor 60 "the window \"Vantorello\" at $dpi dpi" haswindow Vantorello || exit 1
    placed Vantorello || exit 1
}
dpi=96
size
plainwidth=$WIDTH plainheight=$HEIGHT
stopprogram
waitfor 30 "the window to close" gone Vantorello || exit 1

setdpi 144
dpi=144
starttargets
events=$work/events.txt
size --verbose
echo "$plainwidth x $plainheight at 96 dpi, $WIDTH x $HEIGHT at 144 dpi"
for scale in $((WIDTH * 100 / plainwidth)) $((HEIGHT * 100 / plainheight)); do
    [ "$scale" -ge 140 ] && [ "$scale" -le 160 ] || fail "the window grew to $scale %, not 150 %"
done
# Get, right of the position fields: where it is at 96 dpi, half as far again.
xdotool mousemove $((X + 268 * WIDTH / plainwidth)) $((Y + 110 * HEIGHT / plainheight)) click 1
waitfor 30 "Get to be armed" grep -q "Click anywhere with any button to set the position (Esc cancels)" "$work/out.txt" ||
    exit 1
xdotool mousemove $((padx + 111)) $((pady + 77)) click 1
[ "$(count "$events" ' WM_L')" = 0 ] || fail "the pad saw the press Get took"
# Get made the action active: F6 runs it, and its click comes where Get took the position.
waitfor 30 "the focus in the main window" focusis Vantorello || status=1
xdotool mousemove 5 5 key F6
waitfor 60 "the run's click on the pad" grep -q "WM_LBUTTONUP" "$events" || status=1
seen=$(grep -m1 " WM_LBUTTONDOWN " "$events" | cut -d' ' -f3-)
[ "$seen" = "111 77" ] || fail "the click came at (${seen:-nowhere}), expected (111 77)"
xdotool key F6
stopprogram
exit $status
