#!/bin/sh
# The window-on-screen test on private X servers of the sizes and scales people have, each
# with a 40-pixel panel along its bottom edge that the window must leave free:
# 1366x768 at 120 dpi, 1280x1024 at 144 dpi, 1280x1024 with the toolkit's scale factor 2,
# and 1280x1024 at 96 dpi, where the window keeps its designed place.
#   onscreen.sh CLI_TESTS
set -u
here=$(cd "$(dirname "$0")" && pwd)
xvfb="$here/../../tools/with-xvfb.sh"
status=0
for screen in 1366x768:120:1 1280x1024:144:1 1280x1024:96:2 1280x1024:96:1; do
    size=${screen%%:*}
    rest=${screen#*:}
    dpi=${rest%%:*}
    factor=${rest#*:}
    width=${size%x*}
    height=${size#*x}
    echo "screen $size at $dpi dpi, scale factor $factor"
    VANTORELLO_SCREEN=$size DPI=$dpi FACTOR=$factor AREA="0, 0, $width, $((height - 40))" \
        "$xvfb" -s "$size" sh -c '
            echo "Xft.dpi: $DPI" | xrdb -merge &&
            xprop -root -f _NET_WORKAREA 32c -set _NET_WORKAREA "$AREA" &&
            QT_SCALE_FACTOR=$FACTOR exec "$0" --gtest_filter="WindowOnScreen.*"' "$1" ||
        status=1
done
exit $status
