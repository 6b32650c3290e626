#!/usr/bin/env bash
# Builds Dyro and its tests with AddressSanitizer and UndefinedBehaviorSanitizer
# in build-sanitize/ (DYRO_SANITIZE_DIR overrides it) and runs every test
# headless there; arguments go to ctest (e.g. -R Modbus). A sanitizer report
# ends the test's process with an error, so the test fails. Not part of
# ./test or CI: a whole build of its own, and the tests run about twice as
# long. Run tools/setup.sh (or ./test) once first for the packages.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${DYRO_SANITIZE_DIR:-$here/build-sanitize}"

if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    "-DCMAKE_CXX_FLAGS=-fsanitize=address,undefined -fno-omit-frame-pointer" \
    "-DCMAKE_EXE_LINKER_FLAGS=-fsanitize=address,undefined"
fi
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$here}"
cmake --build "$build" -j "$(nproc)"

export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
# Leaks are not checked: Qt keeps some allocations for the whole process on
# purpose, and every test program would report them.
export ASAN_OPTIONS="detect_leaks=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:suppressions=$here/tools/ubsan.supp${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
cd "$build"
ctest --output-on-failure -j "$(nproc)" "$@"
