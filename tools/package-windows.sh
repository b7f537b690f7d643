#!/bin/sh
# Puts the Windows program of a cross build into a zip that runs from any folder: the .exe,
# the DLLs it needs (followed from the imports of every file shipped, so the list never
# goes stale), Qt's platform and style plugins, the examples, a README and the licences.
#   tools/package-windows.sh BUILD QT_PREFIX     prints the path of the zip
set -eu
if [ $# -ne 2 ]; then
    echo "usage: package-windows.sh BUILD QT_PREFIX" >&2
    exit 2
fi
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$1" && pwd)
qt=$2
exe=$build/src/app/vantorello.exe
if [ ! -f "$exe" ]; then
    echo "package-windows: $exe is missing: build the program with Qt for Windows first" >&2
    exit 1
fi
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
name=vantorello-$version-windows-x64
zip=$build/$name.zip
stage=$build/package/$name
rm -rf "$build/package"
mkdir -p "$stage/platforms" "$stage/styles" "$stage/examples" "$stage/licenses"

# Where a DLL we ship may come from: Qt, then the MinGW runtime. A DLL that none of these
# has must be one Windows itself provides; wine's copy of the system DLLs tells which those
# are, so a DLL that is neither stops the packaging instead of going missing on a user.
# Lists are one path a line, so that folders with blanks in their names work.
nl='
'
IFS=$nl
gccdir=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-libgcc-file-name)")
searchdirs="$qt/bin$nl$gccdir$nl/usr/x86_64-w64-mingw32/lib"
systemdirs="/usr/lib/x86_64-linux-gnu/wine/x86_64-windows$nl/usr/lib/wine/x86_64-windows"
lookup() { # lookup DIRS NAME: the file of that name, ignoring case, in the first dir with it
    for dir in $1; do
        [ -d "$dir" ] || continue
        found=$(find "$dir" -maxdepth 1 -iname "$2" | head -n 1)
        if [ -n "$found" ]; then
            echo "$found"
            return 0
        fi
    done
    return 1
}
# API sets name a group of Windows functions; the loader maps them to its own DLLs.
apiset() { case "$1" in api-ms-win-* | ext-ms-win-*) return 0 ;; esac; return 1; }
imports() { x86_64-w64-mingw32-objdump -p "$1" | sed -n 's/^[[:space:]]*DLL Name: //p'; }

cp "$exe" "$stage/"
x86_64-w64-mingw32-strip "$stage/vantorello.exe"
# Plugins are loaded at run time, not imported: a Qt Gui program needs its platform plugin,
# a Widgets one the style that gives the native look.
cp "$qt/plugins/platforms/qwindows.dll" "$stage/platforms/"
if imports "$exe" | grep -qi '^Qt6Widgets.dll$'; then
    cp "$qt/plugins/styles/qwindowsvistastyle.dll" "$stage/styles/"
fi
rmdir "$stage/styles" 2>/dev/null || true

shipped=$(mktemp)
trap 'rm -f "$shipped"' EXIT
queue=$(find "$stage" -iname '*.exe' -o -iname '*.dll')
while [ -n "$queue" ]; do
    next=""
    for file in $queue; do
        for dll in $(imports "$file" | tr -d '\r'); do
            lower=$(echo "$dll" | tr 'A-Z' 'a-z')
            grep -qx "$lower" "$shipped" && continue
            if source=$(lookup "$searchdirs" "$dll"); then
                echo "$lower" >>"$shipped"
                cp "$source" "$stage/$dll"
                x86_64-w64-mingw32-strip --strip-unneeded "$stage/$dll"
                next="$next$nl$stage/$dll"
                echo "  $dll  (needed by $(basename "$file"), from $source)" >&2
                # The licence of each runtime DLL, from the Debian package that holds it.
                package=$(dpkg -S "$source" 2>/dev/null | head -n 1 | cut -d: -f1)
                if [ -n "$package" ] && [ -f "/usr/share/doc/$package/copyright" ]; then
                    cp "/usr/share/doc/$package/copyright" "$stage/licenses/$package.copyright"
                fi
            elif lookup "$systemdirs" "$dll" >/dev/null || apiset "$lower"; then
                echo "$lower" >>"$shipped"
            else
                echo "package-windows: $(basename "$file") needs $dll, which is neither" \
                    "in Qt, nor in the MinGW runtime, nor a Windows DLL" >&2
                exit 1
            fi
        done
    done
    queue=${next#"$nl"}
done

# Plugins beside the program, and no look at the folder Qt was built in.
printf '[Paths]\r\nPrefix = .\r\nPlugins = .\r\n' >"$stage/qt.conf"
for example in "$root"/examples/*.vtl; do
    cp "$example" "$stage/examples/"
done
crlf() { sed 's/$/\r/' "$1" >"$2"; }
crlf "$root/LICENSE" "$stage/LICENSE.txt"
qtsource=$(cat "$qt/source-package")
qtversion=$(echo "$qtsource" | sed 's/^[^_]*_\([0-9.]*\).*/\1/')
fill() {
    sed "s/@VERSION@/$version/g; s/@QTVERSION@/$qtversion/g; s/@QTSOURCE@/$qtsource/g" "$1" |
        sed 's/$/\r/' >"$2"
}
fill "$root/data/windows-readme.txt" "$stage/README.txt"
fill "$root/data/windows-qt-notice.txt" "$stage/Qt-NOTICE.txt"
for f in "$qt"/licenses/*; do
    crlf "$f" "$stage/licenses/Qt-$(basename "$f" .txt).txt"
done

rm -f "$zip"
# Fixed times, so that the same build gives the same zip.
find "$stage" -exec touch -h -d "@$(git -C "$root" log -1 --format=%ct 2>/dev/null || echo 0)" {} +
(cd "$build/package" && TZ=UTC find "$name" -type f | LC_ALL=C sort | TZ=UTC zip -q -X -9 "$zip" -@)
echo "$zip"
