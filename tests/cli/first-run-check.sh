#!/bin/sh
# make run without a desktop, shortened: the demo's status lines, the text that reached the
# terminal and the screenshot.
#   first-run-check.sh TOP BUILD
set -u
top=$1
build=$2
rm -f "$build/first-run.png"
out=$(env -u DISPLAY -u WAYLAND_DISPLAY "$top/tools/first-run.sh" "$build" 6 2>&1)
status=0
check() {
    printf '%s\n' "$out" | grep -q -F -- "$1" || { echo "FAIL: no line with: $1"; status=1; }
}
check "  0.000 s  Automation started"
# The text slot comes on the third tick: about 3 s after the start, a few ms either way.
printf '%s\n' "$out" | awk '/ s  Doing action :  2 : Write text$/ { found = 1; if ($1 < 2.9 || $1 > 3.2) bad = 1 }
    END { exit !(found && !bad) }' || { echo "FAIL: no text action at about 3 s"; status=1; }
check 'The terminal received: "Hello from Vantorello! "'
check "Screenshot: $build/first-run.png"
[ -s "$build/first-run.png" ] || { echo "FAIL: no screenshot"; status=1; }
[ $status -eq 0 ] || printf '%s\n' "$out"
exit $status
