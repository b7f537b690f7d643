#!/bin/sh
# The real program on a Wayland compositor that offers programs no virtual pointer and
# keyboard, as GNOME's and KDE's do not: a private headless weston of this test's own beside
# the private X server. It says why in one line on standard error and on the status line,
# and its window comes up on the X server, through which its input still reaches X11
# applications.
#   weston-session.sh PROGRAM
set -u
program=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
notice='vantorello: this Wayland compositor offers programs no virtual pointer and keyboard: input reaches only X11 applications (through XWayland)'
status='Wayland here: input reaches X11 applications only'
if ! command -v weston >/dev/null 2>&1; then
    echo "weston-session: weston is missing (make test installs it)" >&2
    exit 2
fi
work=$(mktemp -d /tmp/vantorello-weston.XXXXXX)
chmod 700 "$work"
weston="" app=""
finish() {
    [ -n "$app" ] && kill "$app" 2>/dev/null && wait "$app" 2>/dev/null
    [ -n "$weston" ] && kill "$weston" 2>/dev/null && wait "$weston" 2>/dev/null
    rm -rf "$work"
}
trap finish EXIT
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

XDG_RUNTIME_DIR="$work" weston --backend=headless-backend.so --socket=weston-test \
    --idle-time=0 >"$work/weston.log" 2>&1 &
weston=$!
deadline=$(($(date +%s) + 30))
until [ -S "$work/weston-test" ]; do
    kill -0 "$weston" 2>/dev/null || { cat "$work/weston.log" >&2; exit 1; }
    [ "$(date +%s)" -le "$deadline" ] || { echo "weston did not come up" >&2; exit 1; }
    sleep 0.05
done

(cd "$work" && exec env -u QT_QPA_PLATFORM XDG_RUNTIME_DIR="$work" WAYLAND_DISPLAY=weston-test \
    XDG_SESSION_TYPE=wayland "$program" --verbose >"$work/out" 2>"$work/err") &
app=$!
if ! timeout 20 xdotool search --sync --onlyvisible --pid "$app" >/dev/null 2>&1; then
    fail "no X window from the program on weston: $(cat "$work/err")"
fi
deadline=$(($(date +%s) + 20))
until grep -q -F "$status" "$work/out" || [ "$(date +%s)" -gt "$deadline" ]; do sleep 0.05; done
grep -q -F "$status" "$work/out" || fail "status line not shown: $(cat "$work/out")"
[ "$(grep -c -x -F "$notice" "$work/err")" = 1 ] ||
    fail "the line on standard error not printed exactly once: $(cat "$work/err")"

[ "$failures" = 0 ] && echo "weston-session: all passed"
[ "$failures" = 0 ]
