#!/usr/bin/env bash
# Builds the release twice and checks it as a user gets it: each archive holds
# exactly its files, SHA256SUMS verifies, both builds (in different build
# folders) give the same bytes, and the programs run from fresh unpacked
# copies: mazegen writes a valid maze, the Linux window makes its maze beside
# itself from the keyboard under Xvfb, mazegen.exe does the same under Wine.
# Usage: tests/release/release_test.sh  (after scripts/setup.sh)
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

bash "$top/scripts/release.sh"
dist=$top/dist
bash "$top/scripts/release.sh" --build "$work/second-build" --dist "$work/second-dist" >/dev/null

# The names carry the version of project(), which mazegen reports.
version=$(sed -n 's/^project(mazemaker VERSION \([0-9.]*\).*/\1/p' "$top/CMakeLists.txt")
[ -n "$version" ] || fail "no version in project()"
linux=mazemaker-$version-linux-x86_64
windows=mazemaker-$version-windows-x86
[ "$(cd "$dist" && ls | LC_ALL=C sort | tr '\n' ' ')" = "SHA256SUMS $linux.tar.gz $windows.zip " ] ||
  fail "dist holds: $(ls "$dist")"
(cd "$dist" && sha256sum --check --strict SHA256SUMS) || fail "SHA256SUMS does not verify"
for file in "$linux.tar.gz" "$windows.zip" SHA256SUMS; do
  cmp "$dist/$file" "$work/second-dist/$file" || fail "two builds differ in $file"
done

# Exactly the listed files; mazemaker.exe where this tree has the Windows window.
expected_linux="$linux/ $linux/README.txt $linux/mazegen $linux/mazegen.1 $linux/mazemaker $linux/mazemaker.desktop $linux/mazemaker.html $linux/mazemaker.png "
[ "$(tar -tzf "$dist/$linux.tar.gz" | LC_ALL=C sort | tr '\n' ' ')" = "$expected_linux" ] ||
  fail "the Linux archive holds: $(tar -tzf "$dist/$linux.tar.gz")"
expected_windows="README.txt mazegen.exe mazemaker.html "
[ -f "$top/ui/win32/CMakeLists.txt" ] && expected_windows="README.txt mazegen.exe mazemaker.exe mazemaker.html "
[ "$(unzip -Z1 "$dist/$windows.zip" | LC_ALL=C sort | tr '\n' ' ')" = "$expected_windows" ] ||
  fail "the Windows archive holds: $(unzip -Z1 "$dist/$windows.zip")"

