#!/bin/sh
# Runs a command on a session bus of its own with the accessibility bus started, so Qt's
# bridge is active as it is under a screen reader. The user's session bus is never used.
#   with-accessibility-bus.sh command args...
exec dbus-run-session -- sh -c '
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
        org.a11y.Bus.GetAddress >/dev/null || exit 1
    QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 exec "$@"' sh "$@"
