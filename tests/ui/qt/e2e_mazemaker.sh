#!/usr/bin/env bash
# End-to-end test of the built window: copies mazemaker into a fresh folder,
# starts it from another current directory under its own Xvfb and openbox,
# presses the create button from the keyboard, closes the completion box with
# Enter, finds the maze file beside the copied executable, closes the window
# with Alt+F4 and expects exit status 0. On the way it resizes and maximises
# the window through the window manager and checks its outer size. Then, for
# a copy, it runs the window once more under a file-size limit.
# Usage: e2e_mazemaker.sh [--in-place] PATH/TO/mazemaker
# With --in-place the executable runs where it is, in a folder that must hold
# no maze files yet (an unpacked release, say), instead of a copy.
set -euo pipefail

in_place=false
if [ "${1:-}" = --in-place ]; then
  in_place=true
  shift
fi
built=$1
work=$(mktemp -d)
pids=()
app=
cleanup() {
  local pid
  for pid in ${app:+"$app"} "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  if [ -n "$app" ]; then
    if alive "$app"; then
      echo "--- the program is still running: $(grep '^State' "/proc/$app/status"), waiting in $(cat "/proc/$app/wchan" 2>/dev/null)" >&2
    else
      echo "--- the program has ended" >&2
    fi
  fi
  for log in app openbox xvfb; do
    [ -s "$work/$log.log" ] && { echo "--- $log.log" >&2; cat "$work/$log.log" >&2; }
  done
  exit 1
}

