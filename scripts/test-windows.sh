#!/usr/bin/env bash
# Cross-builds the core, mazegen, the Win32 window mazemaker.exe and their
# tests for 32-bit Windows with mingw-w64 and runs the tests under Wine; the
# window's tests run on displays of their own (Xvfb with openbox).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/scripts/setup.sh" windows

dir="$top/build/windows"
# Wine maps Windows file names to the system's through the locale: UTF-8 keeps
# every name representable, as on Windows itself.
export WINEPREFIX="$dir/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" LC_ALL=C.UTF-8
bash "$top/scripts/build.sh" "$dir" -DCMAKE_TOOLCHAIN_FILE="$top/cmake/mingw-w64-i686.cmake" \
  -DMAZE_UI=auto -DMAZE_BUILD_BENCHMARKS=OFF -DMAZE_WARNINGS_AS_ERRORS=ON
# Make the Wine prefix before the tests run in parallel, so that they don't race to create it.
wineboot --init >/dev/null 2>&1 || true
wineserver -w
# The window tests copy a prefix for a display of their own; they copy this
# snapshot, which no test writes into, rather than the live prefix.
rm -rf "$dir/wineprefix-display"
cp -a "$WINEPREFIX" "$dir/wineprefix-display"
ctest --test-dir "$dir" --output-on-failure -j "$(nproc)"

# Both systems make the same bytes from the same seed.
linux="$top/build/release/cli/mazegen"
if [ -x "$linux" ]; then
  scratch=$(mktemp -d)
  trap 'rm -rf "$scratch"' EXIT
  mkdir "$scratch/linux" "$scratch/windows"
  "$linux" --width 37 --height 23 --count 2 --color 2a7f3c --seed 2024 --output "$scratch/linux" >/dev/null
  wine "$dir/cli/mazegen.exe" --width 37 --height 23 --count 2 --color 2a7f3c --seed 2024 \
    --output "$scratch/windows" >/dev/null
  for f in "$scratch"/linux/*.wmf; do
    w=$(ls "$scratch"/windows/*"${f##*_}")
    cmp "$f" "$w"
  done
  echo "Windows and Linux builds wrote identical files."
fi
wineserver -k 2>/dev/null || true
