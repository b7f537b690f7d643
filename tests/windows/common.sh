# What the tests of the whole Windows program share; sourced by each, which runs through
#   wine-test.sh --shell sh TEST.sh PROGRAM.exe TARGETS.exe
# so that the wine prefix, the keymap and the environment are set. Every wait is for a
# state (a line in a log, a window, a picture), each with a generous limit for wine's pace.
set -u
absolute() { echo "$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"; }
program=$(absolute "$1")
targets=$(absolute "$2")
automationroot=$(dirname "$targets")/windows_automationroot.exe
windowframe=$(dirname "$targets")/windows_windowframe.exe
work=$(mktemp -d /tmp/vantorello-wintest.XXXXXX)
pids=""
status=0

finish() {
    [ -d "$work" ] && : >"$work/quit"
    for pid in $pids; do
        kill "$pid" 2>/dev/null
    done
    for pid in $pids; do
        wait "$pid" 2>/dev/null
    done
    rm -rf "$work"
}
trap finish EXIT
trap 'exit 1' INT TERM

fail() {
    echo "FAIL: $*"
    status=1
}

# A path as Windows programs under wine see it (drive Z: is the root).
winpath() { printf 'Z:%s' "$1" | tr '/' '\\'; }

# waitfor SECONDS WHAT COMMAND [ARGS...]: until COMMAND succeeds; says what it waited for.
waitfor() {
    limit=$1
    what=$2
    shift 2
    end=$(($(date +%s) + limit))
    until "$@" 2>/dev/null; do
        if [ "$(date +%s)" -ge "$end" ]; then
            echo "timed out after $limit s waiting for $what"
            return 1
        fi
        sleep 0.1
    done
}

# The program, with its standard output in $work/out.txt; $programpid is its process.
startprogram() {
    (cd "$work" && exec wine "$program" "$@" >"$work/out.txt" 2>"$work/err.txt") &
    programpid=$!
    pids="$pids $programpid"
}

# What the program and the pad said so far, for a wait that failed before the program's
# status lines were looked at.
showprogram() {
    echo "--- status lines"
    cat "$work/out.txt" 2>/dev/null
    echo "--- standard error (last lines)"
    tail -n 20 "$work/err.txt" 2>/dev/null
    echo "--- the pad's last events"
    tail -n 5 "$work/events.txt" 2>/dev/null
}

stopprogram() {
    kill "$programpid" 2>/dev/null
    wait "$programpid" 2>/dev/null
}

# The test's own pad and EDIT window; sets padx pady padw padh and editx edity editw edith.
starttargets() {
    wine "$targets" "$(winpath "$work")" >"$work/targets.out" 2>&1 &
    pids="$pids $!"
    waitfor 60 "the target windows" grep -qx ready "$work/targets.txt" ||
        { cat "$work/targets.out"; exit 1; }
    set -- $(grep '^pad ' "$work/targets.txt")
    padx=$2 pady=$3 padw=$4 padh=$5
    set -- $(grep '^edit ' "$work/targets.txt")
    editx=$2 edity=$3 editw=$4 edith=$5
}

# The X window of a top-level Windows window with this exact caption, when it is shown.
windowid() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1; }
haswindow() { [ -n "$(windowid "$1")" ]; }

# automation CAPTION: what UI Automation, as screen readers use it, says of that window: its
# name and its automation id, on one line.
automation() { wine "$automationroot" "$1" 2>/dev/null | tr -d '\r' | tr '\n' ' '; }

# placed CAPTION: sets X Y WIDTH HEIGHT once the window has held still for a second; the
# program may move it after it is first shown (to keep it wholly on the screen), and a busy
# machine may show the first place long enough for a click to miss.
placed() {
    last="" still=0 end=$(($(date +%s) + 60))
    while [ "$(date +%s)" -lt "$end" ]; do
        now=$(xdotool getwindowgeometry --shell "$(windowid "$1")" 2>/dev/null | grep -E '^(X|Y|WIDTH|HEIGHT)=' | tr '\n' ' ')
        if [ -n "$now" ] && [ "$now" = "$last" ]; then
            still=$((still + 1))
            [ "$still" -ge 10 ] && { eval "$now"; return 0; }
        else
            still=0
        fi
        last=$now
        sleep 0.1
    done
    echo "timed out after 60 s waiting for the window \"$1\" to hold still"
    return 1
}

focusis() { [ "$(xdotool getwindowfocus getwindowname 2>/dev/null)" = "$1" ]; }
gone() { ! haswindow "$1"; }

# through MENU-ITEM-KEY DIALOG-CAPTION PATH: File and the item's key, then the path typed
# into the file dialog as a user types it, and Return.
through() {
    waitfor 30 "the focus in the main window" focusis Vantorello || return 1
    xdotool key alt+f
    sleep 0.2 # the menu opens on the key's release; the item key goes to the menu
    xdotool key "$1"
    waitfor 30 "the dialog \"$2\"" haswindow "$2" || return 1
    waitfor 30 "the focus in the dialog" focusis "$2" || return 1
    xdotool type --delay 20 "$(winpath "$3")"
    xdotool key Return
    waitfor 30 "the dialog \"$2\" to close" gone "$2"
}

# count FILE PATTERN: how many lines match; atleast N FILE PATTERN
count() { grep -c -- "$2" "$1" 2>/dev/null || true; }
atleast() { [ "$(count "$2" "$3")" -ge "$1" ]; }

# vtl FILE < SLOTS: an action set in the format the program saves (CR LF), with a slot per
# line "number active kind x y interval text" (kind with _ for spaces) and the others empty.
vtl() {
    slots=$(cat)
    : >"$1"
    for n in 0 1 2 3 4 5 6 7 8 9; do
        line=$(echo "$slots" | grep "^$n " || echo "$n 0 Left_Click 0 0 10")
        echo "$line" | while read -r number active kind x y interval text; do
            printf 'sep\r\n %s \r\n %s \r\n %s \r\n %s \r\n%s\r\n%s\r\n %s \r\n 0 \r\n 0 \r\n' \
                "$number" "$x" "$y" "$active" "$(echo "$kind" | tr '_' ' ')" "$text" \
                "$interval" >>"$1"
        done
    done
}

# A picture of a screen rectangle, as a checksum of its pixels: picture X Y W H
picture() {
    import -window root -crop "$3x$4+$1+$2" rgb:- 2>/dev/null | md5sum | cut -d' ' -f1
}
