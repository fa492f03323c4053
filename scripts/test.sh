#!/usr/bin/env bash
# Builds the program (configuring first when needed) and runs every test.
#   scripts/test.sh             the normal build in build/
#   scripts/test.sh --sanitize  a separate build in build-sanitize/ with ASan and UBSan
# With TAIYI_WERROR=1 in the environment (as CI runs it) a compiler warning fails the build.
# Further arguments go to ctest (for instance -L unit, -R Lunar).
set -euo pipefail
cd "$(dirname "$0")/.."

build=build
flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
if [ "${1:-}" = "--sanitize" ]; then
  shift
  build=build-sanitize
  flags=(-DCMAKE_BUILD_TYPE=Debug -DTAIYI_SANITIZE=ON)
  export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=1}
  export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
fi

command -v ccache >/dev/null && flags+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
[ -f "$build/CMakeCache.txt" ] || cmake -S . -B "$build" "${flags[@]}"
# The choice is written into the cache each time, so a build keeps the last run's.
cmake -S . -B "$build" -DTAIYI_WERROR="$([ -n "${TAIYI_WERROR:-}" ] && echo ON || echo OFF)" >/dev/null
cmake --build "$build" -j"$(nproc)"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$build" --output-on-failure -j"$(nproc)" "$@"
