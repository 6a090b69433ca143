# The saver on headless sway: bash saver_tests.sh CASE VERSION, VERSION 1.7 (this machine's
# sway: layer-shell overlays) or 1.10 (the Debian 13 root's: the session lock as well).
source "$(dirname "$0")/wayland_lib.sh"

# expect_picture_on OUTPUT WIDTH HEIGHT: waits until OUTPUT shows the picture centred.
expect_picture_on() {
  local left top
  left=$(picture_left "$2" "$3")
  top=$(picture_top "$2" "$3")
  picture_seen() {
    saver_ended && fail "the saver ended before it showed a picture: $(cat "$e2e_work/saver.err")"
    shows_picture "$(wl_shot "$1" "$1")" "$left" "$top"
  }
  wait_for "the picture on $1" 10 picture_seen "$1"
}

output_black() { all_black "$(wl_shot "$1" "$1")"; }

# shell_on OUTPUT NAME: a logging shell (start_wl_shell) on OUTPUT's workspace, so that what
# the output shows is not black when nothing covers it.
shell_on() {
  swaymsg "focus output $1" >/dev/null
  start_wl_shell "$2"
}

# Every output is covered: the picture on the first, black on the second, and black on a
# third plugged in while the saver runs, where a shell shows once the saver has gone; the
# second unplugged does no harm. A key ends the saver with status 0.
case_every_output() {
  start_sway "$1"
  swaymsg create_output >/dev/null
  shell_on HEADLESS-2 second
  make_catalogue 30
  start_saver
  expect_picture_on HEADLESS-1 800 600
  wait_for "black on HEADLESS-2" 10 output_black HEADLESS-2
  swaymsg create_output >/dev/null
  shell_on HEADLESS-3 third
  wait_for "the new output HEADLESS-3 covered" 10 output_black HEADLESS-3
  expect_running "an output plugged in"
  if [ "$1" != 1.7 ]; then  # sway 1.7 cannot unplug an output
    swaymsg output HEADLESS-2 unplug >/dev/null
    outputs_left() { [ "$(swaymsg -t get_outputs -r | jq length)" = 2 ]; }
    wait_for "HEADLESS-2 to go" 10 outputs_left
    expect_picture_on HEADLESS-1 800 600
    expect_running "an output unplugged"
  fi
  wl_key x
  wait_for_end
  [ "$saver_exit" = 0 ] || fail "after a key the exit status is $saver_exit: $(cat "$e2e_work/saver.err")"
  output_black HEADLESS-3 && fail "HEADLESS-3 is black also without the saver: the check proves nothing"
  expect_nothing_typed second
  expect_nothing_typed third
}

# On an output of scale 2 the frame has the output's own pixels: the picture shows at its own
# pixel size, centred on the 800 x 600 pixels of a 400 x 300 output.
case_scaled_output() {
  start_sway "$1"
  swaymsg output HEADLESS-1 scale 2 >/dev/null
  make_catalogue 30
  start_saver
  expect_picture_on HEADLESS-1 800 600
  wl_key x
  wait_for_end
  [ "$saver_exit" = 0 ] || fail "after a key the exit status is $saver_exit: $(cat "$e2e_work/saver.err")"
}

# unlock_to_the_shell WHO: a key brings the prompt up, Return gives the right password; the
# saver ends with status 0 and the shell behind takes keys again.
unlock_to_the_shell() {
  wl_key x
  sleep 0.5
  wl_key Return
  wait_for_end
  [ "$saver_exit" = 0 ] || fail "$1: the exit status is $saver_exit: $(cat "$e2e_work/saver.err")"
  typed_reaches_shell() { wl_type k; grep -q k "$e2e_work/behind.typed"; }
  wait_for "the shell to take keys after the unlock" 10 typed_reaches_shell
}

# pointer ARGUMENT...: the tests' virtual pointer moves (move DX DY) or clicks (click).
pointer() { "$E2E_POINTER" "$@"; }

