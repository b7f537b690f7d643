#!/bin/sh
# Builds the Debian package of a configured build tree into a temporary folder and checks it
# without installing it: the control fields, the file list with owners and modes, what the
# desktop needs from the extracted files, and lintian.
#   check-package.sh BUILD
set -u
if [ $# -ne 1 ] || [ ! -f "$1/CPackConfig.cmake" ]; then
    echo "usage: check-package.sh BUILD (a configured build tree with CPackConfig.cmake)" >&2
    exit 2
fi
for tool in cpack dpkg-deb lintian xmllint update-mime-database man; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "check-package: $tool is missing (make test-deps installs it); skipped" >&2
        exit 77
    fi
done
build=$(cd "$1" && pwd)
work=$(mktemp -d /tmp/vantorello-package.XXXXXX)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

mimetype=application/x-vantorello-actions
maintainer='Vantorello developers <info@vantorello.example>'

if ! cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1; then
    cat "$work/cpack.log" >&2
    echo "FAIL: cpack did not build the package" >&2
    exit 1
fi
set -- "$work"/out/*.deb
if [ $# -ne 1 ] || [ ! -f "$1" ]; then
    echo "FAIL: expected one .deb, found: $*" >&2
    exit 1
fi
deb=$1
echo "package: $(basename "$deb")"

# --- control fields
dpkg-deb --info "$deb" >"$work/info" || fail "dpkg-deb --info failed"
field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = vantorello ] || fail "Package is '$(field Package)'"
[ "$(field Maintainer)" = "$maintainer" ] || fail "Maintainer is '$(field Maintainer)'"
[ "$(field Section)" = utils ] || fail "Section is '$(field Section)'"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] ||
    fail "Architecture is '$(field Architecture)'"
depends=$(field Depends)
for dep in libc6 libqt6core6 libqt6gui6 libqt6widgets6 libx11-6 libxtst6 qt6-qpa-plugins \
    fonts-liberation2; do
    echo "$depends" | tr ',' '\n' | grep -q "^ *$dep\( (.*)\)\? *$" ||
        fail "Depends lacks $dep: $depends"
done
description=$(field Description)
[ "$(echo "$description" | head -n 1)" = "repeat a short list of clicks, typed text and waits" ] ||
    fail "unexpected synopsis: $(echo "$description" | head -n 1)"
[ "$(echo "$description" | wc -l)" -ge 3 ] || fail "no long description"

# --- file list: everything under /usr, owned by root, with the usual modes, nothing else
dpkg-deb --contents "$deb" >"$work/contents" || fail "dpkg-deb --contents failed"
awk '$2 != "root/root" { print "owner " $2 ": " $6 }
     $6 !~ /^\.\/usr\// { print "outside /usr: " $6 }
     $1 ~ /^d/ && $1 != "drwxr-xr-x" { print "directory mode " $1 ": " $6 }' \
    "$work/contents" >"$work/bad"
[ -s "$work/bad" ] && fail "file list: $(cat "$work/bad")"
awk '$1 !~ /^d/ { print $1, $6 }' "$work/contents" | sort >"$work/files"
cat >"$work/expected" <<LIST
-rw-r--r-- ./usr/share/applications/vantorello.desktop
-rw-r--r-- ./usr/share/doc/vantorello/changelog.gz
-rw-r--r-- ./usr/share/doc/vantorello/copyright
-rw-r--r-- ./usr/share/icons/hicolor/scalable/apps/vantorello.svg
-rw-r--r-- ./usr/share/man/man1/vantorello.1.gz
-rw-r--r-- ./usr/share/mime/packages/vantorello.xml
-rwxr-xr-x ./usr/bin/vantorello
LIST
# The example action sets are welcome too, as plain files.
grep -v '^-rw-r--r-- \./usr/share/doc/vantorello/examples/[a-z0-9_-]*\.vtl$' "$work/files" |
    sort >"$work/files-core"
sort "$work/expected" | diff -u - "$work/files-core" >"$work/diff" ||
    fail "file list differs from the expected one:
$(cat "$work/diff")"

# --- the extracted files, as the desktop will read them
root=$work/root
dpkg-deb -x "$deb" "$root" || fail "dpkg-deb -x failed"
desktop=$root/usr/share/applications/vantorello.desktop
entry() { sed -n "s/^$1=//p" "$desktop"; }
[ "$(entry Exec)" = "/usr/bin/vantorello %f" ] || fail "Exec is '$(entry Exec)'"
[ -x "$root$(entry Exec | cut -d' ' -f1)" ] || fail "Exec names no installed program"
[ "$(entry X-KDE-Wayland-Interfaces)" = org_kde_kwin_fake_input ] ||
    fail "the entry does not ask KWin for its fake input"
entry MimeType | tr ';' '\n' | grep -qx "$mimetype" || fail "MimeType lacks $mimetype"
[ -f "$root/usr/share/icons/hicolor/scalable/apps/$(entry Icon).svg" ] ||
    fail "Icon '$(entry Icon)' is not installed"
entry Categories | tr ';' '\n' | grep -qx Utility || fail "Categories lack Utility"
if command -v desktop-file-validate >/dev/null 2>&1; then
    desktop-file-validate "$desktop" || fail "desktop-file-validate"
fi

xml=$root/usr/share/mime/packages/vantorello.xml
xmllint --noout "$xml" || fail "the file type XML is not well-formed"
grep -q '<comment>Vantorello action set</comment>' "$xml" || fail "file type comment missing"
# Build a MIME database from our package alone: *.vtl must map to our type.
XDG_DATA_DIRS=$root/usr/share update-mime-database "$root/usr/share/mime" || fail "update-mime-database"
grep -qx "[0-9]*:$mimetype:\*\.vtl" "$root/usr/share/mime/globs2" ||
    fail "*.vtl is not mapped to $mimetype: $(cat "$root/usr/share/mime/globs2" 2>/dev/null)"

xmllint --noout "$root/usr/share/icons/hicolor/scalable/apps/vantorello.svg" ||
    fail "the icon is not well-formed SVG"
if command -v gdk-pixbuf-thumbnailer >/dev/null 2>&1; then
    gdk-pixbuf-thumbnailer -s 48 "$root/usr/share/icons/hicolor/scalable/apps/vantorello.svg" \
        "$work/icon.png" && [ -s "$work/icon.png" ] || fail "the icon does not render"
fi

man=$root/usr/share/man/man1/vantorello.1.gz
LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$man" >/dev/null 2>"$work/man.err"
[ -s "$work/man.err" ] && fail "man page warnings: $(cat "$work/man.err")"
for option in --autostart --verbose --help --version FILE; do
    MANWIDTH=200 man -l "$man" 2>/dev/null | grep -q -- "$option" || fail "man page lacks $option"
done
version=$(gzip -dc "$root/usr/share/doc/vantorello/changelog.gz" | sed -n '1s/^vantorello (\([^)]*\)).*/\1/p')
[ "$version" = "$(field Version)" ] ||
    fail "changelog version '$version' differs from package version '$(field Version)'"

# --- lintian: errors and warnings fail the check. No warning is accepted today. The
# informational notes seen on Debian 12 are accepted: hardening-no-bindnow and
# hardening-no-fortify-functions (the program runs with the user's rights, reads only the
# files the user picks and no network input; the build takes the project's flags),
# binary-has-unneeded-section (.comment left by strip) and spelling-error-in-binary for
# "choise", which is the help window's own text.
lintian --fail-on error,warning --tag-display-limit 0 -I "$deb" >"$work/lintian" 2>&1
lintianstatus=$?
grep -v '^running with root privileges' "$work/lintian" | sed 's/^/lintian: /'
[ $lintianstatus -eq 0 ] || fail "lintian reports errors or warnings (status $lintianstatus)"

if [ $failures -ne 0 ]; then
    echo "check-package: $failures failure(s)" >&2
    exit 1
fi
echo "check-package: all passed"
