#!/bin/sh
# The Windows tests: a cross build of the whole program with MinGW-w64 and the cached Qt
# for Windows (build-win32; Qt is built first when missing), its zip, and the tests run
# under wine on the current X display, which must be a private one (tools/with-xvfb.sh).
# Skipped, with success, where the cross compiler or wine is missing.
#   tools/with-xvfb.sh tools/test-windows.sh
set -u
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
build=${VANTORELLO_WIN32_BUILD:-$root/build-win32}

for tool in x86_64-w64-mingw32-g++-posix wine wineserver; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "Windows tests skipped: $tool is not installed."
        exit 0
    fi
done
if [ -z "${DISPLAY:-}" ]; then
    echo "test-windows: no X display; run it as tools/with-xvfb.sh tools/test-windows.sh" >&2
    exit 2
fi

qt=$("$here/build-windows.sh" "$build") || exit 1
"$here/package-windows.sh" "$build" "$qt" >/dev/null || exit 1
"$here/installer-windows.sh" "$build" >/dev/null || exit 1

# One prefix for the whole run: creating it costs seconds, every later start reuses it.
tmp=$(mktemp -d /tmp/vantorello-wine.XXXXXX)
export VANTORELLO_WINEPREFIX="$tmp/prefix"
finish() {
    WINEPREFIX="$VANTORELLO_WINEPREFIX" wineserver -k 2>/dev/null
    rm -rf "$tmp"
}
trap finish EXIT
trap 'exit 1' INT TERM

"$here/wine-test.sh" --prepare || exit 1
# One after the other: they share the display, the pointer and the wine server.
ctest --test-dir "$build" --output-on-failure
