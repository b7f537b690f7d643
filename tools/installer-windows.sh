#!/bin/sh
# The Windows installer beside the zip: every file of the folder that package-windows.sh
# zipped, installed for the current user by data/windows-installer.nsi through NSIS.
#   tools/installer-windows.sh BUILD     prints the path of the installer
# Run package-windows.sh first: it lays out the folder this installs.
set -eu
if [ $# -ne 1 ]; then
    echo "usage: installer-windows.sh BUILD" >&2
    exit 2
fi
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$1" && pwd)
if ! command -v makensis >/dev/null 2>&1; then
    echo "installer-windows: makensis is missing (the nsis package)" >&2
    exit 1
fi
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
name=vantorello-$version-windows-x64
stage=$build/package/$name
if [ ! -f "$stage/vantorello.exe" ]; then
    echo "installer-windows: $stage is missing: run tools/package-windows.sh first" >&2
    exit 1
fi
setup=$build/$name-setup.exe
work=$build/installer
rm -rf "$work"
mkdir -p "$work"

# The file lists, one folder at a time, in a fixed order. The uninstaller deletes exactly
# these names, then each folder only if that leaves it empty (deepest first).
files=$work/files.nsh
unfiles=$work/unfiles.nsh
: >"$files"
: >"$unfiles"
# printf, not echo: dash's echo reads backslashes as escapes.
line() { printf '%s\n' "$*"; }
winname() { line "$1" | tr '/' '\\'; }
for dir in $(cd "$stage" && find . -type d | LC_ALL=C sort); do
    case "$dir" in
    *[!A-Za-z0-9._/-]*)
        echo "installer-windows: an unexpected folder name: $dir" >&2
        exit 1
        ;;
    esac
    sub=${dir#.}
    sub=${sub#/}
    target='$INSTDIR'${sub:+\\$(winname "$sub")}
    line "SetOutPath \"$target\"" >>"$files"
    for file in $(cd "$stage/$dir" && find . -maxdepth 1 -type f | sed 's|^\./||' | LC_ALL=C sort); do
        case "$file" in
        *[!A-Za-z0-9._+-]*)
            echo "installer-windows: an unexpected file name: $dir/$file" >&2
            exit 1
            ;;
        esac
        line "File \"$stage/${sub:+$sub/}$file\"" >>"$files"
        line "Delete \"$target\\$file\"" >>"$unfiles"
    done
done
# The uninstaller removes the folders from the deepest up; the top one last of all.
for dir in $(cd "$stage" && find . -mindepth 1 -type d | sed 's|^\./||' | LC_ALL=C sort -r); do
    line "RMDir \"\$INSTDIR\\$(winname "$dir")\"" >>"$unfiles"
done
line 'SetOutPath "$INSTDIR"' >>"$files"

# What the licence page shows: ours, then what Qt's licence asks to be said.
{
    cat "$stage/LICENSE.txt"
    printf '\r\n\r\n'
    cat "$stage/Qt-NOTICE.txt"
} >"$work/licence.txt"
size=$(du -sk "$stage" | cut -f1)

makensis -V2 -NOCD \
    "-DVERSION=$version" "-DOUTFILE=$setup" "-DICON=$root/data/vantorello.ico" \
    "-DLICENCE=$work/licence.txt" "-DFILES=$files" "-DUNFILES=$unfiles" "-DSIZE=$size" \
    "$root/data/windows-installer.nsi" >"$work/makensis.log" 2>&1 ||
    { cat "$work/makensis.log" >&2; exit 1; }
echo "$setup"
