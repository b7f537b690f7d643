#!/bin/sh
# Cross-builds the whole Windows program (and its tests) into BUILD with MinGW-w64 and the
# cached Qt for Windows, which is built first when it is missing. Prints Qt's folder last.
#   tools/build-windows.sh [BUILD]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
build=${1:-$root/build-win32}
qt=$("$here/build-qt-windows.sh" | tail -n 1)
cmake -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" \
    -DVANTORELLO_WINDOWS_QT="$qt" -DCMAKE_BUILD_TYPE=Release >"$build.configure.log" 2>&1 ||
    { cat "$build.configure.log" >&2; exit 1; }
rm -f "$build.configure.log"
cmake --build "$build" -j "$(nproc 2>/dev/null || echo 2)" >&2
echo "$qt"
