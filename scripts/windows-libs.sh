#!/usr/bin/env bash
# Builds cairo with pixman and libpng for 32-bit Windows, static, from
# Debian's own source packages; zlib is Debian's libz-mingw-w64-dev.
#   scripts/windows-libs.sh DIR
# DIR holds the sources, the builds and one installed prefix per set of
# versions, DIR/<versions>/ with include/, lib/ and lib/pkgconfig/; the
# prefix's path is the last line of standard output. A prefix that is
# complete is used as it is, without building anything again.
set -euo pipefail
# A failing step inside $(...), such as a patch that does not apply, fails the script.
shopt -s inherit_errexit
[ $# -eq 1 ] || { echo "usage: $0 DIR" >&2; exit 2; }
mkdir -p "$1"
dir=$(cd "$1" && pwd)
host=i686-w64-mingw32
packages=(pixman libpng1.6 cairo)

# Our own source list and package lists: the machine's apt configuration
# stays as it is. Debian 12 and its point releases; the security archive's
# mirror here lacks the Debian parts of some of its sources.
apt_dir=$dir/apt
mkdir -p "$apt_dir/lists/partial"
cat >"$apt_dir/sources.list" <<'EOF'
deb-src http://deb.debian.org/debian bookworm main
deb-src http://deb.debian.org/debian bookworm-updates main
EOF
apt_options=(-o Dir::Etc::SourceList=/dev/null -o "Dir::Etc::SourceParts=$apt_dir" -o "Dir::State::Lists=$apt_dir/lists"
             -o Dir::Cache::pkgcache= -o Dir::Cache::srcpkgcache= -o APT::Sandbox::User=root)

# The newest source version of a package in our lists, in Debian's order.
source_version() {
  local best= v
  for v in $(apt-cache "${apt_options[@]}" showsrc "$1" 2>/dev/null | sed -n 's/^Version: //p'); do
    if [ -z "$best" ] || dpkg --compare-versions "$v" gt "$best"; then best=$v; fi
  done
  echo "$best"
}

zlib_version=$(dpkg-query -W -f='${Version}' libz-mingw-w64-dev 2>/dev/null) ||
  { echo "libz-mingw-w64-dev is not installed: scripts/setup.sh windows installs it" >&2; exit 1; }

if apt-get "${apt_options[@]}" update -qq >"$apt_dir/update.log" 2>&1; then
  key="zlib-$zlib_version"
  declare -A version
  for p in "${packages[@]}"; do
    version[$p]=$(source_version "$p")
    [ -n "${version[$p]}" ] || { echo "no source package $p in $apt_dir/sources.list" >&2; exit 1; }
    key="${key}_$p-${version[$p]}"
  done
else
  # Offline: the newest prefix built before, if any.
  prefix=$(ls -1td "$dir"/zlib-*/ 2>/dev/null | while read -r d; do [ -f "$d/complete" ] && echo "${d%/}"; done | head -n 1)
  if [ -n "$prefix" ]; then
    echo "Debian's mirror cannot be reached; using $prefix" >&2
    echo "$prefix"
    exit 0
  fi
  cat "$apt_dir/update.log" >&2
  echo "cannot reach Debian's mirror for the sources of ${packages[*]}" >&2
  exit 1
fi
key=${key//[:~+]/_}
prefix=$dir/$key
if [ -f "$prefix/complete" ]; then
  echo "$prefix"
  exit 0
fi

# The upstream tarballs and Debian's changes. A Debian diff can be missing
# from the mirror while the upstream tarball is there: apt-get then fails
# after fetching the tarball, which is what the build needs.
sources=$dir/sources
mkdir -p "$sources"
for p in "${packages[@]}"; do
  v=${version[$p]}
  upstream=${v#*:}
  upstream=${upstream%-*}
  if ! ls "$sources/${p}_${upstream}".orig.tar.* >/dev/null 2>&1; then
    (cd "$sources" && apt-get "${apt_options[@]}" source --download-only "$p=$v" >>"$apt_dir/source.log" 2>&1) ||
      echo "apt-get source $p=$v did not fetch everything; building from what it fetched" >&2
  fi
  ls "$sources/${p}_${upstream}".orig.tar.* >/dev/null 2>&1 ||
    { cat "$apt_dir/source.log" >&2; echo "no upstream tarball of $p $v" >&2; exit 1; }
done

# Unpacks a package's tarball afresh and applies Debian's patches, as
# Debian's build does. What they change in the build system (tests added,
# Debian's own tools) is not made again with the autotools: the files made
# from it stay those of the tarball, made newer than what they come from.
unpack() {
  local p=$1 v=${version[$1]} upstream work patches debian patch
  upstream=${v#*:}
  upstream=${upstream%-*}
  work=$dir/work/$p
  rm -rf "$work"
  mkdir -p "$work"
  tar -xf "$(ls "$sources/${p}_${upstream}".orig.tar.* | head -n 1)" -C "$work" --strip-components=1
  debian=$(ls "$sources/${p}_${v#*:}".debian.tar.* 2>/dev/null | head -n 1 || true)
  if [ -n "$debian" ]; then
    tar -xf "$debian" -C "$work"
    patches=$work/debian/patches
    if [ -f "$patches/series" ]; then
      # Each line: a patch and, at times, its -pN.
      while read -r patch level _; do
        [ -n "$patch" ] || continue
        patch -d "$work" "${level:--p1}" -s -N <"$patches/$patch" >&2 || { echo "$p: $patch does not apply" >&2; return 1; }
      done < <(sed 's/#.*//' "$patches/series")
    fi
  else
    echo "$p $v: no Debian changes on the mirror; building the upstream tarball" >&2
  fi
  find "$work" -name aclocal.m4 -exec touch {} +
  find "$work" \( -name configure -o -name config.h.in -o -name Makefile.in \) -exec touch {} +
  echo "$work"
}

jobs=${JOBS:-6}
export PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig:/usr/$host/lib/pkgconfig"
export PKG_CONFIG_PATH=
flags="-O2 -I$prefix/include"
common=(--host="$host" --prefix="$prefix" --enable-static --disable-shared --disable-dependency-tracking)
rm -rf "$prefix"
log=$dir/build.log
: >"$log"
echo "Building ${packages[*]} for $host into $prefix (log: $log)" >&2

work=$(unpack pixman)
(cd "$work" && ./configure "${common[@]}" CFLAGS="$flags" --disable-gtk --disable-libpng --disable-openmp \
   --disable-loongson-mmi --disable-arm-simd --disable-arm-neon --disable-arm-iwmmxt --disable-mips-dspr2 &&
 make -j "$jobs" -C pixman install && make install-pkgconfigDATA) >>"$log" 2>&1 ||
  { tail -n 40 "$log" >&2; echo "pixman failed to build" >&2; exit 1; }

work=$(unpack libpng1.6)
(cd "$work" && ./configure "${common[@]}" CFLAGS="$flags" CPPFLAGS="-I/usr/$host/include" \
   LDFLAGS="-L/usr/$host/lib" &&
 make -j "$jobs" install) >>"$log" 2>&1 ||
  { tail -n 40 "$log" >&2; echo "libpng failed to build" >&2; exit 1; }

# Only what the tool draws: image surfaces, PDF and PNG, Windows' fonts (and
# the Windows surface they need); no X, no GL, no FreeType, no PostScript or
# SVG surface.
work=$(unpack cairo)
(cd "$work" && ./configure "${common[@]}" CFLAGS="$flags -DCAIRO_WIN32_STATIC_BUILD" \
   --enable-win32 --enable-win32-font --enable-png --enable-pdf \
   --disable-ps --disable-svg --disable-script --disable-ft --disable-fc --disable-xlib --disable-xlib-xrender \
   --disable-xcb --disable-xlib-xcb --disable-xcb-shm --disable-qt --disable-quartz --disable-gl --disable-glesv2 \
   --disable-glesv3 --disable-egl --disable-glx --disable-wgl --disable-cogl --disable-directfb --disable-vg \
   --disable-drm --disable-os2 --disable-beos --disable-gobject --disable-trace --disable-interpreter \
   --disable-symbol-lookup --disable-full-testing --disable-valgrind --disable-tee --disable-xml &&
 make -j "$jobs" -C src install) >>"$log" 2>&1 ||
  { tail -n 40 "$log" >&2; echo "cairo failed to build" >&2; exit 1; }

rm -rf "$dir/work"
touch "$prefix/complete"
echo "$prefix"
