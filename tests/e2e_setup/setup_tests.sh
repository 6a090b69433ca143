#!/usr/bin/env bash
# Set-up mode and the password prompt under a real X server: `kovashow /c` shows the set-up
# dialog in an ordinary desktop window of its own; the seconds, the timeout, protection and a
# password are set through the dialogs as a person would, and confirming writes the files; then
# `kovashow /s`, full screen, asks for that password on a key press, refuses a wrong one with the
# incorrect-password box and ends on the right one. Escape, or closing the set-up window from
# the desktop, cancels set-up. Usage: setup_tests.sh CASE (the functions named case_*).
source "$(dirname "$0")/../e2e_saver/e2e_lib.sh"

for tool in E2E_KOVASHOW E2E_CLOSE_WINDOW E2E_X_PROBE; do
  [ -x "${!tool:-}" ] || fail "$tool does not name its program (ctest sets it)"
done

# Where the dialogs stand, as the templates place them with the dialog font: in the set-up
# window, a point of the set-up dialog's client area and the change-password dialog's caption
# (it opens over the set-up dialog); on the saver's 800 x 600 screen, the centred password
# prompt's client area and caption.
readonly SETUP_CLIENT="100 110"
readonly CHANGE_CAPTION="120 113"
readonly PROMPT_CLIENT="400 300"
readonly PROMPT_CAPTION="300 220"

windir=$e2e_work/windows
mkdir -p "$windir"
export KOVASHOW_WINDIR=$windir

# pixel_is X Y RRGGBB: a fresh screenshot has that colour there.
pixel_is() {
  local shot
  shot=$(screenshot probe)
  [ "$(pixel "$shot" "$1" "$2")" = "$3" ]
}

# in_setup X Y RRGGBB: the set-up window has that colour at (X, Y) of its own.
in_setup() {
  pixel_is $(($1 + setup_x)) $(($2 + setup_y)) "$3"
}

# shot NAME: a screenshot kept as $E2E_SHOTS/NAME.png when E2E_SHOTS is set.
shot() {
  local file
  file=$(screenshot "$1")
  if [ -n "${E2E_SHOTS:-}" ]; then
    mkdir -p "$E2E_SHOTS"
    convert "$file" "$E2E_SHOTS/$1.png"
  fi
}

# prompt_shows: presses Shift (a key that types nothing, so that a prompt already up keeps its
# field empty) and looks for the password prompt.
prompt_shows() {
  xdotool key shift
  sleep 0.2
  pixel_is $PROMPT_CLIENT FFFFFF
}

# start_kovashow ARGUMENT: the program in the background; its pid in $kovashow_pid.
start_kovashow() {
  "$E2E_KOVASHOW" "$1" >"$e2e_work/kovashow.out" 2>&1 &
  kovashow_pid=$!
  e2e_pids+=("$kovashow_pid")
}

# finished_with CODE: waits for the program to end and checks its exit code.
finished_with() {
  local status=0 tries=400
  while kill -0 "$kovashow_pid" 2>/dev/null; do
    tries=$((tries - 1))
    [ "$tries" -gt 0 ] || fail "kovashow did not end"
    sleep 0.05
  done
  wait "$kovashow_pid" || status=$?
  [ "$status" = "$1" ] || fail "kovashow ended with $status, expected $1: $(cat "$e2e_work/kovashow.out")"
}

