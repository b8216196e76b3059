#!/usr/bin/env bash
# End-to-end test of the built Windows window under Wine, on the display that
# with_display.sh provides: copies mazemaker.exe into a fresh folder, starts
# it from another current folder, checks the frame's place and size, presses
# the create button from the keyboard, closes the completion box with Enter,
# finds the maze file beside the copied executable, closes the window with
# Alt+F4 and expects exit status 0.
# Usage: e2e_mazemaker.sh [--in-place] PATH/TO/mazemaker.exe PATH/TO/frame_extents.exe
# With --in-place the executable runs where it is, in a folder that must hold
# no maze files yet (an unpacked release, say), instead of a copy.
set -euo pipefail

in_place=false
if [ "${1:-}" = --in-place ]; then
  in_place=true
  shift
fi
built=$1
frame_extents=$2
work=$(mktemp -d)
app=
cleanup() {
  [ -n "$app" ] && kill "$app" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  [ -s "$work/app.log" ] && { echo "--- app.log" >&2; cat "$work/app.log" >&2; }
  exit 1
}

source "$(dirname "${BASH_SOURCE[0]}")/../../support/x11.sh"
visible_named() { xdotool search --onlyvisible --name "$1" 2>/dev/null || true; }
shown() { [ -n "$(visible_named "$1")" ]; }

mkdir -p "$work/elsewhere"
place_executable "$built" mazemaker.exe

# The Windows frame around the client area (Wine draws the client area where
# Windows would, and the window manager's decoration around that).
read -r frame_left frame_right frame_top frame_bottom < <(wine "$frame_extents" | tr -d '\r')
[ -n "$frame_bottom" ] || fail "no frame extents"
outer() {
  local width height x y
  read -r width height x y < <(client_geometry "$1")
  printf '%dx%d+%d+%d\n' "$((width + frame_left + frame_right))" "$((height + frame_top + frame_bottom))" \
    "$((x - frame_left))" "$((y - frame_top))"
}
outer_is() { [ "$(outer "$1")" = "$2" ]; }

cd "$work/elsewhere"
wine "$exe" </dev/null >"$work/app.log" 2>&1 &
app=$!

wait_for 60 shown '^Form1$' || fail "the window did not appear"
form=$(visible_named '^Form1$' | head -n 1)
wait_for 10 active_is "$form" || xdotool windowactivate "$form" || true
wait_for 10 active_is "$form" || fail "the window did not get the focus"

# Sizing through the system (dragging, maximising) is checked in
# win32_form_test; a resize the window manager makes on its own is not
# passed through WM_GETMINMAXINFO by Wine.
wait_for 10 outer_is "$form" 160x220+192+107 || fail "outer geometry $(outer "$form")"

# The application's window carries the title for the taskbar; the
# completion box is the one that comes on top of it.
before=$(visible_named '^mazemaker$')
new_box() { comm -13 <(echo "$before" | sort) <(visible_named '^mazemaker$' | sort) | head -n 1; }
box_shown() { [ -n "$(new_box)" ]; }
no_box() { ! box_shown; }

# The focus is on the create button: Space presses it.
xdotool key space
wait_for 30 box_shown || fail "no completion box"
box=$(new_box)
wait_for 10 active_is "$box" || fail "the completion box did not get the focus"
xdotool key Return
wait_for 10 no_box || fail "Enter did not close the completion box"

check_one_maze "$folder" "$work/elsewhere"
close_with_alt_f4 "$form"
echo "PASS: $(basename "$maze_file") written, window closed with status 0"