# The pointer as on X11: moves that add up to 3 pixels (x plus y) from where it was first seen
# leave the saver running, one more ends it; a click ends it, wherever the pointer is.
case_pointer() {
  start_sway "$1"
  [ -x "${E2E_POINTER:-}" ] || fail "E2E_POINTER does not name the tests' pointer (ctest sets it)"
  "$E2E_POINTER" hold &
  e2e_pids+=($!)
  # The pointer is on the seat, and has come to rest, before the saver starts.
  has_pointer() { swaymsg -t get_inputs -r | jq -e 'any(.[]; .type == "pointer")' >/dev/null; }
  wait_for "the virtual pointer" 10 has_pointer
  make_catalogue 30
  start_saver
  expect_picture_on HEADLESS-1 800 600
  # sway 1.7 shows the saver where the pointer is at once; sway 1.10 only when the pointer next
  # moves, so there the first move is where the pointer is first seen. So the moves add up to
  # 3 pixels from it on 1.7 and to 2 on 1.10; the last one makes 5 and 4.
  pointer move 1 0
  pointer move 1 1
  sleep 0.5  # time for the moves to arrive where they should not end the saver
  expect_running "moves of 3 pixels"
  pointer move 2 0
  wait_for_end
  [ "$saver_exit" = 0 ] || fail "after 4 pixels the exit status is $saver_exit: $(cat "$e2e_work/saver.err")"
  start_saver
  expect_picture_on HEADLESS-1 800 600
  pointer move 1 0  # on sway 1.10, for the saver to have the pointer at all
  sleep 0.5
  expect_running "a move of 1 pixel"
  pointer click
  wait_for_end
  [ "$saver_exit" = 0 ] || fail "after a click the exit status is $saver_exit: $(cat "$e2e_work/saver.err")"
}

# The first output, which shows the picture, unplugged: the saver goes on, black on the other,
# and the pointer there still ends it.
case_frame_output_unplugged() {
  start_sway "$1"
  swaymsg create_output >/dev/null
  shell_on HEADLESS-2 second
  "$E2E_POINTER" hold &
  e2e_pids+=($!)
  make_catalogue 30
  start_saver
  expect_picture_on HEADLESS-1 800 600
  swaymsg output HEADLESS-1 unplug >/dev/null
  one_output() { [ "$(swaymsg -t get_outputs -r | jq length)" = 1 ]; }
  wait_for "HEADLESS-1 to go" 10 one_output
  wait_for "black on HEADLESS-2" 10 output_black HEADLESS-2
  expect_running "its first output unplugged"
  pointer move 1 0  # where the pointer is first seen over the saver
  pointer move 1 0
  sleep 0.5
  expect_running "a move of 1 pixel"
  pointer move 4 0
  wait_for_end
  [ "$saver_exit" = 0 ] || fail "after the pointer moved the exit status is $saver_exit: $(cat "$e2e_work/saver.err")"
  expect_nothing_typed second
}

# The compositor goes away: the saver says so and ends with status 1, instead of running on
# with nothing to show (an orphan that spun on the dead connection).
case_compositor_gone() {
  start_sway "$1"
  make_catalogue 30
  start_saver
  expect_picture_on HEADLESS-1 800 600
  kill "$sway_pid"
  wait_for_end
  [ "$saver_exit" = 1 ] || fail "without its compositor the saver's exit status is $saver_exit"
  grep -q "the Wayland compositor went away" "$e2e_work/saver.err" ||
    fail "the saver did not say why it ended: $(cat "$e2e_work/saver.err")"
}

protect() { echo 'PWProtected=1' >>"$KOVASHOW_WINDIR/control.ini"; }

# shows_no_shell FILE: not one pixel of the logging shell's background (foot's #111111).
shows_no_shell() {
  [ "$(convert "$1" -fill white +opaque '#111111' -fill black -opaque '#111111' -negate \
        -format '%[fx:mean*w*h]' info:)" = 0 ]
}

# super_2: the compositor's binding to workspace 2.
super_2() { wtype -M logo -k 2 -m logo; }

