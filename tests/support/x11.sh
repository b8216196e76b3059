# Shell pieces of the tests that drive a window on an X display, sourced by
# the end-to-end tests and the display wrapper. The caller defines fail.

# wait_for SECONDS COMMAND...: polls until the command succeeds.
wait_for() {
  local deadline=$((SECONDS + $1))
  shift
  until "$@"; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.05
  done
}
wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
# The window manager carries out requests. openbox claims the screen
# (wm_running) before its event loop runs, and may then wait there with a
# window's map request already read and not handled until another event
# comes: a switch of desktop asked for (itself such an event) and carried out
# shows the loop running with nothing left behind.
current_desktop_is() { [ "$(xprop -root _NET_CURRENT_DESKTOP 2>/dev/null | sed -n 's/.* = //p')" = "$1" ]; }
desktop_switched_to() { wmctrl -s "$1" 2>/dev/null && sleep 0.1 && current_desktop_is "$1"; }
wm_answers() { wait_for 30 desktop_switched_to 1 && wait_for 30 desktop_switched_to 0; }

# start_display WORK: a display of the test's own in DISPLAY, Xvfb on a free
# display that it chooses and reports, with openbox running and answering;
# their pids added to pids, their logs WORK/xvfb.log and WORK/openbox.log.
# Says why on standard error when it fails.
start_display() {
  # -noreset: a server whose last client leaves starts afresh, dropping a
  # connection made meanwhile, as the first poll for the window manager
  # would do to openbox's when it connects after it.
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$1/display" >"$1/xvfb.log" 2>&1 &
  pids+=($!)
  wait_for 30 test -s "$1/display" || { echo "Xvfb did not start" >&2; return 1; }
  export DISPLAY=":$(cat "$1/display")"
  openbox >"$1/openbox.log" 2>&1 &
  pids+=($!)
  wait_for 60 wm_running || { echo "openbox did not start" >&2; return 1; }
  wm_answers || { echo "openbox does not carry out requests" >&2; return 1; }
}
active_is() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]; }
alive() { [ -e "/proc/$1" ] && ! grep -q '^State:[[:space:]]*Z' "/proc/$1/status" 2>/dev/null; }
ended() { ! alive "$1"; }
# The client area's size and its top left on the screen: width height x y.
client_geometry() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
                           /^ *Width:/ {w=$NF} /^ *Height:/ {h=$NF} END {print w, h, x, y}'
}

# place_executable BUILT NAME: the executable to start, in exe, and its
# folder, in folder: BUILT itself with --in-place ($in_place true), else a
# copy named NAME in a fresh folder below $work. The folder must hold no maze
# file yet.
place_executable() {
  local before
  if $in_place; then
    exe=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
  else
    mkdir "$work/app"
    exe=$work/app/$2
    cp "$1" "$exe"
  fi
  folder=$(dirname "$exe")
  shopt -s nullglob
  before=("$folder"/*.wmf)
  [ ${#before[@]} -eq 0 ] || fail "maze files in $folder before the start"
}

# check_one_maze FOLDER START: exactly one maze file, the run's first, stands
# beside the executable in FOLDER, and nothing in the START folder; sets
# maze_file.
check_one_maze() {
  local files leftover
  shopt -s nullglob
  files=("$1"/*.wmf)
  [ ${#files[@]} -eq 1 ] || fail "expected one maze file beside the executable, found ${#files[@]}"
  [[ $(basename "${files[0]}") =~ ^[0-9]{14}_01\.wmf$ ]] || fail "unexpected file name ${files[0]}"
  [ "$(od -An -tx1 -N4 "${files[0]}" | tr -d ' ')" = d7cdc69a ] || fail "not a placeable metafile"
  leftover=("$2"/*)
  [ ${#leftover[@]} -eq 0 ] || fail "files in the current directory: ${leftover[*]}"
  maze_file=${files[0]}
}

# close_with_alt_f4 WINDOW: closes the window from the keyboard and expects
# the process $app to end with status 0; clears app.
close_with_alt_f4() {
  local status=0
  wait_for 10 active_is "$1" || fail "the window did not get the focus back"
  xdotool key alt+F4
  wait_for 30 ended "$app" || fail "the window did not close"
  wait "$app" || status=$?
  app=
  [ "$status" -eq 0 ] || fail "exit status $status"
}
