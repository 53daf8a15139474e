#!/usr/bin/env bash
# Set up, build and run every test.  --sanitize: in a separate build folder
# under AddressSanitizer and UndefinedBehaviorSanitizer (line tables only as
# debug information: enough for the sanitizers' stack traces, a third less
# compile time; each test program run as two processes that share its cases,
# not one process a case: a sanitizer process start costs more than most
# cases).  --release: in a separate build folder as an optimised
# Release build.  --release-programs: the libraries and programs alone as an
# optimised Release build, each shipped example calculated by it (what CI
# builds in Release; the tests run in the sanitizer build).
set -euo pipefail
source "$(dirname "$0")/setup.sh"

build="$LINTRA_ROOT/build"
args=()
if [ "${1:-}" = "--sanitize" ]; then
    build="$LINTRA_ROOT/build-asan"
    args=(-DLINTRA_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug -DLINTRA_BENCHMARKS=OFF
          -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DCMAKE_C_FLAGS_DEBUG=-g1 -DLINTRA_TEST_SHARDS=2)
elif [ "${1:-}" = "--release" ]; then
    build="$LINTRA_ROOT/build-release"
    args=(-DCMAKE_BUILD_TYPE=Release)
elif [ "${1:-}" = "--release-programs" ]; then
    build="$LINTRA_ROOT/build-release-programs"
    lintra_setup "$build" -DCMAKE_BUILD_TYPE=Release -DLINTRA_TESTS=OFF
    lintra_calculate_examples "$build"
    exit 0
elif [ -n "${1:-}" ]; then
    echo "usage: tools/run-tests.sh [--sanitize | --release | --release-programs]" >&2
    exit 2
fi
lintra_setup "$build" "${args[@]}"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir "$build" --output-on-failure --timeout 900 -j "${LINTRA_JOBS:-$(nproc)}"
