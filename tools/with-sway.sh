#!/bin/sh
# Runs a command on a private headless sway of its own and stops it by its process id
# afterwards, whatever the outcome. No user's session is touched. sway refuses to run as
# root, so as root the compositor runs as the ordinary user vantorello-test (made here when
# missing) with a 0700 runtime folder of its own; the command runs as the caller and finds
# the compositor through WAYLAND_DISPLAY (a full path) and SWAYSOCK, and its configuration
# file, which a test may rewrite before a `swaymsg reload`, through VANTORELLO_SWAY_CONFIG.
# With -x the compositor runs XWayland too, and the command finds it through DISPLAY, open to
# the caller's user.
#   with-sway.sh [-s WIDTHxHEIGHT] [-x] command args...
set -u
size=1280x1024
xwayland=disable
if [ "${1:-}" = "-s" ]; then
    size=$2
    shift 2
fi
if [ "${1:-}" = "-x" ]; then
    xwayland=enable
    shift
fi
for tool in sway swaymsg; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "with-sway: $tool is missing (Debian package sway; make test installs it)" >&2
        exit 2
    fi
done

runtime=$(mktemp -d /tmp/vantorello-sway.XXXXXX) || exit 1
chmod 700 "$runtime"
# The caller's own runtime folder: the compositor's belongs to another user.
ownruntime=$(mktemp -d /tmp/vantorello-runtime.XXXXXX) || exit 1
chmod 700 "$ownruntime"
sway=""
cleanup() {
    if [ -n "$sway" ]; then
        kill "$sway" 2>/dev/null
        wait "$sway" 2>/dev/null
    fi
    rm -rf "$runtime" "$ownruntime"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

asuser=$("$(dirname "$0")/test-user.sh" "$runtime") || exit 1

# Bindings and windows stay as the tests make them: no borders, focus only where asked.
cat >"$runtime/config" <<EOF
output HEADLESS-1 resolution $size position 0 0
xwayland $xwayland
default_border none
default_floating_border none
focus_follows_mouse no
EOF
chmod 644 "$runtime/config"

# shellcheck disable=SC2086
$asuser env -i PATH="$PATH" HOME="$runtime" XDG_RUNTIME_DIR="$runtime" \
    WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 \
    sway -c "$runtime/config" >"$runtime/sway.log" 2>&1 &
sway=$!

# Ready once both sockets exist and the compositor answers on its IPC socket.
deadline=$(($(date +%s) + 30))
display="" ipc=""
while :; do
    if ! kill -0 "$sway" 2>/dev/null; then
        echo "with-sway: sway ended at start-up:" >&2
        cat "$runtime/sway.log" >&2
        sway=""
        exit 1
    fi
    display=$(find "$runtime" -maxdepth 1 -type s -name 'wayland-*' | head -n 1)
    ipc=$(find "$runtime" -maxdepth 1 -type s -name 'sway-ipc.*.sock' | head -n 1)
    if [ -n "$display" ] && [ -n "$ipc" ] &&
        SWAYSOCK="$ipc" swaymsg -t get_outputs >/dev/null 2>&1; then
        break
    fi
    if [ "$(date +%s)" -gt "$deadline" ]; then
        echo "with-sway: sway did not come up in 30 s:" >&2
        cat "$runtime/sway.log" >&2
        exit 1
    fi
    sleep 0.05
done

xdisplay=""
if [ "$xwayland" = enable ]; then
    # XWayland starts with the first X client; the compositor's own child tells its display
    # (sway splits commands at a semicolon or a comma, which the line therefore avoids).
    caller=$(id -un)
    SWAYSOCK="$ipc" swaymsg exec "xhost +si:localuser:$caller >/dev/null 2>&1 && \
        echo \$DISPLAY >$runtime/xdisplay.part && mv $runtime/xdisplay.part $runtime/xdisplay" \
        >/dev/null
    deadline=$(($(date +%s) + 30))
    while [ ! -s "$runtime/xdisplay" ]; do
        if [ "$(date +%s)" -gt "$deadline" ]; then
            echo "with-sway: XWayland did not come up in 30 s:" >&2
            cat "$runtime/sway.log" >&2
            exit 1
        fi
        sleep 0.05
    done
    xdisplay=$(cat "$runtime/xdisplay")
fi

env -u DISPLAY -u QT_QPA_PLATFORM ${xdisplay:+DISPLAY="$xdisplay"} WAYLAND_DISPLAY="$display" SWAYSOCK="$ipc" XDG_RUNTIME_DIR="$ownruntime" \
    XDG_SESSION_TYPE=wayland VANTORELLO_SWAY_LOG="$runtime/sway.log" \
    VANTORELLO_SWAY_CONFIG="$runtime/config" "$@"
exit $?
