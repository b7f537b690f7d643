# A start/stop key chosen with --hotkey (Ctrl+Alt+S), pressed while another program's window
# has the focus, stops a run and starts it again; F6 is no longer the program's.
#   wine-test.sh --shell sh chosenkey-test.sh PROGRAM.exe TARGETS.exe
. "$(dirname "$0")/common.sh"

starttargets
vtl "$work/pad.vtl" <<EOF2
1 1 Left_Click $((padx + 20)) $((pady + 20)) 600
EOF2
startprogram --verbose --autostart --hotkey ctrl+alt+s "$(winpath "$work/pad.vtl")"
out=$work/out.txt
events=$work/events.txt
waitfor 60 "the run's first click" grep -q " WM_LBUTTONUP " "$events" ||
    { showprogram; exit 1; }
grep -q "Ctrl+Alt+S starts and stops this window's run" "$out" ||
    fail "the status line did not name the chosen key"

xdotool mousemove $((editx + 30)) $((edity + 10)) click 1
focusname() { xdotool getwindowfocus getwindowname 2>/dev/null; }
waitfor 30 "the focus in the typing window" sh -c '[ "$(xdotool getwindowfocus getwindowname)" = typing ]' ||
    fail "the focus is in \"$(focusname)\""

xdotool key F6
sleep 1
grep -q "Automation stopped" "$out" && fail "F6 stopped the run"
xdotool key ctrl+alt+s
waitfor 30 "the run to stop on Ctrl+Alt+S" grep -q "Automation stopped" "$out" || status=1
xdotool key ctrl+alt+s
waitfor 30 "the run to start again on Ctrl+Alt+S" atleast 2 "$out" "Automation started" || status=1
stopprogram
[ $status -eq 0 ] || { echo "--- status lines"; cat "$out"; }
exit $status
