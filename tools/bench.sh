#!/bin/sh
# Every benchmark, each on a private X server of its own, each printing its figures beside
# their targets; exits non-zero when a target is missed.
#   tools/bench.sh [BUILD]
set -u
build=$(cd "${1:-build}" && pwd) || exit 2
here=$(cd "$(dirname "$0")" && pwd)
endtoend="$build/bench/vantorello_endtoend"
micro="$build/bench/vantorello_microbench"
for exe in "$endtoend" "$micro"; do
    if [ ! -x "$exe" ]; then
        echo "bench: $exe is missing; the benchmarks need Google Benchmark (libbenchmark-dev)" \
            "and -DVANTORELLO_BENCH=ON" >&2
        exit 2
    fi
done

echo "Machine: $(nproc) processors, $(lscpu | sed -n 's/^Model name: *//p' | head -n 1)"
status=0
run() {
    echo
    echo "== $1"
    shift
    "$here/with-xvfb.sh" "$@" || status=1
}
run "Tick accuracy, interval 0" "$endtoend" ticks 0
run "Tick accuracy, interval 2" "$endtoend" ticks 2
run "Typing" "$endtoend" typing
run "A receiver that stops reading during a text" "$endtoend" stall
run "Latency from the tick's start to the press" "$endtoend" latency
run "Resources of the program" "$endtoend" resources
pace="$build/bench/vantorello_pacebench"
if [ -x "$pace" ]; then
    run "100 clicks 10 ms apart, beside xdotool click --repeat 100 --delay 10" "$pace" peers
    run "Ten minutes at a 10 ms step" "$pace" long 600
fi
run "Run tick and action files (for regressions; no targets)" "$micro" --benchmark_min_time=0.2

# The same run on Wayland: the compositor's virtual pointer and keyboard, a private headless
# sway, a native window of the benchmark's own; held to the X11 targets.
wayland="$build/bench/vantorello_waylandbench"
runsway() {
    echo
    echo "== $1"
    shift
    "$here/with-sway.sh" "$@" || status=1
}
if [ -x "$wayland" ]; then
    runsway "Wayland: tick accuracy, interval 0" "$wayland" ticks
    runsway "Wayland: typing" "$wayland" typing
    runsway "Wayland: F6 through sway" "$wayland" hotkey
else
    echo
    echo "== Wayland: skipped, $wayland was not built (libwayland-dev is missing)"
fi

# The same on GNOME and KDE Plasma: private headless sessions, the desktop portal (GNOME,
# and KDE where KWin lends no fake input) and KWin's fake input; held to the same targets.
desktops="$build/bench/vantorello_desktopsbench"
rundesktop() {
    echo
    echo "== $1"
    shift
    "$@" || status=1
}
if [ -x "$desktops" ]; then
    for mode in ticks typing; do
        rundesktop "GNOME, desktop portal: $mode" "$here/with-gnome.sh" "$desktops" "$mode"
        rundesktop "KDE Plasma, KWin's fake input: $mode" \
            env KWIN_WAYLAND_NO_PERMISSION_CHECKS=1 "$here/with-kde.sh" "$desktops" "$mode"
        rundesktop "KDE Plasma, desktop portal: $mode" "$here/with-kde.sh" "$desktops" "$mode"
    done
else
    echo
    echo "== GNOME and KDE Plasma: skipped, $desktops was not built"
fi

# The Windows program under wine, beside the Linux figures above; not held to them.
echo
echo "== Tick accuracy under wine (the Windows program; wine is not Windows)"
if command -v x86_64-w64-mingw32-g++-posix >/dev/null 2>&1 && command -v wine >/dev/null 2>&1; then
    win32=$(dirname "$build")/build-win32
    if qt=$("$here/build-windows.sh" "$win32" 2>/dev/null) &&
        "$here/package-windows.sh" "$win32" "$qt" >/dev/null 2>&1; then
        version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$win32/CMakeCache.txt")
        "$here/with-xvfb.sh" "$here/wine-test.sh" --shell sh "$here/../bench/wine-ticks.sh" \
            "$win32/package/vantorello-$version-windows-x64/vantorello.exe" \
            "$win32/tests/windows/windows_targets.exe" 30 || echo "  the wine run failed"
    else
        echo "  the Windows build failed; see tools/build-windows.sh $win32"
    fi
else
    echo "  skipped: the MinGW-w64 compiler or wine is missing"
fi
echo
if [ $status -eq 0 ]; then
    echo "bench: every target met"
else
    echo "bench: a target was missed or a benchmark failed (see above)"
fi
exit $status
