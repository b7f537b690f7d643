#!/bin/sh
# Every benchmark, each on a private X server of its own, each printing its figures beside
# their targets; exits non-zero when a target is missed.
#   tools/bench.sh [BUILD]
set -u
build=${1:-build}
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
run "Latency from the tick's start to the press" "$endtoend" latency
run "Resources of the program" "$endtoend" resources
run "Run tick and action files (for regressions; no targets)" "$micro" --benchmark_min_time=0.2
echo
if [ $status -eq 0 ]; then
    echo "bench: every target met"
else
    echo "bench: a target was missed or a benchmark failed (see above)"
fi
exit $status
