#!/bin/sh
# The real program for a long run under valgrind's memcheck on a private X server: a left
# click and a 50-character text at interval 0, into a receiving window that checks every
# text. A leak summary every ten minutes shows whether anything grows with time; the full
# report comes when the program ends. Not part of make test: it takes an hour by default.
#   bench/endurance-valgrind.sh [BUILD] [MINUTES] [OUT-FOLDER]
set -u
build=${1:-build}
minutes=${2:-60}
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
out=$(realpath -m "${3:-$build/endurance}")
program="$build/src/app/vantorello"
endtoend="$build/bench/vantorello_endtoend"
for exe in "$program" "$endtoend"; do
    [ -x "$exe" ] || { echo "endurance: $exe is missing; build first" >&2; exit 2; }
done
command -v valgrind >/dev/null 2>&1 || { echo "endurance: valgrind is not installed" >&2; exit 2; }
mkdir -p "$out"
"$endtoend" writeset endurance "$out/endurance.vtl" || exit 1

exec "$root/tools/with-xvfb.sh" sh -c '
    out=$1 program=$2 endtoend=$3 minutes=$4
    seconds=$((minutes * 60))
    "$endtoend" receive $((seconds + 120)) >"$out/received.txt" 2>&1 &
    receiver=$!
    sleep 1
    valgrind --tool=memcheck --leak-check=full --show-leak-kinds=definite,indirect,possible \
        --child-silent-after-fork=yes \
        --num-callers=40 --vgdb=yes --log-file="$out/memcheck.log" \
        "$program" --autostart "$out/endurance.vtl" >"$out/program.txt" 2>&1 &
    app=$!
    : >"$out/summaries.txt"
    elapsed=0
    while [ $elapsed -lt $seconds ]; do
        step=600
        [ $((seconds - elapsed)) -lt $step ] && step=$((seconds - elapsed))
        sleep $step
        elapsed=$((elapsed + step))
        {
            echo "== after $((elapsed / 60)) minutes: resident $(sed -n "s/^VmRSS: *//p" /proc/$app/status)"
            vgdb --pid=$app leak_check summary 2>&1 | grep -E "lost|reachable|suppressed"
        } >>"$out/summaries.txt"
    done
    kill -TERM $app
    wait $app
    sleep 2
    kill $receiver 2>/dev/null
    wait $receiver
' sh "$out" "$program" "$endtoend" "$minutes"
