#!/usr/bin/env bash
# Builds the release from this tree into dist/: the Windows zip, the Linux
# tarball and their SHA256SUMS. The archives are reproducible: the same
# commit gives the same bytes, whatever the build folder.
# Usage: scripts/release.sh [--build DIR] [--dist DIR]   (defaults build/dist, dist)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$top/build/dist
dist=$top/dist
while [ $# -gt 0 ]; do
  case $1 in
    --build) build=$2; shift 2 ;;
    --dist) dist=$2; shift 2 ;;
    *) echo "usage: $0 [--build DIR] [--dist DIR]" >&2; exit 2 ;;
  esac
done
bash "$top/scripts/setup.sh"
bash "$top/scripts/setup.sh" windows
mkdir -p "$build" "$dist"
build=$(cd "$build" && pwd)

# Every timestamp in the archives is the commit's.
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  SOURCE_DATE_EPOCH=$(git -C "$top" log -1 --format=%ct 2>/dev/null) ||
    { echo "not a git checkout: set SOURCE_DATE_EPOCH to the sources' time" >&2; exit 1; }
fi
export SOURCE_DATE_EPOCH
# No build paths inside: the sources and the build folder under fixed names
# (the later map wins where both match), and no symbols.
prefix_map="-ffile-prefix-map=$top=/src -ffile-prefix-map=$build=/build"
common=(-DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DMAZE_BUILD_BENCHMARKS=OFF -DMAZE_WARNINGS_AS_ERRORS=ON
        "-DCMAKE_CXX_FLAGS=$prefix_map")

bash "$top/scripts/build.sh" "$build/linux" "${common[@]}" -DCMAKE_EXE_LINKER_FLAGS_RELEASE=-s
# The Windows window where this tree has it. A PE file carries its link time
# unless told not to.
windows_ui=none
[ -f "$top/ui/win32/CMakeLists.txt" ] && windows_ui=win32
# cairo and its libraries for Windows, shared with the test stage's builds.
windows_libs=$(bash "$top/scripts/windows-libs.sh" "$top/build/windows-libs" | tail -n 1)
bash "$top/scripts/build.sh" "$build/windows" "${common[@]}" -DCMAKE_TOOLCHAIN_FILE="$top/cmake/mingw-w64-i686.cmake" \
  -DMAZE_UI=$windows_ui "-DCMAKE_EXE_LINKER_FLAGS_RELEASE=-s -Wl,--no-insert-timestamp" \
  -DMAZE_WINDOWS_LIBS:PATH="$windows_libs"

# The page in one file, from the WebAssembly build.
bash "$top/scripts/build.sh" "$build/web" -DMAZE_WARNINGS_AS_ERRORS=ON "-DCMAKE_CXX_FLAGS=$prefix_map" \
  -DCMAKE_TOOLCHAIN_FILE=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake

# The version of project(), as mazegen reports it.
version=$("$build/linux/cli/mazegen" --version | sed -n 's/^mazegen //p')
[ -n "$version" ] || { echo "no version from mazegen --version" >&2; exit 1; }
linux=mazemaker-$version-linux-x86_64
windows=mazemaker-$version-windows-x86

stage=$build/stage
rm -rf "$stage"
mkdir -p "$stage/$linux" "$stage/$windows"
# Linux: the programs, the read-me as it is, the manual page, the desktop entry and its icon.
install -m 755 "$build/linux/ui/qt/mazemaker" "$build/linux/cli/mazegen" "$stage/$linux/"
install -m 644 "$build/linux/release/README.txt" "$build/linux/cli/mazegen.1" \
  "$build/linux/release/mazemaker.desktop" "$build/linux/release/mazemaker.png" "$stage/$linux/"
# Both: the page, which any browser opens from the folder.
install -m 644 "$build/web/web/mazemaker.html" "$stage/$linux/"
install -m 644 "$build/web/web/mazemaker.html" "$stage/$windows/"
# Windows: the programs and the read-me as Notepad reads it, UTF-8 with a
# byte order mark and CRLF line ends.
install -m 644 "$build/windows/cli/mazegen.exe" "$stage/$windows/"
if [ -f "$build/windows/ui/win32/mazemaker.exe" ]; then
  install -m 644 "$build/windows/ui/win32/mazemaker.exe" "$stage/$windows/"
fi
# The read-me of Windows, with mazegen.exe's own options.
wine_env=(env WINEPREFIX="$build/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" LC_ALL=C.UTF-8)
"${wine_env[@]}" cmake -DEMULATOR=wine -DMAZEGEN="$build/windows/cli/mazegen.exe" -DVERSION="$version" -DPLATFORM=windows \
  -DIN="$top/release/README.txt.in" -DOUT="$build/windows/README.txt" -P "$top/release/readme.cmake"
{ printf '\xef\xbb\xbf'; sed 's/$/\r/' "$build/windows/README.txt"; } >"$stage/$windows/README.txt"
chmod 644 "$stage/$windows/README.txt"
chmod 755 "$stage/$linux" "$stage/$windows"
find "$stage" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +

rm -f "$dist/$linux.tar.gz" "$dist/$windows.zip" "$dist/SHA256SUMS"
tar --sort=name --format=gnu --owner=0 --group=0 --numeric-owner --mtime="@$SOURCE_DATE_EPOCH" \
  -C "$stage" -cf - "$linux" | gzip -9 -n >"$dist/$linux.tar.gz"
# Zip keeps local times: in UTC they are the same everywhere. -X leaves out
# the owner and the extra time fields; -D the folder entries.
(cd "$stage/$windows" && find . -type f -printf '%P\n' | LC_ALL=C sort |
   TZ=UTC zip -q -X -D -9 "$dist/$windows.zip" -@)
(cd "$dist" && sha256sum "$windows.zip" "$linux.tar.gz" >SHA256SUMS)
"${wine_env[@]}" wineserver -k 2>/dev/null || true
echo "Release $version in $dist:"
(cd "$dist" && ls -l "$windows.zip" "$linux.tar.gz" SHA256SUMS)
