#!/usr/bin/env bash
# Checks that every C and C++ source of the tree is formatted as .clang-format
# says (clang-format 14). Lists the files that are not, and exits non-zero then.
#   tools/check-format.sh            check the whole tree
#   tools/check-format.sh FILE...    check the files named
# Format a file in place with: clang-format -i FILE
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
formatter="$(command -v clang-format-14 || command -v clang-format || true)"
if [ -z "$formatter" ]; then
    echo "check-format: clang-format is not installed (Debian package clang-format)" >&2
    exit 2
fi
if [ "$#" -gt 0 ]; then
    files=("$@")
else
    mapfile -t files < <(git ls-files -- '*.cpp' '*.h' '*.c' '*.hpp' | grep -v '^tests/tools/reverse_include/')
fi
failed=0
for f in "${files[@]}"; do
    if ! "$formatter" --style=file --dry-run -Werror "$f" >/dev/null 2>&1; then
        echo "not formatted: $f"
        failed=1
    fi
done
if [ "$failed" -ne 0 ]; then
    echo "check-format: run clang-format -i on the files above" >&2
fi
exit "$failed"
