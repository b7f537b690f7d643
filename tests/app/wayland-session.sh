#!/bin/sh
# The real program on a pretend Wayland session of the private X server, whose compositor
# cannot be reached: it asks Qt for xcb (its window appears on the X server) and says once
# why input reaches X11 clients only; a platform the user chose is kept, with the same line.
#   wayland-session.sh PROGRAM
set -u
program=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
notice='vantorello: cannot reach the Wayland compositor "vantorello-test-none": input reaches only X11 applications (through XWayland)'
work=$(mktemp -d /tmp/vantorello-wayland.XXXXXX)
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# run NAME SECONDS ENV... : starts the program with that environment, gives it SECONDS,
# leaves its process id in $pid and its standard error in $work/NAME.err.
run() {
    name=$1
    shift
    (cd "$work" && exec env -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY -u XDG_SESSION_TYPE \
        "$@" "$program" >"$work/$name.out" 2>"$work/$name.err") &
    pid=$!
}

stop() {
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
}

count() {
    grep -c -x -F "$notice" "$1"
}

# A Wayland session with no platform named: the window must come up on X.
run asked WAYLAND_DISPLAY=vantorello-test-none XDG_SESSION_TYPE=wayland
if ! timeout 20 xdotool search --sync --onlyvisible --pid "$pid" >/dev/null 2>&1; then
    fail "no X window from the program on a Wayland session"
fi
stop
[ "$(count "$work/asked.err")" = 1 ] || fail "notice not printed exactly once: $(cat "$work/asked.err")"

# The user's platform stays: offscreen shows no X window, and the program keeps running.
run kept WAYLAND_DISPLAY=vantorello-test-none QT_QPA_PLATFORM=offscreen
sleep 3
kill -0 "$pid" 2>/dev/null || fail "program ended under the user's platform: $(cat "$work/kept.err")"
if xdotool search --onlyvisible --pid "$pid" >/dev/null 2>&1; then
    fail "an X window appeared although the user asked for offscreen"
fi
stop
[ "$(count "$work/kept.err")" = 1 ] || fail "notice not printed exactly once: $(cat "$work/kept.err")"

# Wayland asked for by name where no compositor answers: Qt would abort; the program says
# what is missing and exits 1, whether or not the session is a Wayland one.
for asked in "WAYLAND_DISPLAY=vantorello-test-none" "XDG_SESSION_TYPE=x11"; do
    run forced XDG_RUNTIME_DIR="$work" QT_QPA_PLATFORM=wayland "$asked"
    ended=""
    for _ in $(seq 100); do
        kill -0 "$pid" 2>/dev/null || { ended=1; break; }
        sleep 0.1
    done
    if [ -z "$ended" ]; then
        fail "still running with QT_QPA_PLATFORM=wayland and no compositor ($asked)"
        stop
        continue
    fi
    wait "$pid"
    status=$?
    [ "$status" = 1 ] || fail "exit status $status, not 1, with QT_QPA_PLATFORM=wayland ($asked)"
    grep -q -F 'vantorello: QT_QPA_PLATFORM is "wayland", but no Wayland compositor answers at' \
        "$work/forced.err" || fail "no word of the missing compositor ($asked): $(cat "$work/forced.err")"
done

# An X11 session: no notice at all.
run plain XDG_SESSION_TYPE=x11
if ! timeout 20 xdotool search --sync --onlyvisible --pid "$pid" >/dev/null 2>&1; then
    fail "no X window on an X11 session"
fi
stop
[ "$(count "$work/plain.err")" = 0 ] || fail "notice printed on an X11 session"

[ "$failures" = 0 ] && echo "wayland-session: all passed"
[ "$failures" = 0 ]
