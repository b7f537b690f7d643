# A run started from the command line clicks where its action set says, in a plain Win32
# window of another program, and types its text, Unicode included, into an EDIT control.
#   wine-test.sh --shell sh run-test.sh PROGRAM.exe TARGETS.exe
. "$(dirname "$0")/common.sh"

starttargets
# Off the pad's centre, so that a wrong origin or a swapped axis shows.
clickx=$((padx + 37)) clicky=$((pady + 53))
typex=$((editx + 20)) typey=$((edity + edith / 2))
text='Hello aB 1!~{} Grüße café €5 żółw 日本'
vtl "$work/run.vtl" <<EOF
1 1 Left_Click $clickx $clicky 1
2 1 Left_Click $typex $typey 1
3 1 Write_text $typex $typey 30 $text
EOF

startprogram --verbose --autostart "$(winpath "$work/run.vtl")"
events=$work/events.txt
waitfor 60 "the click on the pad" grep -q "WM_LBUTTONUP" "$events" || status=1
# Client coordinates of the pad: exactly the offset chosen above.
for message in WM_LBUTTONDOWN WM_LBUTTONUP; do
    seen=$(grep -m1 " $message " "$events" | cut -d' ' -f3-)
    [ "$seen" = "37 53" ] || fail "$message at (${seen:-nowhere}), expected (37 53)"
done
# The text line carries a time in front: compare what follows it.
waitfor 60 "the whole text in the EDIT control" sh -c \
    'grep " text " "$1" | cut -d" " -f3- | grep -qxF "$2"' - "$events" "$text" ||
    { fail "typed: $(grep ' text ' "$events" | tail -n 1 | cut -d' ' -f3-)"; }
# Only the pad's one click: the two on the EDIT control belong to it.
[ "$(count "$events" ' WM_LBUTTONDOWN ')" = 1 ] || fail "pad clicks: $(grep WM_ "$events")"
stopprogram
for line in "Automation started" "Doing action :  1 : Left Click" \
    "Doing action :  3 : Write text"; do
    grep -qF "$line" "$work/out.txt" || fail "no status line \"$line\""
done
[ $status -eq 0 ] || { echo "--- status lines"; cat "$work/out.txt"; echo "--- events"; cat "$events"; }
exit $status
