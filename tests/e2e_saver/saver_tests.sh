#!/usr/bin/env bash
# The saver itself, `kovashow /s`, on a private X server: the first picture and its texts on
# the screen, the input that ends it and the input that does not, the hidden cursor, the grabs,
# and its sleep between pictures. Usage: saver_tests.sh CASE (the functions named case_*).
source "$(dirname "$0")/saver_lib.sh"

# white_box SHOT GEOMETRY: the bounding box (WxH+X+Y) of the white pixels inside GEOMETRY.
white_box() {
  convert "$1" -crop "$2" +repage -fill black +opaque white -format '%@' info:
}

case_first_picture() {
  start_x 1024x768
  make_catalogue 30
  cp -r "$KOVASHOW_WINDIR" "$e2e_work/headless_windir"
  sed -i "s|^Dest=.*|Dest=$e2e_work/headless_windir/pictures|" "$e2e_work/headless_windir/kovashow.ini"
  start_saver
  wait_for_picture 1024 768
  local left top
  left=$(picture_left 1024 768)
  top=$(picture_top 1024 768)
  # Black all round the picture, up to its edges.
  local point
  for point in "0 100" "1023 600" "$((left - 1)) 384" "$((left + picture_width)) 384" \
               "512 $((top - 1))" "512 $((top + picture_height))" "100 700" "900 60"; do
    # shellcheck disable=SC2086
    expect_pixel "$shot" $point 000000
  done
  # The banner at the top and the title at the bottom: black text on white, each one line,
  # centred.
  local band geometry box width height x y
  for band in "banner 1024x40+0+0" "title 1024x40+0+728"; do
    geometry=${band#* }
    box=$(white_box "$shot" "$geometry")
    [[ $box =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]] || fail "no ${band%% *} in $geometry"
    width=${BASH_REMATCH[1]} height=${BASH_REMATCH[2]} x=${BASH_REMATCH[3]} y=${BASH_REMATCH[4]}
    [ "$width" -gt 40 ] && [ "$height" -ge 10 ] && [ "$height" -le 24 ] ||
      fail "the ${band%% *} is not one line of text: $box"
    [ $((x + width / 2 - 512)) -ge -2 ] && [ $((x + width / 2 - 512)) -le 2 ] ||
      fail "the ${band%% *} is not centred: $box"
    [ "$(convert "$shot" -crop "$geometry" +repage -crop "$box" +repage -format '%k' info:)" -gt 1 ] ||
      fail "the ${band%% *} has no text: $box"
  done
  [ "$(white_box "$shot" 1024x40+0+0 | cut -d+ -f3)" -le 2 ] || fail "the banner is not at the top edge"
  [ "$(white_box "$shot" 1024x40+0+728 | cut -d+ -f3)" -ge 16 ] || fail "the title is not at the bottom edge"
  # Pixel for pixel what the headless screen shows after the same first tick.
  mkdir "$e2e_work/snapshots"
  KOVASHOW_SCREEN=1024x768 KOVASHOW_SNAPSHOTS=$e2e_work/snapshots KOVASHOW_TICKS=1 \
    KOVASHOW_WINDIR=$e2e_work/headless_windir "$E2E_KOVASHOW" /s
  local differing
  differing=$(compare -metric AE "$shot" "$e2e_work/snapshots/tick-0001.png" null: 2>&1 || true)
  [ "$differing" = 0 ] || fail "$differing pixels differ from the headless screen's first picture"
  expect_running "showing its first picture"
}

# Each of these ends the saver at once with exit status 0.
ending_input=(
  "key x"
  "key alt"
  "key Escape"
  "click 1"
  "click 3"
  "click 2"
)

case_input_ends_it() {
  start_x 800x600
  make_catalogue 30
  local input
  for input in "${ending_input[@]}"; do
    start_saver
    wait_for_picture 800 600 >/dev/null
    # shellcheck disable=SC2086
    xdotool $input
    wait_for_end
    [ "$saver_exit" = 0 ] || fail "after '$input' the exit status is $saver_exit: $(cat "$e2e_work/saver.err")"
  done
}

# Movement counts from where the pointer was when the saver started: 2 pixels is not input,
# 2 more (x distance plus y distance 4) is.
case_pointer_threshold() {
  start_x 800x600
  xdotool mousemove 400 300
  make_catalogue 30
  start_saver
  wait_for_picture 800 600
  xdotool mousemove 402 300
  sleep 1
  expect_running "a move of 2 pixels"
  xdotool mousemove 402 302
  wait_for_end
  [ "$saver_exit" = 0 ] || fail "after a move of 4 pixels the exit status is $saver_exit"
}

case_cursor_hidden_and_input_held() {
  start_x 800x600
  make_catalogue 30
  start_saver
  wait_for_picture 800 600
  [ "$("$E2E_X_PROBE" cursor)" = "cursor hidden" ] || fail "the pointer shows over the saver"
  [ "$(grabs)" = "keyboard held pointer held " ] ||
    fail "the saver does not hold the keyboard and the pointer"
  expect_running "the probes"
}

# Between pictures the saver sleeps: no CPU time while it waits for the next one.
case_sleeps_between_pictures() {
  start_x 1024x768
  make_catalogue 30
  start_saver
  wait_for_picture 1024 768
  local before after
  before=$(cpu_ticks "$saver_pid")
  sleep 3
  after=$(cpu_ticks "$saver_pid")
  echo "CPU between pictures over 3 s: $((after - before)) ticks"
  expect_running "3 s"
  [ $((after - before)) -le 3 ] || fail "the saver used $((after - before)) ticks of CPU in 3 s between pictures"
}

# Tried out in a window: the screen is the window, the picture centred in it.
case_windowed() {
  start_x 1024x768
  make_catalogue 30
  export KOVASHOW_WINDOWED=640x480
  start_saver
  local window
  window=$(xdotool search --sync --name '^kovashow$' | head -n1)
  eval "$(xdotool getwindowgeometry --shell "$window")"
  wait_for_picture 640 480 "$X" "$Y"
  xdotool key x
  wait_for_end
  [ "$saver_exit" = 0 ] || fail "after a key in a window the exit status is $saver_exit"
}

# With protection on and no password stored, only an empty entry passes: typed letters must
# reach the prompt's field for a wrong entry to keep the saver running.
case_password_prompt() {
  start_x 1024x768
  make_catalogue 30
  echo 'PWProtected=1' >>"$KOVASHOW_WINDIR/control.ini"
  start_saver
  wait_for_picture 1024 768
  local left top
  left=$(picture_left 1024 768)
  top=$(picture_top 1024 768)
  prompt_shown() { ! shows_picture "$(screenshot prompt)" "$left" "$top"; }
  xdotool key x
  wait_for "the password prompt over the picture" 10 prompt_shown
  expect_running "a key with protection on"
  xdotool type abc
  xdotool key Return
  sleep 1
  expect_running "a wrong password"
  xdotool key Return  # leaves the incorrect-password box; the saver goes on
  sleep 1
  expect_running "the incorrect-password box"
  local before
  before=$(screenshot before_second_prompt)
  screen_changed() {
    [ "$(compare -metric AE "$before" "$(screenshot second_prompt)" null: 2>&1 || true)" != 0 ]
  }
  xdotool key x
  wait_for "the password prompt again" 10 screen_changed
  xdotool key Return
  wait_for_end
  [ "$saver_exit" = 0 ] || fail "after the right (empty) password the exit status is $saver_exit"
}

# A picture folder others can write to: a link planted as curpic$.tmp is never written through,
# and FIFOs planted as curpic$.tmp and as the settings files never block a tick while the saver
# holds the keyboard and the pointer: the next key still ends it.
case_hostile_picture_folder() {
  start_x 800x600
  make_catalogue 1
  start_saver
  wait_for_picture 800 600
  local temporary=$KOVASHOW_WINDIR/pictures/curpic\$.tmp
  echo "the user's own file" >"$e2e_work/victim"
  ln -sf "$e2e_work/victim" "$temporary"
  sleep 2.5  # two ticks
  rm "$KOVASHOW_WINDIR/control.ini" "$KOVASHOW_WINDIR/kovashow.ini"
  mkfifo "$KOVASHOW_WINDIR/control.ini" "$KOVASHOW_WINDIR/kovashow.ini"
  # Renamed over whatever stands there: a tick may write a new curpic$.tmp at any moment.
  mkfifo "$KOVASHOW_WINDIR/pictures/fifo"
  mv -f "$KOVASHOW_WINDIR/pictures/fifo" "$temporary"
  sleep 2.5
  expect_running "the planted files"
  xdotool key x
  wait_for_end
  [ "$saver_exit" = 0 ] || fail "after a key the exit status is $saver_exit: $(cat "$e2e_work/saver.err")"
  [ "$(cat "$e2e_work/victim")" = "the user's own file" ] || fail "a tick wrote through the link"
}

# --- Input held whatever other programs do. With protection on and no password stored, the
# empty entry is the right password.

protect() { echo 'PWProtected=1' >>"$KOVASHOW_WINDIR/control.ini"; }

expect_input_held() {
  [ "$(grabs)" = "keyboard held pointer held " ] ||
    fail "after $1 the saver no longer holds the keyboard and the pointer"
  expect_running "$1"
}

# dialog_up WIDTH HEIGHT: a dialog of the saver's (the prompt, the incorrect-password box) is
# over the centre of the screen: its face is white or light grey, where the saver shows the
# picture or, once a dialog has gone, black.
dialog_up() {
  local centre
  centre=$(pixel "$(screenshot centre)" $(($1 / 2)) $(($2 / 2)))
  [ "$centre" = FFFFFF ] || [ "$centre" = C0C0C0 ]
}

# unlock WIDTH HEIGHT: closes whatever dialog is open (Escape, until none is), opens the
# password prompt with a key, gives the right (empty) password and expects the saver to end
# with status 0.
unlock() {
  local tries=20
  while dialog_up "$1" "$2"; do
    tries=$((tries - 1))
    [ "$tries" -gt 0 ] || fail "the saver's dialogs do not close with Escape"
    xdotool key Escape
    sleep 0.5
  done
  xdotool key x
  wait_for "the password prompt" 10 dialog_up "$1" "$2"
  xdotool key Return
  wait_for_end
  [ "$saver_exit" = 0 ] || fail "after the right password the exit status is $saver_exit"
}

# Under a window manager with a shell behind the saver: Alt+Tab neither hides the saver nor
# hands the keyboard to the shell, and nothing typed after it reaches the shell.
case_alt_tab_under_window_manager() {
  start_x 1024x768
  start_wm
  start_shell shell
  xdotool windowfocus --sync "$shell_window"
  make_catalogue 30
  protect
  start_saver
  wait_for_picture 1024 768 >/dev/null
  xdotool key alt+Tab
  sleep 0.5
  xdotool key alt+Tab type "echo typed"
  xdotool key Return
  sleep 1
  expect_nothing_typed shell
  expect_input_held "Alt+Tab"
  screenshot after_alt_tab >/dev/null
  expect_pixel "$e2e_work/after_alt_tab.xwd" 5 5 000000
  unlock 1024 768
  expect_nothing_typed shell
}

# A program that opens a window while the saver runs (under the window manager, which gives
# new windows the focus) gets no key, and the saver keeps the input.
case_popup_under_window_manager() {
  start_x 1024x768
  start_wm
  make_catalogue 30
  protect
  start_saver
  wait_for_picture 1024 768 >/dev/null
  # The saver's window is override-redirect: the window manager neither manages nor stacks it.
  local saver_window
  saver_window=$(xdotool search --sync --name '^kovashow$' | head -n1)
  xwininfo -id "$saver_window" | grep -q 'Override Redirect State: yes' ||
    fail "the saver's window is managed by the window manager"
  start_shell popup
  xdotool type "echo typed"
  xdotool key Return
  sleep 1
  expect_nothing_typed popup
  expect_input_held "a window opened by another program"
  # The saver stays on top: where the new window is, the screen shows the saver's black.
  expect_pixel "$(screenshot popup)" 300 200 000000
  unlock 1024 768
  expect_nothing_typed popup
}

# Another client sets the X focus to its own window (on the bare server, and under the window
# manager with a shell behind the saver): the keyboard stays with the saver, whose closing
# check the next key starts, and the shell gets nothing.
focus_taken() {
  start_x 800x600
  [ "$1" = window_manager ] && start_wm
  start_shell shell
  local clock
  xclock -geometry 100x100+600+10 &
  e2e_pids+=($!)
  clock=$(xdotool search --sync --class xclock | head -n1)
  make_catalogue 30
  for protection in off on; do
    [ "$protection" = on ] && protect
    start_saver
    wait_for_picture 800 600 >/dev/null
    xdotool windowfocus "$clock"
    sleep 0.5
    xdotool windowfocus "$shell_window"
    sleep 0.5
    expect_input_held "other clients took the focus (protection $protection)"
    if [ "$protection" = off ]; then
      xdotool key x
      wait_for_end
      [ "$saver_exit" = 0 ] || fail "a key after the focus moved: exit status $saver_exit"
    else
      unlock 800 600
    fi
  done
  expect_nothing_typed shell
}
case_focus_taken_by_another_client() { focus_taken bare; }
case_focus_taken_under_window_manager() { focus_taken window_manager; }

# A second saver while one runs makes no window, ends at once with status 0, and leaves the
# first with the input.
case_second_start() {
  start_x 800x600
  make_catalogue 30
  protect
  start_saver
  wait_for_picture 800 600 >/dev/null
  local status=0
  timeout 20 "$E2E_KOVASHOW" /s >/dev/null 2>"$e2e_work/second.err" || status=$?
  [ "$status" = 0 ] || fail "the second saver's exit status is $status: $(cat "$e2e_work/second.err")"
  grep -q '^kovashow: another saver runs on .*; this one steps aside$' "$e2e_work/second.err" ||
    fail "the second saver did not say that it steps aside: $(cat "$e2e_work/second.err")"
  [ "$(xdotool search --name '^kovashow$' | wc -l)" = 1 ] || fail "the second saver made a window"
  expect_input_held "a second start"
  unlock 800 600
}

# The button nudge (one pixel right and one up) is where the pointer stays after the saver.
case_nudge_after_exit() {
  start_x 800x600
  make_catalogue 30
  xdotool mousemove 400 300
  start_saver
  wait_for_picture 800 600 >/dev/null
  xdotool click 1
  wait_for_end
  [ "$saver_exit" = 0 ] || fail "after a click the exit status is $saver_exit"
  sleep 0.5
  [ "$(xdotool getmouselocation --shell | head -n2 | tr '\n' ' ')" = "X=401 Y=299 " ] ||
    fail "the pointer is at $(xdotool getmouselocation) after the saver, not at (401, 299)"
}

# Two displays: the show on the primary one, the other covered black, the pointer hidden and
# the input held on both.
case_two_displays() {
  start_two_displays
  # Another program's grey window fills the second display until the saver covers it.
  "$E2E_X_PROBE" window 640x480+800+0 >"$e2e_work/window.id" &
  e2e_pids+=($!)
  has_id() { [ -s "$e2e_work/window.id" ]; }
  wait_for "the window on the second display" 20 has_id
  expect_pixel "$(screenshot before)" 1100 240 808080
  make_catalogue 30
  xdotool mousemove 1000 300
  start_saver
  wait_for_picture 800 600 >/dev/null
  local point
  for point in "800 0" "1100 240" "1439 479" "805 475"; do
    # shellcheck disable=SC2086
    expect_pixel "$shot" $point 000000
  done
  expect_input_held "covering two displays"
  [ "$("$E2E_X_PROBE" cursor)" = "cursor hidden" ] || fail "the pointer shows over the saver"
  xdotool key x
  wait_for_end
  [ "$saver_exit" = 0 ] || fail "after a key the exit status is $saver_exit"
}

# A screen-saver host's preview pane: --window-id (with --root, as the pane's command line may
# have it) draws the show into that window, small; the host holds the input, so neither a key
# nor a move ends it or opens the password prompt, and a signal does.
case_host_window() {
  start_x 1024x768
  make_catalogue 30
  protect
  "$E2E_X_PROBE" window 400x300+100+200 >"$e2e_work/window.id" &
  e2e_pids+=($!)
  has_id() { [ -s "$e2e_work/window.id" ]; }
  wait_for "the host's window" 20 has_id
  local window
  window=$(cat "$e2e_work/window.id")
  local line
  for line in "--window-id $window" "--root --window-id $window"; do
    # shellcheck disable=SC2086
    start_saver $line
    wait_for_picture 400 300 100 200 >/dev/null
    expect_pixel "$shot" 99 199 000000
    [ "$(xdotool search --name '^kovashow' | wc -l)" = 0 ] || fail "[$line] opened a window of its own"
    xdotool mousemove 300 350 key x
    sleep 1
    expect_running "[$line] a key and a move"
    local left top
    left=$((100 + $(picture_left 400 300))) top=$((200 + $(picture_top 400 300)))
    shows_picture "$(screenshot after_input)" "$left" "$top" || fail "[$line] a prompt or a change after input"
    [ "$(grabs)" = "keyboard free pointer free " ] ||
      fail "[$line] inside a host's window the saver grabbed the input"
    kill "$saver_pid"
    wait_for_end
  done
}

# A host window that does not exist ends the saver with one line and status 1, not an X error.
case_host_window_missing() {
  start_x 800x600
  make_catalogue 30
  local item status
  for item in "XSCREENSAVER_WINDOW=0x7ffffff|/s|there is no window 0x7ffffff (XSCREENSAVER_WINDOW) on it" \
              "XSCREENSAVER_WINDOW=|--window-id 0x7fffffe|there is no window 0x7fffffe (--window-id) on it"; do
    IFS='|' read -r setting line message <<<"$item"
    status=0
    # shellcheck disable=SC2086
    env "$setting" timeout 20 "$E2E_KOVASHOW" $line >/dev/null 2>"$e2e_work/err" || status=$?
    [ "$status" = 1 ] || fail "[$setting $line] exit status $status, expected 1"
    [ "$(wc -l <"$e2e_work/err")" = 1 ] || fail "[$setting $line] not one line: $(cat "$e2e_work/err")"
    grep -qF "kovashow: cannot use the display \"$DISPLAY\" ($message)" "$e2e_work/err" ||
      fail "[$setting $line] said: $(cat "$e2e_work/err")"
  done
}

case_no_display() {
  local status=0
  env -u DISPLAY -u WAYLAND_DISPLAY -u KOVASHOW_SCREEN timeout 20 "$E2E_KOVASHOW" /s \
    </dev/null >/dev/null 2>"$e2e_work/err" || status=$?
  [ "$status" = 1 ] || fail "exit status $status without a display, expected 1"
  [ "$(cat "$e2e_work/err")" = "kovashow: no display (DISPLAY and WAYLAND_DISPLAY are unset); run it on a desktop, or set KOVASHOW_SCREEN=WIDTHxHEIGHT for the headless screen" ] ||
    fail "without a display it said: $(cat "$e2e_work/err")"
}

"case_$1"
