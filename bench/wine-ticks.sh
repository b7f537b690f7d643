# The run's period and drift under wine: one active Left Click at interval 0, so a press
# every tick, on a Win32 window of our own that notes each press's time as it arrives.
#   wine-test.sh --shell sh wine-ticks.sh PROGRAM.exe TARGETS.exe [TICKS]
# Wine is not Windows: its timers and message delivery are its own, so these figures say how
# the program keeps time under wine, not on Windows.
. "$(dirname "$0")/../tests/windows/common.sh"
ticks=${3:-30}

starttargets
vtl "$work/ticks.vtl" <<EOF2
1 1 Left_Click $((padx + 50)) $((pady + 50)) 0
EOF2
startprogram --autostart "$(winpath "$work/ticks.vtl")"
presses=$((ticks + 1))
waitfor $((ticks + 60)) "$presses presses" atleast "$presses" "$work/events.txt" " WM_LBUTTONDOWN " ||
    exit 1
stopprogram
grep " WM_LBUTTONDOWN " "$work/events.txt" | head -n "$presses" | awk -v ticks="$ticks" '
    { t[NR] = $1 }
    END {
        worst = 0
        for (i = 2; i <= NR; i++) {
            off = t[i] - t[i - 1] - 1000
            if (off < 0) off = -off
            if (off > worst) worst = off
        }
        mean = (t[NR] - t[1]) / (NR - 1)
        drift = t[NR] - t[1] - 1000 * (NR - 1)
        printf "  under wine, interval 0, %d ticks: mean period       %8.2f ms   (Linux target 1000 ± 1 ms)\n", ticks, mean
        printf "  under wine, interval 0, %d ticks: worst period off by %6.0f ms   (Linux target <= 5 ms)\n", ticks, worst
        printf "  under wine, interval 0, %d ticks: drift after the last %5.0f ms   (Linux target < 5 ms)\n", ticks, drift
    }'