mkdir "$work/linux" "$work/windows"
tar -xzf "$dist/$linux.tar.gz" -C "$work/linux"
unzip -q "$dist/$windows.zip" -d "$work/windows"
unpacked=$work/linux/$linux
for file in "$unpacked"/* "$work/windows"/*; do
  ! grep -qF -e "$top" -e "$work/second-build" "$file" || fail "a build path in $(basename "$file")"
done

export WINEPREFIX=$top/build/dist/wineprefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" LC_ALL=C.UTF-8
wineboot --init >/dev/null 2>&1 || true

# The read-me: UTF-8 on Linux; for Notepad UTF-8 with a byte order mark and
# CRLF line ends. Each gives the options of the mazegen beside it.
readme=$unpacked/README.txt
iconv -f UTF-8 -t UTF-8 "$readme" >/dev/null || fail "the read-me is not UTF-8"
! grep -q $'\r' "$readme" || fail "CR in the Linux read-me"
[ "$(head -c 3 "$work/windows/README.txt" | od -An -tx1 | tr -d ' ')" = efbbbf ] ||
  fail "the Windows read-me has no byte order mark"
[ "$(grep -c $'\r$' "$work/windows/README.txt")" -eq "$(wc -l <"$work/windows/README.txt")" ] ||
  fail "a line of the Windows read-me does not end in CRLF"
tail -c +4 "$work/windows/README.txt" | tr -d '\r' >"$work/windows-readme.txt"
iconv -f UTF-8 -t UTF-8 "$work/windows-readme.txt" >/dev/null || fail "the Windows read-me is not UTF-8"
# The help as the read-me shows it: indented, blank lines left blank.
indented() { tr -d '\r' | sed 's/^/    /; s/^ *$//'; }
# Each half of a read-me gives the help in its language and names every
# option the help has.
check_halves() {  # read-me, system, command...
  local text=$1 system=$2
  shift 2
  local ja en option
  ja=$(sed -n '/^\[日本語\]$/,/^\[English\]$/p' "$text")
  en=$(sed -n '/^\[English\]$/,$p' "$text")
  [[ $ja == *"$("$@" --lang ja --help | indented)"* ]] || fail "the $system read-me's Japanese half does not give the Japanese help"
  [[ $en == *"$("$@" --lang en --help | indented)"* ]] || fail "the $system read-me's English half does not give the English help"
  for option in $("$@" --lang en --help | grep -oE -- '--[a-z][a-z-]*' | sort -u); do
    grep -qE -- "^ +$option( |\$)" <<<"$ja" || fail "the $system read-me's Japanese half does not describe $option"
    grep -qE -- "^ +$option( |\$)" <<<"$en" || fail "the $system read-me's English half does not describe $option"
  done
}
check_halves "$readme" Linux "$unpacked/mazegen"
check_halves "$work/windows-readme.txt" Windows wine "$work/windows/mazegen.exe"
for text in "$readme" "$work/windows-readme.txt"; do
  for topic in 迷路幅 迷路高 作成数 壁の色 迷路作成 作成しました --format --paper --per-page --answer mazemaker.html; do
    grep -qF -- "$topic" "$text" || fail "a read-me does not mention $topic"
  done
done
# Each read-me describes its own system: the Windows one names no library
# and no file the zip does not hold.
grep -qF mazemaker.exe "$work/windows-readme.txt" || fail "the Windows read-me does not mention mazemaker.exe"
grep -qF ./mazemaker "$readme" || fail "the Linux read-me does not mention ./mazemaker"
for text in Linux Debian ./mazemaker mazegen.1 .desktop cairo lib; do
  ! grep -qiF -- "$text" "$work/windows-readme.txt" || fail "the Windows read-me mentions $text"
done
! grep -qF mazemaker.exe "$readme" || fail "the Linux read-me mentions mazemaker.exe"

# The Linux programs need only the Debian packages the read-me and the
# README name, and what those depend on.
named=$(sed -n 's/^ *Debian packages: //p' "$readme")
[ -n "$named" ] || fail "the read-me names no Debian packages"
for package in $named; do
  grep -qF "$package" "$top/README.md" || fail "README.md does not name $package"
done
# The package that holds a library, by any of the names the file goes by
# (the system's folders are merged into /usr).
owner() {
  local name
  for name in "$1" "$(readlink -f "$1")" "${1#/usr}" "/usr${1#/usr}"; do
    dpkg -S "$name" 2>/dev/null | sed -n '1s/:.*//p' | grep . && return
  done
  return 0
}
# shellcheck disable=SC2086
closure=$(apt-cache depends --recurse --no-recommends --no-suggests --no-conflicts --no-breaks --no-replaces \
  --no-enhances $named | grep -v '^ ' | sed 's/:.*//' | sort -u)
for program in mazemaker mazegen; do
  for library in $(objdump -p "$unpacked/$program" | awk '/NEEDED/ {print $2}'); do
    path=$(ldconfig -p | awk -v lib="$library" '$1 == lib && /x86-64/ && !found {print $NF; found = 1}')
    [ -n "$path" ] || fail "$program needs $library, which is not installed"
    package=$(owner "$path")
    [ -n "$package" ] || fail "no package holds $path"
    grep -qx "$package" <<<"$closure" || fail "$program needs $library of $package, which the read-me does not name"
  done
done

