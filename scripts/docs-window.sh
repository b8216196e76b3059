#!/usr/bin/env bash
# Makes docs/window_qt.png, the picture of the window: the built mazemaker on
# a display of its own (Xvfb) under openbox, its frame and all, in Japanese.
#   scripts/docs-window.sh [path/to/mazemaker]   (default: build/release/ui/qt/mazemaker)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
mazemaker=${1:-$top/build/release/ui/qt/mazemaker}
work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

# A copy of its own, since the window writes its mazes beside itself.
cp "$mazemaker" "$work/mazemaker"
display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 400x320x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
export DISPLAY=$display
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
openbox >/dev/null 2>&1 &
pids+=($!)
LANG=ja_JP.UTF-8 "$work/mazemaker" >/dev/null 2>&1 &
pids+=($!)
window=
for _ in $(seq 100); do
  window=$(xdotool search --name '^Form1$' 2>/dev/null | head -1) && [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || { echo "the window did not appear" >&2; exit 1; }
sleep 1  # the frame is drawn after the window maps
# The picture is the client's place on the root widened by the frame's
# extents, which the window manager puts on the client (left, right, top,
# bottom).
read -r x y width height < <(xwininfo -id "$window" | awk '
  /Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
  /Width:/ { w = $NF } /Height:/ { h = $NF } END { print x, y, w, h }')
read -r left right upper lower < <(xprop -id "$window" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
geometry=$((width + left + right))x$((height + upper + lower))+$((x - left))+$((y - upper))
import -window root "$work/root.png"
convert "$work/root.png" -crop "$geometry" +repage "$top/docs/window_qt.png"
echo "wrote $top/docs/window_qt.png ($geometry)"
