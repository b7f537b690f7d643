#!/bin/sh
# Runs one Windows program (a test) under wine on the current X display.
#   wine-test.sh program.exe [args...]
#   wine-test.sh --prepare        only create the prefix
#   wine-test.sh --shell command [args...]
#                                 a test that drives several Windows programs itself, with
#                                 the same prefix, keymap and environment
# The wine prefix is $VANTORELLO_WINEPREFIX when test-windows.sh shares one across a run;
# otherwise a temporary one of this call's own, removed afterwards with its wine server.
set -u
if [ $# -lt 1 ]; then
    echo "usage: wine-test.sh program.exe [args...] | --prepare" >&2
    exit 2
fi
if [ -z "${DISPLAY:-}" ]; then
    echo "wine-test: no X display; run it through tools/with-xvfb.sh" >&2
    exit 2
fi
export WINEDEBUG=-all
# Wine takes the code pages and the keyboard layout's name from the locale; the tests are
# about a US Windows (code pages 1252 and 437) whatever the caller's locale is.
export LC_ALL=C.UTF-8 LANG=C.UTF-8
# No Mono or Gecko installer dialogs on a new prefix.
export WINEDLLOVERRIDES="mscoree,mshtml="
own=""
if [ -n "${VANTORELLO_WINEPREFIX:-}" ]; then
    export WINEPREFIX="$VANTORELLO_WINEPREFIX"
else
    own=$(mktemp -d /tmp/vantorello-wine.XXXXXX)
    export WINEPREFIX="$own/prefix"
fi
keymap=$(mktemp /tmp/vantorello-keymap.XXXXXX)
cleanup() {
    [ -s "$keymap" ] && xmodmap "$keymap" 2>/dev/null
    rm -f "$keymap"
    if [ -n "$own" ]; then
        wineserver -k 2>/dev/null
        rm -rf "$own"
    fi
}
trap cleanup EXIT
trap 'exit 1' INT TERM

# Wine builds Windows' key tables from the X keyboard. The server's default board has 105
# keys plus media keys: an extra less-than key and keypad parentheses that a US PC keyboard
# lacks, which wine would name as the keys for '<', '(' and ')'. Take them away while the
# program runs, so the board is the one a US Windows describes; the keymap is put back after.
if command -v xmodmap >/dev/null 2>&1 && xmodmap -pke >"$keymap"; then
    xmodmap -e 'keycode 94 =' -e 'keycode 187 =' -e 'keycode 188 ='
else
    : >"$keymap"
    echo "wine-test: xmodmap is missing; wine sees the 105-key board" >&2
fi

# A new prefix: create it, and let wine place its windows itself. The private server has no
# window manager, and waiting for one to let go of a closed window costs two seconds each.
if [ ! -f "$WINEPREFIX/system.reg" ]; then
    wine wineboot --init >/dev/null 2>&1
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
    wineserver -w
fi
[ "$1" = "--prepare" ] && exit 0
if [ "$1" = "--shell" ]; then
    shift
    "$@"
    exit $?
fi

wine "$@"
