#!/usr/bin/env bash
# Set up, build and run every test.  --sanitize: in a separate build folder
# under AddressSanitizer and UndefinedBehaviorSanitizer.  --release: in a
# separate build folder as an optimised Release build.
set -euo pipefail
source "$(dirname "$0")/setup.sh"

build="$LINTRA_ROOT/build"
args=()
if [ "${1:-}" = "--sanitize" ]; then
    build="$LINTRA_ROOT/build-asan"
    args=(-DLINTRA_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug -DLINTRA_BENCHMARKS=OFF)
elif [ "${1:-}" = "--release" ]; then
    build="$LINTRA_ROOT/build-release"
    args=(-DCMAKE_BUILD_TYPE=Release)
elif [ -n "${1:-}" ]; then
    echo "usage: tools/run-tests.sh [--sanitize | --release]" >&2
    exit 2
fi
lintra_setup "$build" "${args[@]}"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
