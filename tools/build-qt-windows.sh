#!/bin/sh
# Builds the small Qt for Windows the Windows program links against, once, into a cache
# outside the checkout, and prints that folder's path as its last line. Debian's own
# qt6-base source with Debian's patches, cross-compiled with the posix MinGW compiler and
# Debian's host Qt tools (moc, rcc, uic) from /usr.
#   tools/build-qt-windows.sh            build when missing, print the prefix
#   tools/build-qt-windows.sh --path     only print where the prefix is (or would be)
# The folder's name carries a hash of this script, so a changed recipe builds afresh. It is
# built in a temporary folder and renamed into place with its marker written last: a build
# that stopped half way is never taken for a complete one.
set -eu
qtversion=6.4.2
self=$(cd "$(dirname "$0")" && pwd)/$(basename "$0")
recipe=$(sha256sum "$self" | cut -c1-12)
cache=${XDG_CACHE_HOME:-$HOME/.cache}/vantorello
prefix=$cache/qt-$qtversion-mingw64-$recipe
marker=$prefix/.complete

if [ "${1:-}" = "--path" ]; then
    echo "$prefix"
    exit 0
fi
if [ -f "$marker" ]; then
    echo "$prefix"
    exit 0
fi

for tool in x86_64-w64-mingw32-g++-posix x86_64-w64-mingw32-windres ninja cmake apt-get \
    dpkg-source flock; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "build-qt-windows: $tool is missing (make test-deps installs it)" >&2
        exit 1
    fi
done
if [ ! -x /usr/lib/qt6/libexec/moc ] || [ ! -f /usr/lib/x86_64-linux-gnu/cmake/Qt6/Qt6Config.cmake ]; then
    echo "build-qt-windows: the host Qt tools are missing (qt6-base-dev)" >&2
    exit 1
fi

mkdir -p "$cache"
# One build at a time; whoever waited finds the other's result.
exec 9>"$cache/.qt-build.lock"
flock 9
if [ -f "$marker" ]; then
    echo "$prefix"
    exit 0
fi
# With the lock held, a build folder left over is one that was killed.
rm -rf "$cache"/.qt-build.??????
work=$(mktemp -d "$cache/.qt-build.XXXXXX")
cleanup() { rm -rf "$work"; }
trap cleanup EXIT
trap 'exit 1' INT TERM HUP
started=$(date +%s)
stage() { echo "build-qt-windows: [$(($(date +%s) - started)) s] $*" >&2; }
jobs=$(nproc 2>/dev/null || echo 2)

# A sources list and package lists of our own: the system's apt configuration stays as it is.
stage "1/6 fetching Debian's qt6-base source"
mkdir -p "$work/apt/lists/partial" "$work/apt/cache/archives/partial" "$work/apt/parts" "$work/src"
cat >"$work/apt/sources.list" <<'EOF'
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian bookworm main
EOF
aptopts="-o Dir::Etc::SourceList=$work/apt/sources.list -o Dir::Etc::SourceParts=$work/apt/parts
 -o Dir::State::Lists=$work/apt/lists -o Dir::Cache=$work/apt/cache -o Debug::NoLocking=1"
# shellcheck disable=SC2086
apt-get $aptopts -q update >"$work/apt.log" 2>&1 || { cat "$work/apt.log" >&2; exit 1; }
# shellcheck disable=SC2086
(cd "$work/src" && apt-get $aptopts -q --download-only source "qt6-base" >>"$work/apt.log" 2>&1) ||
    { cat "$work/apt.log" >&2; exit 1; }
dsc=$(ls "$work/src"/qt6-base_*.dsc)
case "$dsc" in
*"_$qtversion"+*) ;;
*)
    echo "build-qt-windows: expected Qt $qtversion, the archive has $(basename "$dsc")" >&2
    exit 1
    ;;
esac

# apt checked the files against the archive's signed index; dpkg-source checks them against
# the .dsc, unpacks, and applies Debian's patch series in order.
stage "2/6 unpacking and applying Debian's patches ($(basename "$dsc"))"
(cd "$work/src" && dpkg-source -x "$dsc" qtbase >"$work/unpack.log" 2>&1) ||
    { cat "$work/unpack.log" >&2; exit 1; }
