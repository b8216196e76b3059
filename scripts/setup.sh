#!/usr/bin/env bash
# Installs the Debian packages that building and testing need, where missing.
set -euo pipefail

packages=(
  build-essential cmake g++ pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev time
  qt6-base-dev qt6-qpa-plugins qt6-translations-l10n libgl-dev libxcb1-dev
  fonts-ipafont-gothic
  # A font beside the captions' with a cat's face (U+1F431), for the test of
  # a title whose characters the captions' font lacks.
  fonts-dejavu-core
  libwmf-bin faketime gnuplot-nox
  git zip unzip groff-base desktop-file-utils gettext
  libcairo2-dev libpng-dev librsvg2-bin libxml2-utils poppler-utils faketime
  xvfb xauth xdotool wmctrl openbox x11-apps x11-utils imagemagick
  emscripten binaryen nodejs node-acorn chromium
)

# "setup.sh windows": the cross toolchain and Wine for the Windows build, the
# build machine's compiler for the icon tool, what building cairo and its
# libraries from their sources takes (zlib is Debian's own for mingw-w64), a
# Japanese font for Wine, and a display with a window manager for the
# window's tests.
windows=false
if [ "${1:-}" = windows ]; then
  windows=true
  packages=(cmake g++ googletest gettext g++-mingw-w64-i686 wine wine32:i386 xvfb xauth xdotool wmctrl openbox x11-utils
            make patch xz-utils libz-mingw-w64-dev fonts-ipafont-gothic)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q '^install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
if [ "$(id -u)" -ne 0 ]; then sudo=(sudo); fi
echo "Installing: ${missing[*]}"
if $windows && ! dpkg --print-foreign-architectures | grep -qx i386; then
  "${sudo[@]}" dpkg --add-architecture i386
fi
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
