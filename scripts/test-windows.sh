#!/usr/bin/env bash
# Cross-builds the core, mazegen and the core's tests for 32-bit Windows with
# mingw-w64 and runs the tests under Wine.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/scripts/setup.sh" windows

dir="$top/build/windows"
export WINEPREFIX="$dir/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
bash "$top/scripts/build.sh" "$dir" -DCMAKE_TOOLCHAIN_FILE="$top/cmake/mingw-w64-i686.cmake" \
  -DMAZE_BUILD_UI=OFF -DMAZE_BUILD_BENCHMARKS=OFF -DMAZE_WARNINGS_AS_ERRORS=ON
ctest --test-dir "$dir" --output-on-failure -j "$(nproc)"
wineserver -k 2>/dev/null || true
