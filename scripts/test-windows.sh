#!/usr/bin/env bash
# Cross-builds the core, mazegen, the Win32 window mazemaker.exe and their
# tests for 32-bit Windows with mingw-w64 and runs the tests under Wine; the
# window's tests run on displays of their own (Xvfb with openbox).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/scripts/setup.sh" windows

dir="$top/build/windows"
# cairo, pixman and libpng for Windows, built once for each set of versions.
libs=$(bash "$top/scripts/windows-libs.sh" "$top/build/windows-libs" | tail -n 1)
# A tree configured with other libraries starts afresh: pkg-config's
# findings are kept in the cache.
if [ -f "$dir/CMakeCache.txt" ] && ! grep -qxF "MAZE_WINDOWS_LIBS:PATH=$libs" "$dir/CMakeCache.txt"; then
  rm -f "$dir/CMakeCache.txt"
fi
# The build machine's own build, whose programs read mazegen.exe's files
# and whose mazegen tells what mazegen.exe must say.
host="$top/build/release"
bash "$top/scripts/setup.sh"
bash "$top/scripts/build.sh" "$host" -DMAZE_WARNINGS_AS_ERRORS=ON

# Wine maps Windows file names to the system's through the locale: UTF-8 keeps
# every name representable, as on Windows itself.
export WINEPREFIX="$dir/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" LC_ALL=C.UTF-8
bash "$top/scripts/build.sh" "$dir" -DCMAKE_TOOLCHAIN_FILE="$top/cmake/mingw-w64-i686.cmake" \
  -DMAZE_UI=auto -DMAZE_BUILD_BENCHMARKS=OFF -DMAZE_WARNINGS_AS_ERRORS=ON \
  -DMAZE_WINDOWS_LIBS:PATH="$libs" -DMAZE_HOST_BUILD:PATH="$host"
# Make the Wine prefix before the tests run in parallel, so that they don't race to create it.
wineboot --init >/dev/null 2>&1 || true
wineserver -w
# Japanese text in the boxes and windows, and a Japanese font for the captions.
bash "$top/tests/support/wine_japanese_font.sh"
# The window tests copy a prefix for a display of their own; they copy this
# snapshot, which no test writes into, rather than the live prefix.
rm -rf "$dir/wineprefix-display"
cp -a "$WINEPREFIX" "$dir/wineprefix-display"
ctest --test-dir "$dir" --output-on-failure -j "$(nproc)"

wineserver -k 2>/dev/null || true
