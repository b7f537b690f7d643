#!/bin/sh
# Runs the centring test on two private X servers of different sizes, one after the other.
#   two-screens.sh TESTBINARY
set -u
here=$(cd "$(dirname "$0")" && pwd)
xvfb="$here/../../tools/with-xvfb.sh"
for size in 1280x1024 800x600; do
    echo "screen $size"
    VANTORELLO_SCREEN=$size "$xvfb" -s "$size" "$1" --gtest_filter='HelpWindowCentred.*' || exit 1
done
