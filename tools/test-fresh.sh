#!/bin/sh
# make test as on a newly installed machine: a bare Debian 12 root made by debootstrap
# (--variant=minbase), a clean clone of the committed main branch in it, and the README's own
# `make test` run there as root, which installs everything the build and the tests need.
# The root, its mounts and whatever ran in it are gone afterwards, whatever the outcome.
#   tools/test-fresh.sh            (as root; make test-fresh)
# Settings, all optional:
#   VANTORELLO_FRESH_REF=main      the branch or commit to test
#   VANTORELLO_FRESH_CACHE=DIR     a folder of prebuilt parts (such as ~/.cache/vantorello
#                                  with Qt for Windows), mounted where the run looks for its
#                                  cache; without it the run builds everything itself
#   VANTORELLO_FRESH_MIRROR=URL    the Debian mirror (http://deb.debian.org/debian)
#   VANTORELLO_FRESH_KEEP=1        keep the root (unmounted) to look into afterwards
# debootstrap's packages are kept in ~/.cache/vantorello (outside the checkout), so only the
# first run downloads the base system.
set -u
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/.." && pwd)
ref=${VANTORELLO_FRESH_REF:-main}
mirror=${VANTORELLO_FRESH_MIRROR:-http://deb.debian.org/debian}
suite=bookworm
prebuilt=${VANTORELLO_FRESH_CACHE:-}

if [ "$(id -u)" -ne 0 ]; then
    echo "test-fresh: needs root (debootstrap, chroot and mounts); run it as root" >&2
    exit 2
fi
commit=$(git -C "$top" rev-parse --verify --quiet "$ref^{commit}") || {
    echo "test-fresh: no commit '$ref' in $top" >&2
    exit 2
}
"$here/install-deps.sh" debootstrap || exit 1

cache=${XDG_CACHE_HOME:-$HOME/.cache}/vantorello
arch=$(dpkg --print-architecture)
tarball="$cache/debootstrap-$suite-minbase-$arch.tar.gz"
mkdir -p "$cache" || exit 1

root=""
log=""
cleanup() {
    status=$?
    [ -n "$root" ] || exit $status
    # Whatever the run left behind in the root (an X server, a wine server) ends first, by id.
    for link in /proc/[0-9]*/root; do
        pid=${link#/proc/}
        pid=${pid%/root}
        [ "$(readlink "$link" 2>/dev/null)" = "$root" ] && kill -9 "$pid" 2>/dev/null
    done
    sleep 1
    for mount in root/.cache/vantorello tmp proc dev; do
        mountpoint -q "$root/$mount" 2>/dev/null || continue
        umount -R "$root/$mount" 2>/dev/null || umount -R -l "$root/$mount"
    done
    # Nothing is removed through a mount that is still there.
    if grep -q " $root/" /proc/mounts; then
        echo "test-fresh: still mounted under $root; left in place" >&2
    elif [ "${VANTORELLO_FRESH_KEEP:-}" = 1 ]; then
        echo "test-fresh: the root is kept in $root"
    else
        rm -rf --one-file-system "$root"
    fi
    exit $status
}
trap cleanup EXIT
trap 'exit 130' INT TERM

started=$(date +%s)
if [ ! -s "$tarball" ]; then
    echo "test-fresh: fetching the $suite base packages once, into $tarball"
    scratch=$(mktemp -d "${TMPDIR:-/var/tmp}/vantorello-debootstrap.XXXXXX") || exit 1
    if ! debootstrap --variant=minbase --arch="$arch" --make-tarball="$tarball.$$.part" \
        "$suite" "$scratch" "$mirror"; then
        rm -rf "$scratch" "$tarball.$$.part"
        echo "test-fresh: debootstrap could not fetch the base packages" >&2
        exit 1
    fi
    rm -rf "$scratch"
    mv "$tarball.$$.part" "$tarball"
fi

root=$(mktemp -d "${TMPDIR:-/var/tmp}/vantorello-fresh.XXXXXX") || exit 1
# It becomes /, which every user must be able to enter (mktemp makes it private).
chmod 755 "$root" || exit 1
# A log of this run's own: runs may overlap.
log=$(mktemp "$cache/test-fresh.XXXXXX.log") || exit 1
echo "test-fresh: a $suite minbase root in $root"
if ! debootstrap --variant=minbase --arch="$arch" --unpack-tarball="$tarball" \
    "$suite" "$root" "$mirror" >"$log" 2>&1; then
    tail -n 20 "$log" >&2
    echo "test-fresh: debootstrap failed (log: $log)" >&2
    exit 1
fi
based=$(date +%s)

# A freshly installed Debian 12 has the point release and the security updates.
mkdir -p "$root/etc/apt/sources.list.d"
rm -f "$root/etc/apt/sources.list"
cat >"$root/etc/apt/sources.list.d/debian.sources" <<SOURCES
Types: deb
URIs: $mirror
Suites: $suite $suite-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb
URIs: http://deb.debian.org/debian-security
Suites: $suite-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SOURCES
cp /etc/resolv.conf "$root/etc/resolv.conf" 2>/dev/null

mount -t proc proc "$root/proc" || exit 1
mount --rbind /dev "$root/dev" || exit 1
# Mounts made under the root's /dev never reach the machine's.
mount --make-rslave "$root/dev" || exit 1
mount -t tmpfs -o mode=1777 tmpfs "$root/tmp" || exit 1
if [ -n "$prebuilt" ]; then
    mkdir -p "$prebuilt" "$root/root/.cache/vantorello" || exit 1
    mount --bind "$prebuilt" "$root/root/.cache/vantorello" || exit 1
    echo "test-fresh: reusing the prebuilt parts in $prebuilt"
fi

# The committed tree only: a clone, never the working files.
git clone --quiet --no-hardlinks "$top" "$root/root/vantorello" &&
    git -C "$root/root/vantorello" checkout --quiet --detach "$commit" || exit 1
echo "test-fresh: testing $ref ($(git -C "$top" log -1 --format='%h %s' "$commit"))"

# Only make itself comes before the README's command; make test installs the rest.
{
    chroot "$root" /usr/bin/env -i HOME=/root TERM=dumb LANG=C.UTF-8 \
        PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
        sh -c 'export DEBIAN_FRONTEND=noninteractive
            apt-get -q update >/dev/null &&
                apt-get -q install -y --no-install-recommends make >/dev/null ||
                { echo "test-fresh: could not install make" >&2; exit 1; }
            cd /root/vantorello && make test' 2>&1
    echo "test-fresh: make test ended with status $?"
} | tee "$log"
status=$(sed -n 's/^test-fresh: make test ended with status //p' "$log" | tail -n 1)
[ -n "$status" ] || status=1
ended=$(date +%s)

echo
echo "== test-fresh summary (full output: $log)"
grep -E '^[0-9]+% tests passed|tests failed out of|^The following tests FAILED|^[[:space:]]+[0-9]+ - .*\((Failed|Timeout|Not Run|SEGFAULT|Subprocess aborted|Child aborted|Exception|Skipped)\)|^sanitized: |^Windows tests skipped|^Total Test time' "$log"
took=$((ended - started))
echo "test-fresh: $ref $(git -C "$top" rev-parse --short "$commit"): make test $([ "$status" = 0 ] && echo passed || echo "FAILED (status $status)")" \
    "in $((took / 60)) min $((took % 60)) s (base system $((based - started)) s)"
exit "$status"