source "$(dirname "${BASH_SOURCE[0]}")/../../support/x11.sh"
visible_named() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1; }
shown() { [ -n "$(visible_named "$1")" ]; }
none_named() { ! shown "$1"; }
# The window's frame extents: left right top bottom.
extents() { xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.*= *//p' | tr -d ','; }

mkdir -p "$work/elsewhere" "$work/home"
place_executable "$built" mazemaker
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_CACHE_HOME=$work/home/.cache
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY

start_display "$work" || fail "no display of its own"

cd "$work/elsewhere"
"$exe" </dev/null >"$work/app.log" 2>&1 &
app=$!

# The first start builds the fresh home's font cache, which on a loaded
# machine (the sanitizer build, tests in parallel) takes its time.
wait_for 90 shown '^Form1$' || fail "the window did not appear"
form=$(visible_named '^Form1$')
wait_for 10 active_is "$form" || xdotool windowactivate "$form"
wait_for 10 active_is "$form" || fail "the window did not get the focus"

# The outer size, frame included, becomes 160 x 220 at 192, 107 once the
# window manager has framed the window, and stays so when asked to grow.
outer() {
  local left right top bottom width height x y
  read -r left right top bottom < <(extents "$1")
  read -r width height x y < <(client_geometry "$1")
  echo "$((width + left + right))x$((height + top + bottom))+$((x - left))+$((y - top))"
}
outer_is() { [ "$(outer "$1")" = "$2" ]; }
has_extents() { [ -n "$(extents "$1")" ]; }
wait_for 10 has_extents "$form" || fail "no frame extents"
wait_for 10 outer_is "$form" 160x220+192+107 || fail "outer geometry $(outer "$form")"

# The frame stays resizable and maximisable, as the window manager sees it:
# it offers both, since the largest size is given and no smallest one equals
# it.
hints=$(xprop -id "$form" WM_NORMAL_HINTS)
grep -q 'program specified maximum size' <<<"$hints" || fail "no largest size in $hints"
if grep -q 'program specified minimum size' <<<"$hints"; then
  [ "$(sed -n 's/.*minimum size: //p' <<<"$hints")" != "$(sed -n 's/.*maximum size: //p' <<<"$hints")" ] ||
    fail "one fixed size: $hints"
fi
actions=$(xprop -id "$form" _NET_WM_ALLOWED_ACTIONS)
for action in RESIZE MAXIMIZE_HORZ MAXIMIZE_VERT; do
  grep -q "_NET_WM_ACTION_$action\b" <<<"$actions" || fail "the window manager does not offer $action: $actions"
done

# Every change of size ends at 160 x 220 again.
for size in "400 400" "60 60" "400 60"; do
  read -r width height <<<"$size"
  xdotool windowsize "$form" "$width" "$height"
  sleep 0.2  # time for the resize and the spring back
  wait_for 10 outer_is "$form" 160x220+192+107 || fail "outer geometry $(outer "$form") after resizing to $size"
done

# Maximising, asked of the window manager as a taskbar does, or by a
# double click on the title bar as a user does, keeps the size; restoring
# brings the window back to its place.
maximised() { xprop -id "$1" _NET_WM_STATE | grep -q '_NET_WM_STATE_MAXIMIZED_VERT.*_NET_WM_STATE_MAXIMIZED_HORZ\|_NET_WM_STATE_MAXIMIZED_HORZ.*_NET_WM_STATE_MAXIMIZED_VERT'; }
restored() { ! xprop -id "$1" _NET_WM_STATE | grep -q MAXIMIZED; }
outer_size_is() { [ "$(outer "$1" | cut -d+ -f1)" = "$2" ]; }
check_maximised() {
  wait_for 10 maximised "$form" || fail "not maximised after $1"
  sleep 0.2  # time for the frame to change and the size to follow it
  wait_for 10 outer_size_is "$form" 160x220 || fail "outer geometry $(outer "$form") maximised by $1"
}
check_restored() {
  wait_for 10 restored "$form" || fail "still maximised after $1"
  wait_for 10 outer_is "$form" 160x220+192+107 || fail "outer geometry $(outer "$form") restored by $1"
}
wmctrl -i -r "$form" -b add,maximized_vert,maximized_horz
check_maximised "a maximise request"
wmctrl -i -r "$form" -b remove,maximized_vert,maximized_horz
check_restored "a restore request"
# The title bar's middle, 10 pixels below the frame's top.
double_click_title() {
  local left right top bottom width height x y
  read -r left right top bottom < <(extents "$form")
  read -r width height x y < <(client_geometry "$form")
  xdotool mousemove $((x - left + 80)) $((y - top + 10)) click --repeat 2 --delay 100 1
}
double_click_title
check_maximised "a double click on the title bar"
double_click_title
check_restored "a double click on the title bar"
wait_for 10 active_is "$form" || fail "the window lost the focus"

# The focus is on the create button: Space presses it.
xdotool key space
wait_for 30 shown '^mazemaker$' || fail "no completion box"
box=$(visible_named '^mazemaker$')
wait_for 10 active_is "$box" || fail "the completion box did not get the focus"
xdotool key Return
wait_for 10 none_named '^mazemaker$' || fail "Enter did not close the completion box"

check_one_maze "$folder" "$work/elsewhere"
close_with_alt_f4 "$form"
written=$(basename "$maze_file")

# Started under a file-size limit of 1 KiB by a shell that leaves SIGXFSZ
# at its default: the window ignores the signal, so the write fails and the
# error box shows while the window stays; the file, written under a hidden
# temporary name, is removed with it, and nothing is left at the maze's name.
# Only for a copy, whose folder is the test's own.
if ! $in_place; then
  rm -f "$maze_file"
  (ulimit -f 1 && exec "$exe") </dev/null >"$work/app.log" 2>&1 &
  app=$!
  wait_for 90 shown '^Form1$' || fail "the window did not appear under a file-size limit"
  form=$(visible_named '^Form1$')
  wait_for 10 active_is "$form" || xdotool windowactivate "$form"
  wait_for 10 active_is "$form" || fail "the window did not get the focus under a file-size limit"
  xdotool key space
  # A window killed by the signal ends the wait at once.
  box_or_end() { shown '^mazemaker$' || ended "$app"; }
  wait_for 30 box_or_end || fail "no error box under a file-size limit"
  alive "$app" || fail "the window ended under a file-size limit"
  box=$(visible_named '^mazemaker$')
  wait_for 10 active_is "$box" || fail "the error box did not get the focus"
  xdotool key Return
  wait_for 10 none_named '^mazemaker$' || fail "Enter did not close the error box"
  shopt -s nullglob
  left=("$folder"/*.wmf "$folder"/.*.part)
  [ ${#left[@]} -eq 0 ] || fail "expected no maze file nor temporary, found ${left[*]}"
  close_with_alt_f4 "$form"
fi
echo "PASS: $written written, window closed with status 0"