grep -i "applying" "$work/unpack.log" | sed 's/^/    /' >&2 || true

cat >"$work/toolchain.cmake" <<'EOF'
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_AR x86_64-w64-mingw32-gcc-ar-posix)
set(CMAKE_RANLIB x86_64-w64-mingw32-gcc-ranlib-posix)
set(CMAKE_STRIP x86_64-w64-mingw32-strip)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
EOF

# Core, Gui, Widgets and the windows platform plugin (with its UI Automation support, which
# is how screen readers see the windows). Everything bundled, nothing else.
stage "3/6 configuring"
cmake -S "$work/src/qtbase" -B "$work/build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$work/toolchain.cmake" \
    -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DCMAKE_BUILD_TYPE=Release \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DQT_BUILD_TESTS=OFF -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_BENCHMARKS=OFF \
    -DFEATURE_gui=ON -DFEATURE_widgets=ON -DFEATURE_accessibility=ON \
    -DFEATURE_sql=OFF -DFEATURE_network=OFF -DINPUT_opengl=no -DFEATURE_opengl=OFF \
    -DFEATURE_vulkan=OFF -DFEATURE_dbus=OFF -DFEATURE_testlib=OFF -DFEATURE_printsupport=OFF \
    -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF -DFEATURE_tabletevent=OFF \
    -DFEATURE_system_zlib=OFF -DFEATURE_zstd=OFF -DFEATURE_system_pcre2=OFF \
    -DFEATURE_system_doubleconversion=OFF -DFEATURE_system_harfbuzz=OFF \
    -DFEATURE_system_freetype=OFF -DFEATURE_freetype=OFF -DFEATURE_system_png=OFF \
    -DFEATURE_jpeg=OFF -DFEATURE_icu=OFF -DFEATURE_glib=OFF -DFEATURE_system_libb2=OFF \
    -DFEATURE_pkg_config=OFF \
    >"$work/configure.log" 2>&1 || { tail -n 60 "$work/configure.log" >&2; exit 1; }
if ! grep -q '^QT_FEATURE_accessibility:INTERNAL=ON' "$work/build/CMakeCache.txt"; then
    echo "build-qt-windows: accessibility is off in this configuration" >&2
    exit 1
fi

stage "4/6 building on $jobs cores (about 6 minutes on 15 cores, half an hour on 2)"
cmake --build "$work/build" -j "$jobs" >"$work/build.log" 2>&1 ||
    { grep -B2 -A20 -m3 'FAILED:' "$work/build.log" >&2 || tail -n 60 "$work/build.log" >&2; exit 1; }

stage "5/6 installing (stripped)"
DESTDIR="$work/root" cmake --install "$work/build" --strip >"$work/install.log" 2>&1 ||
    { tail -n 40 "$work/install.log" >&2; exit 1; }
staged=$work/root$prefix
for need in bin/Qt6Core.dll bin/Qt6Gui.dll bin/Qt6Widgets.dll plugins/platforms/qwindows.dll \
    lib/cmake/Qt6Widgets/Qt6WidgetsConfig.cmake; do
    if [ ! -f "$staged/$need" ]; then
        echo "build-qt-windows: the build has no $need" >&2
        exit 1
    fi
done
# Qt's licence texts travel with its DLLs.
mkdir -p "$staged/licenses"
for f in "$work/src/qtbase"/LICENSE.* "$work/src/qtbase"/LICENSES/*; do
    [ -f "$f" ] && cp "$f" "$staged/licenses/"
done
[ -f "$work/src/qtbase/debian/copyright" ] && cp "$work/src/qtbase/debian/copyright" "$staged/licenses/debian-copyright"
basename "$dsc" .dsc >"$staged/source-package"

stage "6/6 moving into place"
rm -rf "$prefix"
mv "$staged" "$prefix"
date -u +%Y-%m-%dT%H:%M:%SZ >"$marker"
stage "done: $prefix"
echo "$prefix"
