#!/bin/sh
# Fails when a tracked C++ file is not as clang-format 14 with the project's .clang-format
# writes it; names each such file. Skipped (77) without git or clang-format 14.
#   tools/check-format.sh [SOURCE-FOLDER]
set -u
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
format=$(command -v clang-format-14 || true)
if [ -z "$format" ] || ! command -v git >/dev/null 2>&1 || ! git -C "$root" rev-parse 2>/dev/null; then
    echo "format check skipped: clang-format-14 or git is missing, or $root is no git tree"
    exit 77
fi
cd "$root" || exit 2
status=0
for f in $(git ls-files '*.cpp' '*.h'); do
    [ -f "$f" ] || continue
    if ! "$format" --style=file --dry-run -Werror "$f" >/dev/null 2>&1; then
        echo "not clang-format clean: $f (clang-format-14 -i $f)"
        status=1
    fi
done
exit $status
