#!/usr/bin/env bash
# Set up, build and calculate a shipped example position.  The example is
# copied to out/ first, so the shipped file stays as it is; the report and
# the results are written beside the copy.
#   tools/run-example.sh [EXAMPLE.kvx]
set -euo pipefail
source "$(dirname "$0")/setup.sh"

build="$LINTRA_ROOT/build"
lintra_setup "$build"
example="${1:-$LINTRA_ROOT/examples/zweifeld.kvx}"
mkdir -p "$LINTRA_ROOT/out"
work="$LINTRA_ROOT/out/$(basename "$example")"
cp "$example" "$work"
"$build/bin/lintra" calc "$work"
echo "position: $work"
echo "report:   ${work%.*}.rtf"
