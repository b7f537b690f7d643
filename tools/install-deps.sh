#!/bin/sh
# Installs the Debian packages given as arguments that are not installed yet.
# As root directly, otherwise through sudo -n so that nothing waits for a password.
set -eu
missing=""
for p in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $p"
    fi
done
[ -z "$missing" ] && exit 0

echo "Installing:$missing"
if [ "$(id -u)" -eq 0 ]; then
    sudo=""
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
    sudo="sudo -n"
else
    echo "Cannot install packages without root. Run this, then try again:" >&2
    echo "  sudo apt-get update && sudo apt-get install -y$missing" >&2
    exit 1
fi
export DEBIAN_FRONTEND=noninteractive
# Another install may be running: wait for it rather than fail.
wait="-o DPkg::Lock::Timeout=900"
# The package lists have a lock of their own, which not every apt waits for.
tries=0
# shellcheck disable=SC2086
until $sudo apt-get $wait update; do
    tries=$((tries + 1))
    if [ $tries -ge 12 ]; then
        echo "install-deps: apt-get update failed" >&2
        exit 1
    fi
    sleep 10
done
# shellcheck disable=SC2086
$sudo apt-get $wait install -y --no-install-recommends $missing
