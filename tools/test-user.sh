#!/bin/sh
# As root: makes the ordinary user vantorello-test when it is missing, gives it the folder
# FOLDER (a compositor's runtime folder) and prints the command prefix that runs a command as
# that user. As anyone else: prints nothing, and commands run as the caller.
#   asuser=$(tools/test-user.sh FOLDER) || exit 1
set -u
testuser=vantorello-test
[ "$(id -u)" -eq 0 ] || exit 0
# Tests start several compositors at once: one of them makes the user, the others wait until
# it is complete (passwd and group alike) before they look it up.
flock /tmp/vantorello-sway-user.lock sh -c '
    id "$1" >/dev/null 2>&1 ||
        useradd --system --user-group --no-create-home --home-dir /nonexistent \
            --shell /usr/sbin/nologin "$1"' sh "$testuser" || exit 1
chown "$testuser:" "$1" || exit 1
echo "setpriv --reuid=$(id -u "$testuser") --regid=$(id -g "$testuser") --clear-groups"
