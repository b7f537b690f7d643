#!/bin/sh
# The naming check: clang-tidy's readability-identifier-naming, configured in .clang-tidy,
# over every source file of the build's compile_commands.json that is ours. Prints each
# name that breaks the convention and fails when there is one.
#   tools/check-names.sh BUILD          the whole build
#   tools/check-names.sh --file F.cpp   one file, compiled as C++20 on its own
set -u
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
tidy=$(command -v clang-tidy-14 || command -v clang-tidy) || {
    echo "check-names: clang-tidy is missing (make test-deps installs clang-tidy-14)" >&2
    exit 2
}
out=$(mktemp)
trap 'rm -f "$out"' EXIT INT TERM
if [ "${1:-}" = "--file" ]; then
    "$tidy" --quiet --config-file="$root/.clang-tidy" "$2" -- -std=c++20 >"$out" 2>&1
else
    build=${1:-build}
    [ -f "$build/compile_commands.json" ] || {
        echo "check-names: $build/compile_commands.json is missing; build first" >&2
        exit 2
    }
    runner=$(command -v run-clang-tidy-14 || command -v run-clang-tidy) || {
        echo "check-names: run-clang-tidy is missing (clang-tidy-14)" >&2
        exit 2
    }
    # Only the names: the compiler's own warnings are the build's business. At a lower
    # priority, so that the timing tests of a run beside it keep their processor.
    nice -n 10 "$runner" -clang-tidy-binary "$tidy" -p "$build" -quiet -j "$(nproc 2>/dev/null || echo 2)" \
        -extra-arg=-Wno-everything "$root/(src|tests|bench|fuzz|examples)/" >"$out" 2>&1
fi
bad=$(sed 's/\x1b\[[0-9;]*m//g' "$out" | grep 'readability-identifier-naming' | sort -u)
if [ -n "$bad" ]; then
    echo "$bad"
    echo "check-names: $(echo "$bad" | wc -l) name(s) break the convention in .clang-tidy" >&2
    exit 1
fi
echo "check-names: every name follows the convention"