# The session locked: the compositor's workspace binding and typed text reach nothing behind the
# saver, and the screenshot shows only the saver; a wrong password is refused, the right (empty)
# one ends the saver with status 0, and the shell behind takes keys again.
case_locked() {
  start_sway "$1"
  start_wl_shell behind
  make_catalogue 30
  protect
  start_saver
  expect_picture_on HEADLESS-1 800 600
  super_2
  wl_type abc
  wl_key Return
  sleep 1  # time for anything typed to arrive where it should not
  [ "$(focused_workspace)" = 1 ] || fail "Super+2 showed workspace $(focused_workspace) under the lock"
  expect_nothing_typed behind
  shows_no_shell "$(wl_shot locked)" || fail "the shell behind the lock shows on the screen"
  expect_running "a wrong password"
  wl_key Return  # leaves the incorrect-password box
  unlock_to_the_shell "after the right password"
}

# Killed while locked, the session stays locked: keys and the workspace binding reach nothing;
# a second saver takes the lock over and the right password ends it.
case_killed_stays_locked() {
  start_sway "$1"
  start_wl_shell behind
  make_catalogue 30
  protect
  start_saver
  expect_picture_on HEADLESS-1 800 600
  kill -KILL "$saver_pid"
  wait_for_end
  super_2
  wl_type abc
  wl_key Return
  sleep 1
  [ "$(focused_workspace)" = 1 ] || fail "Super+2 showed workspace $(focused_workspace) after the saver died"
  expect_nothing_typed behind
  shows_no_shell "$(wl_shot abandoned)" || fail "the shell shows once the saver died"
  start_saver
  expect_picture_on HEADLESS-1 800 600
  unlock_to_the_shell "the second saver"
}

# Another locker holds the session (here a saver of another Windows directory, which the
# one-saver rule does not stop): the second says so and ends with status 4; the first goes on.
case_another_locker() {
  start_sway "$1"
  make_catalogue 30
  protect
  start_saver
  expect_picture_on HEADLESS-1 800 600
  local first_pid=$saver_pid
  mkdir "$e2e_work/other"
  cp "$KOVASHOW_WINDIR"/*.ini "$e2e_work/other/"
  KOVASHOW_WINDIR=$e2e_work/other start_saver
  wait_for_end
  [ "$saver_exit" = 4 ] || fail "the second locker's exit status is $saver_exit"
  grep -q "another program has locked the session" "$e2e_work/saver.err" ||
    fail "the second locker did not say why: $(cat "$e2e_work/saver.err")"
  saver_pid=$first_pid
  expect_running "a second locker"
  expect_picture_on HEADLESS-1 800 600
}

# Without an X display the windows of our own are Wayland windows too: the saver in a window
# ends on a key with status 0, again and again (SDL's Wayland keyboard code, which served them
# before, crashed here when a virtual keyboard came: "Segmentation fault"), and the set-up
# dialog shows in a 640 x 480 window, floating at that size, that Escape cancels (status 1).
case_windows_without_x() {
  start_sway "$1"
  make_catalogue 30
  local run
  for run in 1 2 3 4 5; do
    KOVASHOW_WINDOWED=640x480 start_saver
    expect_picture_on HEADLESS-1 800 600
    wl_key x
    wait_for_end
    [ "$saver_exit" = 0 ] || fail "run $run in a window ended with status $saver_exit: $(cat "$e2e_work/saver.err")"
  done
  start_saver /c
  set_up_window() {
    swaymsg -t get_tree | jq -e '.. | objects | select(.name? == "kovashow set-up" and
      .type == "floating_con" and .rect.width == 640 and .rect.height == 480)' >/dev/null
  }
  wait_for "the set-up window" 10 set_up_window
  dialog_drawn() {
    local shot
    shot=$(wl_shot set_up)
    # The dialog's face, light grey, at the window's centre (the window is centred: 80, 60).
    [ "$(convert "$shot" -format '%[hex:p{300,200}]' info:)" = C0C0C0 ] ||
      [ "$(convert "$shot" -format '%[hex:p{300,200}]' info:)" = FFFFFF ]
  }
  wait_for "the set-up dialog drawn" 10 dialog_drawn
  wl_key Escape
  wait_for_end
  [ "$saver_exit" = 1 ] || fail "the cancelled set-up ended with status $saver_exit: $(cat "$e2e_work/saver.err")"
}

"case_$1" "$2"
