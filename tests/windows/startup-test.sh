# The zip, unpacked into an empty folder, starts with nothing else: the window opens with its
# caption and its initial action, and the pointer readout follows the pointer.
#   wine-test.sh --shell sh startup-test.sh PROGRAM.exe TARGETS.exe ZIP
. "$(dirname "$0")/common.sh"
zip=$3

mkdir "$work/unpacked"
(cd "$work/unpacked" && unzip -q "$zip") || { echo "cannot unpack $zip"; exit 1; }
program=$(ls "$work"/unpacked/*/vantorello.exe)
# Wherever the pointer is, the readout starts from a known place.
xdotool mousemove 20 20
startprogram
waitfor 60 "the window \"Vantorello\"" haswindow Vantorello || { cat "$work/err.txt"; exit 1; }
[ "$(xdotool search --onlyvisible --name . 2>/dev/null | wc -l)" -ge 1 ] || fail "no window"
eval "$(xdotool getwindowgeometry --shell "$(windowid Vantorello)")"
# Qt's UI Automation answers for the window: screen readers get its name.
seen=$(automation Vantorello)
[ "$seen" = "Vantorello mainWindow " ] || fail "UI Automation says \"$seen\" of the main window"
echo "window at $X,$Y, $WIDTH x $HEIGHT"

# The readout, left in the frame under the editor: a picture for each pointer position.
readout() { picture $((X + 30)) $((Y + 346)) 110 24; }
# The start button, whose caption tells whether a run is going.
button() { picture $((X + 40)) $((Y + 421)) 260 50; }
# The status line, right of the readout, and the Active box of the slot shown.
statusline() { picture $((X + 130)) $((Y + 349)) 170 36; }
activebox() { picture $((X + 128)) $((Y + 100)) 22 22; }
settled() { # settled VARIABLE WHAT: WHAT's picture once three in a row agree
    older="" previous=""
    while :; do
        now=$($2)
        [ "$now" = "$previous" ] && [ "$now" = "$older" ] && break
        older=$previous previous=$now
        sleep 0.3
    done
    eval "$1=\$now"
}
changedfrom() { [ "$(readout)" != "$1" ]; }
showing() { [ "$(readout)" = "$1" ]; }
settled first readout
xdotool mousemove 1100 950
waitfor 30 "the readout to change with the pointer" changedfrom "$first" || status=1
settled second readout
xdotool mousemove 20 20
waitfor 30 "the readout to show the first position again" showing "$first" || status=1
[ "$first" != "$second" ] || fail "the readout stayed the same"
idle=$(button)
settled quiet statusline
# The initial action, slot 1, as the panel shows it (0, 0, not active, Left Click, 10 s),
# and every other slot alike: File > Save writes that table.
through s "Save As" "$work/initial.vtl" &&
    waitfor 30 "initial.vtl" test -f "$work/initial.vtl" || status=1
vtl "$work/defaults.vtl" </dev/null
cmp "$work/defaults.vtl" "$work/initial.vtl" || fail "the table at start-up differs"
if [ -n "${VANTORELLO_SCREENSHOT:-}" ]; then
    import -window root -crop "${WIDTH}x$HEIGHT+$X+$Y" "$VANTORELLO_SCREENSHOT"
fi
stopprogram
waitfor 30 "the window to close" sh -c '! xdotool search --onlyvisible --name "^Vantorello\$"' ||
    exit 1

# The old switch, the whole argument text, starts a run of nothing, which ends itself at its
# first tick: what stays of it is the status line's word and the button as before.
startprogram '\a'
waitfor 60 "the window \"Vantorello\" with the switch" haswindow Vantorello || exit 1
# Where this copy opened: one that starts while the last is still going away opens cascaded.
eval "$(xdotool getwindowgeometry --shell "$(windowid Vantorello)")"
saysotherthan() { [ "$(statusline)" != "$1" ]; }
waitfor 30 "the status line to tell of a run" saysotherthan "$quiet" ||
    fail "the switch started no run"
buttonshows() { [ "$(button)" = "$1" ]; }
waitfor 30 "the run of nothing to end by itself" buttonshows "$idle" || status=1

# With the shown slot made active (a click at the screen's corner, every ten seconds) a run
# lasts: F6 starts it, the button says so, F6 stops it and starts it again.
settled unchecked activebox
xdotool mousemove $((X + 139)) $((Y + 111)) click 1
checked() { [ "$(activebox)" != "$unchecked" ]; }
waitfor 30 "the Active box to show checked" checked || status=1
buttonisnot() { [ "$(button)" != "$1" ]; }
xdotool key F6
waitfor 30 "the run to start on F6" buttonisnot "$idle" || status=1
settled running button
[ "$running" != "$idle" ] || fail "the button looks the same while running"
xdotool key F6
waitfor 30 "the run to stop on F6" buttonshows "$idle" || status=1
xdotool key F6
waitfor 30 "the run to start again on F6" buttonshows "$running" || status=1
stopprogram
exit $status
