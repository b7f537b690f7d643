#!/bin/sh
# The corresponding source of the Qt that the Windows program ships: the very Debian source
# package it was built from (as recorded in the Qt folder) and the script with the options
# that built it, in BUILD/vantorello-VERSION-qt-source.tar.xz beside the zip.
#   tools/qt-source-windows.sh BUILD QT_PREFIX     prints the path of the archive
# The source package is fetched once, checked by apt against Debian's signed index, and kept
# in the cache next to the Qt build.
set -eu
if [ $# -ne 2 ]; then
    echo "usage: qt-source-windows.sh BUILD QT_PREFIX" >&2
    exit 2
fi
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
build=$(cd "$1" && pwd)
qt=$2
if [ ! -f "$qt/source-package" ]; then
    echo "qt-source-windows: $qt/source-package is missing: build Qt with build-qt-windows.sh" >&2
    exit 1
fi
source=$(cat "$qt/source-package") # qt6-base_6.4.2+dfsg-21.1
package=${source%%_*}
debversion=${source#*_}
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
archive=$build/vantorello-$version-qt-source.tar.xz

cache=${XDG_CACHE_HOME:-$HOME/.cache}/vantorello
kept=$cache/$source-source
mkdir -p "$cache"
exec 9>"$cache/.qt-source.lock"
flock 9
if [ ! -f "$kept/.complete" ]; then
    rm -rf "$kept"
    work=$(mktemp -d "$cache/.qt-source.XXXXXX")
    trap 'rm -rf "$work"' EXIT
    trap 'exit 1' INT TERM HUP
    mkdir -p "$work/apt/lists/partial" "$work/apt/cache/archives/partial" "$work/apt/parts" \
        "$work/files"
    cat >"$work/apt/sources.list" <<'EOF'
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian bookworm main
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian-security bookworm-security main
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian bookworm-updates main
EOF
    aptopts="-o Dir::Etc::SourceList=$work/apt/sources.list -o Dir::Etc::SourceParts=$work/apt/parts
 -o Dir::State::Lists=$work/apt/lists -o Dir::Cache=$work/apt/cache -o Debug::NoLocking=1"
    # shellcheck disable=SC2086
    apt-get $aptopts -q update >"$work/apt.log" 2>&1 || { cat "$work/apt.log" >&2; exit 1; }
    # shellcheck disable=SC2086
    (cd "$work/files" &&
        apt-get $aptopts -q --download-only source "$package=$debversion" >>"$work/apt.log" 2>&1) ||
        {
            cat "$work/apt.log" >&2
            echo "qt-source-windows: Debian no longer has $source; build Qt afresh" >&2
            exit 1
        }
    [ -f "$work/files/$source.dsc" ] ||
        { echo "qt-source-windows: apt gave no $source.dsc" >&2; exit 1; }
    date -u +%Y-%m-%dT%H:%M:%SZ >"$work/files/.complete"
    mv "$work/files" "$kept"
    rm -rf "$work"
fi

stage=$(mktemp -d "$build/qt-source.XXXXXX")
trap 'rm -rf "$stage"' EXIT
trap 'exit 1' INT TERM HUP
top=vantorello-$version-qt-source
mkdir -p "$stage/$top"
for f in "$kept"/*; do
    cp "$f" "$stage/$top/"
done
cp "$here/build-qt-windows.sh" "$stage/$top/"
cat >"$stage/$top/README.txt" <<EOF
The source of the Qt in Vantorello $version for Windows
===================================================

$source.dsc and the files it lists are Debian's source package of Qt's qtbase,
exactly the one the DLLs of Vantorello $version for Windows were built from.
build-qt-windows.sh is the script that built them: it shows every option used
and the MinGW-w64 toolchain file, and it applies Debian's patches with
dpkg-source -x $source.dsc before it configures.

To build the same Qt on Debian 12 with g++-mingw-w64-x86-64-posix, ninja-build,
cmake and qt6-base-dev installed, unpack the source as the script does
(dpkg-source -x $source.dsc qtbase), then configure and build it with the
options in the script.
EOF
stamp=$(git -C "$root" log -1 --format=%ct 2>/dev/null || echo 0)
rm -f "$archive"
(cd "$stage" && LC_ALL=C tar --sort=name --mtime="@$stamp" --owner=0 --group=0 --numeric-owner \
    --exclude=.complete -cJf "$archive" "$top")
echo "$archive"
