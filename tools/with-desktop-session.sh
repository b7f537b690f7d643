#!/bin/sh
# The shared part of with-gnome.sh and with-kde.sh: a runtime folder, the test user, the
# private session bus, the compositor, then the command.
#   with-desktop-session.sh gnome|kde WIDTHxHEIGHT command args...
set -u
desktop=$1
size=$2
shift 2
testuser=vantorello-test

runtime=$(mktemp -d "/tmp/vantorello-$desktop.XXXXXX") || exit 1
chmod 700 "$runtime"
cleanup() {
    rm -rf "$runtime"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

asuser=$("$(dirname "$0")/test-user.sh" "$runtime") || exit 1
if [ -n "$asuser" ]; then
    # The command runs as the test user: a checkout in a private home (/root, as on a CI
    # machine) is opened to it for passing through only, the least that lets it in.
    dir=$(cd "$(dirname "$1")" && pwd) || exit 1
    while [ "$dir" != / ]; do
        $asuser test -x "$dir" || chmod o+x "$dir" || exit 1
        dir=$(dirname "$dir")
    done
fi

kwin=kwin_wayland
if [ "$desktop" = kde ]; then
    # A copy of the binary carries no file capability.
    kwin="$runtime/kwin_wayland"
    cp "$(command -v kwin_wayland)" "$kwin" || exit 1
    chmod 755 "$kwin"
fi

# Inside the bus session: the compositor and its helpers, then the command; the helpers
# are stopped by their ids whatever the command's outcome.
cat >"$runtime/session.sh" <<'INNER'
desktop=$1 size=$2 kwin=$3
shift 3
# The bus's own chatter went to its log; the command's errors go to the caller's.
exec 2>&3 3>&-
cd "$HOME" || exit 1
width=${size%x*}
height=${size#*x}
helpers=""
stophelpers() {
    for pid in $helpers; do
        kill "$pid" 2>/dev/null
    done
    # One that hangs on its way out (mutter may, once a portal backend it served was killed)
    # is stopped for good after 10 s.
    for pid in $helpers; do
        tries=0
        while [ $tries -lt 100 ] && [ -e "/proc/$pid" ] &&
            [ "$(awk '{print $3}' "/proc/$pid/stat" 2>/dev/null)" != Z ]; do
            sleep 0.1
            tries=$((tries + 1))
        done
        kill -9 "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
    done
}
trap stophelpers EXIT
trap 'exit 130' INT TERM
owned() {
    dbus-send --session --print-reply --dest=org.freedesktop.DBus / \
        org.freedesktop.DBus.NameHasOwner "string:$1" 2>/dev/null | grep -q "boolean true"
}
# The portal's screen sharing, which absolute pointer motion needs, goes through pipewire.
pipewire >"$HOME/pipewire.log" 2>&1 &
helpers="$helpers $!"
wireplumber >"$HOME/wireplumber.log" 2>&1 &
helpers="$helpers $!"
if [ "$desktop" = gnome ]; then
    mutter --headless --wayland --no-x11 --virtual-monitor "$size" \
        --wayland-display=wayland-test >"$HOME/compositor.log" 2>&1 &
    helpers="$helpers $!"
    service=org.gnome.Mutter.RemoteDesktop
else
    "$kwin" --virtual --no-lockscreen --socket wayland-test --width "$width" \
        --height "$height" >"$HOME/compositor.log" 2>&1 &
    helpers="$helpers $!"
    service=org.kde.KWin
fi
compositor=${helpers##* }
deadline=$(($(date +%s) + 30))
until [ -S "$XDG_RUNTIME_DIR/wayland-test" ] && owned "$service"; do
    if ! kill -0 "$compositor" 2>/dev/null; then
        echo "with-$desktop: the compositor ended at start-up:" >&2
        cat "$HOME/compositor.log" >&2
        exit 1
    fi
    if [ "$(date +%s)" -gt "$deadline" ]; then
        echo "with-$desktop: the compositor did not come up in 30 s:" >&2
        cat "$HOME/compositor.log" >&2
        exit 1
    fi
    sleep 0.05
done
export WAYLAND_DISPLAY=wayland-test
# Services the bus starts later (the portal and its backend) find the compositor too.
dbus-update-activation-environment WAYLAND_DISPLAY XDG_CURRENT_DESKTOP XDG_SESSION_TYPE \
    ${KWIN_WAYLAND_NO_PERMISSION_CHECKS:+KWIN_WAYLAND_NO_PERMISSION_CHECKS} 2>/dev/null
VANTORELLO_COMPOSITOR_LOG="$HOME/compositor.log" "$@"
INNER
chmod 644 "$runtime/session.sh"

# One font for everything drawn there, DejaVu Sans as a bare Debian has it: the tests click
# into the desktop's own question, whose layout follows its font.
mkdir "$runtime/fontcache"
cat >"$runtime/fonts.conf" <<FONTS
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig>
  <dir>/usr/share/fonts/truetype/dejavu</dir>
  <cachedir>$runtime/fontcache</cachedir>
</fontconfig>
FONTS
chmod 644 "$runtime/fonts.conf"
[ -n "$asuser" ] && chown "$testuser:" "$runtime/fontcache"

currentdesktop=GNOME
[ "$desktop" = kde ] && currentdesktop=KDE
# shellcheck disable=SC2086
$asuser env -i PATH="$PATH" HOME="$runtime" XDG_RUNTIME_DIR="$runtime" \
    XDG_CURRENT_DESKTOP="$currentdesktop" XDG_SESSION_TYPE=wayland \
    FONTCONFIG_FILE="$runtime/fonts.conf" \
    ${KWIN_WAYLAND_NO_PERMISSION_CHECKS:+KWIN_WAYLAND_NO_PERMISSION_CHECKS=1} \
    ${VANTORELLO_KEEP_SESSION_LOGS:+VANTORELLO_KEEP_SESSION_LOGS=1} \
    dbus-run-session -- sh "$runtime/session.sh" "$desktop" "$size" "$kwin" "$@" \
    3>&2 2>"$runtime/bus.log"
status=$?
[ $status -ne 0 ] && [ -n "${VANTORELLO_KEEP_SESSION_LOGS:-}" ] && cp -r "$runtime" "$runtime.kept"
exit $status
