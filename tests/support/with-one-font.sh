#!/bin/sh
# Runs a test program with the fonts of one directory and nothing else, through a fontconfig
# file and cache of its own, and tells the program which face it must get.
#   with-one-font.sh FONT-DIR FACE program [args...]
set -u
if [ $# -lt 3 ]; then
    echo "usage: with-one-font.sh FONT-DIR FACE program [args...]" >&2
    exit 2
fi
dir=$1 face=$2
shift 2
if [ ! -d "$dir" ]; then
    echo "with-one-font: $dir is missing (make test-deps installs the fonts)" >&2
    exit 1
fi
work=$(mktemp -d /tmp/vantorello-font.XXXXXX)
trap 'rm -rf "$work"' EXIT
trap 'exit 1' INT TERM
# The system's rendering and naming rules (sans-serif and the like), and only this
# directory's faces: the user's and the local font folders stay out.
{
    echo '<?xml version="1.0"?>'
    echo '<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">'
    echo '<fontconfig>'
    echo "  <dir>$dir</dir>"
    echo "  <cachedir>$work/cache</cachedir>"
    for rule in /etc/fonts/conf.d/*.conf; do
        case $(basename "$rule") in
        50-user.conf | 51-local.conf) ;;
        *) echo "  <include ignore_missing=\"yes\">$rule</include>" ;;
        esac
    done
    echo '</fontconfig>'
} >"$work/fonts.conf"
FONTCONFIG_FILE="$work/fonts.conf" VANTORELLO_TEST_FACE="$face" "$@" >"$work/out" 2>&1
status=$?
cat "$work/out"
# A filter that selects nothing passes without a test run: that is a failure here.
if grep -q '^\[  PASSED  \] 0 tests' "$work/out"; then
    echo "with-one-font: no test ran" >&2
    status=1
fi
exit $status
