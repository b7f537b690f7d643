#!/bin/sh
# Runs a command inside a private headless KDE Plasma compositor of its own (kwin_wayland
# --virtual, one output) on a private session bus, where KWin's own services (global
# shortcuts, scripting) and, when first asked, the desktop portal with its KDE backend
# answer, with pipewire and wireplumber for its screen sharing. Debian's kwin_wayland carries a file capability that a container may refuse to
# start: a copy without it runs. As root everything, the command included, runs as the
# ordinary user vantorello-test. Every process started here is stopped by its id afterwards.
#   with-kde.sh [-s WIDTHxHEIGHT] command args...
set -u
size=1280x1024
if [ "${1:-}" = "-s" ]; then
    size=$2
    shift 2
fi
for tool in kwin_wayland pipewire wireplumber dbus-run-session dbus-send dbus-update-activation-environment; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "with-kde: $tool is missing (make test installs it)" >&2
        exit 2
    fi
done
exec "$(dirname "$0")/with-desktop-session.sh" kde "$size" "$@"
