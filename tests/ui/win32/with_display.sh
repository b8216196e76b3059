#!/usr/bin/env bash
# Runs a command under Wine with a display of its own: a fresh Xvfb on a free
# display, openbox as window manager, and a private copy of the Windows
# stage's Wine prefix, so that its Wine server and desktop belong to this
# display alone. Everything started here ends with it.
# Usage: with_display.sh BASE_WINEPREFIX COMMAND...
set -euo pipefail

base=$1
shift
work=$(mktemp -d "${TMPDIR:-/tmp}/maze-display.XXXXXX")
pids=()
prefix=
cleanup() {
  local status=$?
  # Only this run's own Wine server: the stage's other tests share theirs.
  [ -n "$prefix" ] && WINEPREFIX=$prefix wineserver -k 2>/dev/null || true
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
  exit "$status"
}
trap cleanup EXIT

source "$(dirname "${BASH_SOURCE[0]}")/../../support/x11.sh"

start_display "$work" || { cat "$work/xvfb.log" "$work/openbox.log" >&2 2>/dev/null; exit 1; }

export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" LC_ALL=C.UTF-8
prefix=$work/prefix
if [ -d "$base" ]; then
  cp -a "$base" "$prefix"
else
  # No prefix to start from (a test run without the Windows stage's set-up).
  WINEPREFIX=$prefix wineboot --init >/dev/null 2>&1 || true
fi
export WINEPREFIX=$prefix
"$@"