# ini FILE SECTION KEY: the value, found as the profile functions find it (case aside).
ini() {
  awk -v section="$2" -v key="$3" '
    /^\[/ { in_section = tolower($0) == tolower("[" section "]"); next }
    in_section {
      split($0, kv, "=")
      if (tolower(kv[1]) == tolower(key)) { print substr($0, length(kv[1]) + 2); exit }
    }' "$(find "$windir" -maxdepth 1 -iname "$1" | head -n1)"
}

expect_ini() {
  local got
  got=$(ini "$1" "$2" "$3")
  [ "$got" = "$4" ] || fail "$1 [$2] $3 is '$got', expected '$4'"
}

# open_set_up: `kovashow /c` and its window, which must be an ordinary 640 x 480 one that has
# the keyboard focus and holds neither the keyboard nor the pointer. Its id goes to
# $setup_window, its place on the screen to $setup_x and $setup_y.
open_set_up() {
  start_kovashow /c
  wait_for "the set-up window" 20 xdotool search --onlyvisible --name '^kovashow set-up$' >/dev/null
  setup_window=$(xdotool search --onlyvisible --name '^kovashow set-up$' | head -n1)
  local X Y WIDTH HEIGHT SCREEN WINDOW
  eval "$(xdotool getwindowgeometry --shell "$setup_window")"
  [ "${WIDTH}x$HEIGHT" = 640x480 ] || fail "the set-up window is ${WIDTH}x$HEIGHT, not 640x480"
  setup_x=$X
  setup_y=$Y
  wait_for "the set-up dialog" 20 in_setup $SETUP_CLIENT FFFFFF
  # Around the dialog the window shows the bare desktop, in its colour, from the start: the
  # same teal as where a dialog went away.
  local point
  for point in "0 0" "639 479" "600 100" "100 460"; do
    # shellcheck disable=SC2086
    in_setup $point 008080 || fail "the set-up window is not teal at ($point)"
  done
  [ "$(xdotool getwindowfocus)" = "$setup_window" ] || fail "the set-up window has no focus"
  [ "$(grabs)" = "keyboard free pointer free " ] ||
    fail "the set-up window holds the input"
  xdotool mousemove $((setup_x + 100)) $((setup_y + 110))
  [ "$("$E2E_X_PROBE" cursor)" = "cursor visible" ] || fail "no pointer over the set-up dialog"
}

set_up() {
  open_set_up
  shot setup_dialog
  xdotool type --delay 40 3           # the minutes, selected, are replaced
  xdotool key Tab
  xdotool type --delay 40 7           # and the seconds
  xdotool key alt+p                   # Password Protected
  xdotool key alt+s                   # Set Password...
  wait_for "the change-password dialog" 20 in_setup $CHANGE_CAPTION 000080
  shot change_password
  xdotool type --delay 40 Opal
  xdotool key Tab
  xdotool type --delay 40 oPAL        # the same, letter case aside
  shot change_password_typed
  xdotool key Return
  wait_for "the change-password dialog to close" 20 in_setup $CHANGE_CAPTION FFFFFF
  shot setup_dialog_after_password
  in_setup 600 100 008080 || fail "the set-up window is no longer teal around the dialog"
  xdotool key Return                  # the focus is on OK again
  finished_with 1
}

case_set_up_then_password() {
  start_x 800x600
  set_up

  expect_ini control.ini "Zentor Screen Saver" Speed 7
  expect_ini control.ini "Zentor Screen Saver" "Full Screen" 0
  expect_ini control.ini "Zentor Screen Saver" "Show Text" 1
  expect_ini control.ini "Zentor Screen Saver" PWProtected 1
  expect_ini win.ini Windows ScreenSaveTimeOut 180
  expect_ini win.ini Windows ScreenSaveActive 1
  expect_ini system.ini Boot SCRNSAVE.EXE "$windir\\kovashow.scr"
  local stored
  stored=$(ini control.ini ScreenSaver Password)
  [ ${#stored} = 4 ] || fail "the stored password '$stored' is not four scrambled characters"
  ! grep -qi opal "$windir"/* || fail "the password was written in clear"
  [ "$(stat -c %a "$windir/control.ini")" = 600 ] || fail "control.ini is not private to its owner"

  start_kovashow /s
  wait_for "the saver's window" 20 xdotool search --onlyvisible --name '^kovashow$' >/dev/null
  xdotool getwindowgeometry "$(xdotool search --onlyvisible --name '^kovashow$' | head -n1)" |
    grep -q 'Geometry: 800x600' || fail "the saver does not cover the screen"
  wait_for "the password prompt" 20 prompt_shows
  xdotool type --delay 40 agate
  shot password_prompt
  xdotool key Return
  wait_for "the incorrect-password box" 20 pixel_is $PROMPT_CAPTION FFFFFF
  shot incorrect_password
  xdotool key Return
  wait_for "the saver to go on" 20 pixel_is $PROMPT_CLIENT 000000
  kill -0 "$kovashow_pid" 2>/dev/null || fail "a wrong password ended the saver"

  wait_for "a new password prompt" 20 prompt_shows
  shot password_prompt_again
  xdotool type --delay 40 OPAL
  xdotool key Return
  finished_with 0
}

# cancelled_by COMMAND...: cancelling the set-up dialog with COMMAND after changing everything on
# screen ends set-up and writes no settings file.
cancelled_by() {
  start_x 800x600
  open_set_up
  xdotool type --delay 40 9
  xdotool key alt+p alt+e
  "$@"
  finished_with 1
  local written
  written=$(find "$windir" -iname '*.ini')
  [ -z "$written" ] || fail "cancelling wrote: $written"
}

# The window manager's close button, which the tests' X server has none of.
close_setup_window() { "$E2E_CLOSE_WINDOW" "$setup_window"; }

case_set_up_cancel() { cancelled_by xdotool key Escape; }
case_set_up_window_closed() { cancelled_by close_setup_window; }

"case_$1"
