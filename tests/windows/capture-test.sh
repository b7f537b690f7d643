# Get takes the next press over another program's window through the low-level mouse hook:
# that window sees neither the press nor its release, and the fields take the position
# (seen in the file File > Save writes). The press after it reaches the window again.
#   wine-test.sh --shell sh capture-test.sh PROGRAM.exe TARGETS.exe
. "$(dirname "$0")/common.sh"

starttargets
events=$work/events.txt
startprogram --verbose
waitfor 60 "the window \"Vantorello\"" haswindow Vantorello || exit 1
placed Vantorello || exit 1
# Get, right of the position fields.
xdotool mousemove $((X + 268)) $((Y + 110)) click 1
waitfor 30 "Get to be armed" grep -q "Click anywhere with any button to set the position (Esc cancels)" "$work/out.txt" ||
    exit 1
takex=$((padx + 111)) takey=$((pady + 77))
xdotool mousemove $takex $takey click 1
through s "Save As" "$work/taken.vtl" || exit 1
waitfor 30 "taken.vtl" test -f "$work/taken.vtl" || exit 1
# Slot 1's x and y are the file's lines 13 and 14.
taken=$(sed -n '13p;14p' "$work/taken.vtl" | tr -d '\r' | tr '\n' ' ')
[ "$taken" = " $takex   $takey  " ] || fail "the fields took ($taken), expected ($takex $takey)"
[ "$(count "$events" ' WM_L')" = 0 ] || fail "the pad saw the press: $(grep WM_ "$events")"

# The hook is gone: the next press is the pad's.
xdotool mousemove $((padx + 10)) $((pady + 10)) click 1
waitfor 30 "the next press at the pad" grep -q " WM_LBUTTONUP 10 10" "$events" || status=1
stopprogram
exit $status
