# F6, pressed while another program's window has the focus, stops a run and starts it again.
#   wine-test.sh --shell sh hotkey-test.sh PROGRAM.exe TARGETS.exe
. "$(dirname "$0")/common.sh"

starttargets
# One click into the pad at each run's start, then a long wait: a click every second would
# take the pointer and the focus back from the typing window while the test moves them there.
vtl "$work/pad.vtl" <<EOF2
1 1 Left_Click $((padx + 20)) $((pady + 20)) 600
EOF2
startprogram --verbose --autostart "$(winpath "$work/pad.vtl")"
out=$work/out.txt
events=$work/events.txt
waitfor 60 "the run's first click" grep -q " WM_LBUTTONUP " "$events" ||
    { showprogram; exit 1; }

# The focus to the typing window, as a user clicks into it.
xdotool mousemove $((editx + 30)) $((edity + 10)) click 1
focusname() { xdotool getwindowfocus getwindowname 2>/dev/null; }
waitfor 30 "the focus in the typing window" sh -c '[ "$(xdotool getwindowfocus getwindowname)" = typing ]' ||
    fail "the focus is in \"$(focusname)\""

xdotool key F6
waitfor 30 "the run to stop on F6" grep -q "Automation stopped" "$out" || status=1
xdotool key F6
waitfor 30 "the run to start again on F6" atleast 2 "$out" "Automation started" || status=1
clicks=$(count "$events" " WM_LBUTTONUP ")
waitfor 30 "a click of the new run" atleast $((clicks + 1)) "$events" " WM_LBUTTONUP " || status=1
stopprogram
# Nothing done between the stop and the new start.
between=$(sed -n '/Automation stopped/,/Automation started/p' "$out" | grep -c "Doing action")
[ "$between" = 0 ] || fail "$between actions done while stopped"
[ $status -eq 0 ] || { echo "--- status lines"; cat "$out"; }
exit $status