# mazegen from the unpacked folder: its version, a valid maze (the placeable
# header, and the size of a 12 x 10 maze: 22 + 2 * (15 * 80 + 63) bytes,
# which libwmf reads), and the manual page.
[ "$("$unpacked/mazegen" --version)" = "mazegen $version" ] || fail "mazegen --version: $("$unpacked/mazegen" --version)"
mkdir "$work/out-linux"
(cd "$work" && "$unpacked/mazegen" --width 12 --seed 7 --output "$work/out-linux" >/dev/null)
maze=$(ls "$work"/out-linux/*_01.wmf)
[ "$(od -An -tx1 -N4 "$maze" | tr -d ' ')" = d7cdc69a ] || fail "not a placeable metafile"
[ "$(stat -c %s "$maze")" -eq 2548 ] || fail "the maze has $(stat -c %s "$maze") bytes"
wmf2svg -o "$work/maze.svg" "$maze" 2>/dev/null || fail "libwmf cannot read the maze"
grep -q '<line\|<path\|<polyline' "$work/maze.svg" || fail "libwmf drew nothing from the maze"
bash "$top/tests/cli/manpage_test.sh" "$unpacked/mazegen" "$unpacked/mazegen.1"

# The page in one file, the same in both archives, works from the unpacked
# folder in the browser and makes mazegen's files.
cmp "$unpacked/mazemaker.html" "$work/windows/mazemaker.html" || fail "the archives carry different pages"
MAZE_WEB_SINGLE=$unpacked/mazemaker.html MAZEGEN=$unpacked/mazegen \
  node --test --test-name-pattern='the single file' "$top/web/tests/page.test.mjs" >/dev/null ||
  fail "the unpacked mazemaker.html does not work"

# The desktop entry is valid as shipped and once the folder is written in,
# as the read-me says; then it starts the unpacked program with its icon.
desktop-file-validate "$unpacked/mazemaker.desktop" || fail "the desktop entry is not valid"
command=$(sed -n 's/^    \(sed .*\) > .*/\1/p' "$readme")
[ -n "$command" ] || fail "the read-me gives no command for the menu"
(cd "$unpacked" && eval "$command") >"$work/mazemaker.desktop"
desktop-file-validate "$work/mazemaker.desktop" || fail "the written desktop entry is not valid"
[ "$(sed -n 's/^Exec=//p' "$work/mazemaker.desktop")" = "$unpacked/mazemaker" ] || fail "Exec does not start the program"
icon=$(sed -n 's/^Icon=//p' "$work/mazemaker.desktop")
[ "$icon" = "$unpacked/mazemaker.png" ] || fail "Icon is $icon"
[ "$(identify -format '%m %wx%h' "$icon")" = "PNG 32x32" ] || fail "the icon is $(identify "$icon")"

# The window from the unpacked folder, from the keyboard.
bash "$top/tests/ui/qt/e2e_mazemaker.sh" --in-place "$unpacked/mazemaker"

# The Windows programs under Wine, from the unpacked folder: mazegen.exe
# into a folder with a Japanese name, the same bytes as on Linux.
mkdir "$work/out-windows" "$work/out-windows/迷路"
(cd "$work/out-windows" &&
   wine "$work/windows/mazegen.exe" --width 12 --seed 7 --output 迷路 >"$work/mazegen-exe.out")
[ "$(od -An -tx1 "$work/mazegen-exe.out" | tr -d ' \n')" = "$(printf '作成しました。\r\n' | od -An -tx1 | tr -d ' \n')" ] ||
  fail "mazegen.exe printed $(cat -v "$work/mazegen-exe.out")"
cmp "$maze" "$(ls "$work"/out-windows/迷路/*_01.wmf)" || fail "mazegen.exe wrote another maze"
# mazemaker.exe on a display of its own, from the keyboard, with the
# Windows stage's tool that measures the frame (scripts/test-windows.sh
# builds it; scripts/test.sh runs that stage first).
if [ -f "$work/windows/mazemaker.exe" ]; then
  frame_extents=$top/build/windows/tests/ui/win32/frame_extents.exe
  [ -f "$frame_extents" ] || fail "no $frame_extents: run scripts/test-windows.sh first"
  bash "$top/tests/ui/win32/with_display.sh" "$WINEPREFIX" \
    bash "$top/tests/ui/win32/e2e_mazemaker.sh" --in-place "$work/windows/mazemaker.exe" "$frame_extents"
fi
wineserver -k 2>/dev/null || true
echo "PASS: release $version: both archives reproducible, complete and running from their unpacked folders"
