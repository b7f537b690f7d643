#!/bin/sh
# Builds every fuzz target (fuzz/NAME_fuzz.cpp) with clang 14 and libFuzzer, AddressSanitizer
# and UndefinedBehaviorSanitizer, then runs each for a set time on its seeds.
#   fuzz/run.sh [seconds per target] [build folder]
# Seeds stay in fuzz/corpus/NAME/; what the fuzzer adds goes to the build folder, and inputs
# that crash land in BUILD/findings/NAME/ (copy one into fuzz/corpus/NAME/ once it is fixed,
# so that every test run replays it).
set -eu
seconds=${1:-300}
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
build=${2:-$root/build-fuzz}
cxx=${FUZZ_CXX:-clang++-14}
if ! command -v "$cxx" >/dev/null 2>&1; then
    echo "fuzz: $cxx is not installed (Debian: clang-14 libclang-rt-14-dev)" >&2
    exit 2
fi

mkdir -p "$build"
# The libraries the readers rest on: plain C++ without Qt or a desktop.
sources=$(ls "$root"/src/core/*.cpp "$root"/src/actionfile/*.cpp \
    "$root"/src/nativefiles/nativefiles.cpp "$root"/src/nativefiles/nativefiles_posix.cpp)
status=0
for target in "$here"/*_fuzz.cpp; do
    name=$(basename "$target" _fuzz.cpp)
    exe="$build/${name}_fuzz"
    echo "fuzz: building $name"
    # shellcheck disable=SC2086
    "$cxx" -std=c++20 -g -O1 -fno-omit-frame-pointer -fsanitize=fuzzer,address,undefined \
        -fno-sanitize-recover=undefined -I"$root/src" "$target" $sources -o "$exe"
    mkdir -p "$build/corpus/$name" "$build/findings/$name"
    dict=""
    [ -f "$here/$name.dict" ] && dict="-dict=$here/$name.dict"
    echo "fuzz: running $name for $seconds s"
    # shellcheck disable=SC2086
    "$exe" -max_total_time="$seconds" -print_final_stats=1 $dict \
        -artifact_prefix="$build/findings/$name/" \
        "$build/corpus/$name" "$here/corpus/$name" || status=1
done
exit $status
