#!/bin/sh
# Runs a command inside a private headless GNOME of its own: mutter with one virtual monitor,
# pipewire and wireplumber (the portal's screen sharing needs them), and a private session
# bus on which the desktop portal (xdg-desktop-portal with its GNOME backend) starts when
# first asked. mutter refuses to run as root, so as root everything, the command included,
# runs as the ordinary user vantorello-test (made here when missing) with a 0700 runtime
# folder that is also its home. Every process started here is stopped by its id afterwards.
#   with-gnome.sh [-s WIDTHxHEIGHT] command args...
set -u
size=1280x1024
if [ "${1:-}" = "-s" ]; then
    size=$2
    shift 2
fi
for tool in mutter pipewire wireplumber dbus-run-session dbus-send \
    dbus-update-activation-environment; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "with-gnome: $tool is missing (make test installs it)" >&2
        exit 2
    fi
done
if [ ! -x /usr/libexec/xdg-desktop-portal ] || [ ! -x /usr/libexec/xdg-desktop-portal-gnome ]; then
    echo "with-gnome: xdg-desktop-portal and xdg-desktop-portal-gnome are missing" >&2
    exit 2
fi
exec "$(dirname "$0")/with-desktop-session.sh" gnome "$size" "$@"
