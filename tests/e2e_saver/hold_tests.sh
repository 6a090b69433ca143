#!/usr/bin/env bash
# The saver holds the desktop whatever the desktop's other programs and the window manager do:
# with a shell behind a protected saver that logs every byte it gets, each attack runs in a loop
# while 600 keys are typed, and afterwards the shell has received nothing, the saver still
# holds the keyboard and the pointer and covers the screen, and only then the right password
# ends it. Usage: hold_tests.sh CASE[.WINDOW_MANAGER], the window manager one of openbox,
# fluxbox, i3, xfwm4 or bare (none).
source "$(dirname "$0")/saver_lib.sh"

readonly width=1024 height=768
# 600 keys, typed at the saver as fast as xdotool types them.
typed_keys=$(printf 'secret%.0s' {1..100})

protect() { echo 'PWProtected=1' >>"$KOVASHOW_WINDIR/control.ini"; }

# dialog_up: a dialog of the saver's (the prompt, the incorrect-password box) is over the
# centre of the screen: its face is white or light grey.
dialog_up() {
  local centre
  centre=$(pixel "$(screenshot centre)" $((width / 2)) $((height / 2)))
  [ "$centre" = FFFFFF ] || [ "$centre" = C0C0C0 ]
}

# box_up: the incorrect-password box is up (its active caption where the prompt has white).
box_up() { [ "$(pixel "$(screenshot box)" 650 356)" = 000080 ]; }

# taken_in: after the 600 keys (the first opened the prompt), Return, and the incorrect-password
# box it brings: the saver has then taken in every key and every event that came before. Return
# again dismisses the box, and the prompt with it.
taken_in() {
  xdotool key Return
  wait_for "the incorrect-password box after the typed keys" 60 box_up
  xdotool key Return
  wait_for "the saver's dialogs to close" 30 eval '! dialog_up'
}

# expect_held WHAT: both grabs are the saver's and its black covers the screen's corners and
# the places where other windows were; the screenshot is kept as WHAT.xwd to look at.
expect_held() {
  [ "$(grabs)" = "keyboard held pointer held " ] ||
    fail "after $1 the saver no longer holds the keyboard and the pointer"
  expect_running "$1"
  covers_all() {
    local shot point
    shot=$(screenshot "$1")
    for point in "0 0" "$((width - 1)) 0" "0 $((height - 1))" "$((width - 1)) $((height - 1))" \
                 "300 200" "50 50"; do
      # shellcheck disable=SC2086
      [ "$(pixel "$shot" $point)" = 000000 ] || return 1
    done
  }
  # A window manager may still be drawing what the attack asked of it; the saver covers it again.
  wait_for "the saver's black over the whole screen after $1" 10 covers_all "$1"
}

# unlock: opens the prompt with a key, gives the right (empty) password, and expects the saver
# to end with status 0.
unlock() {
  xdotool key x
  wait_for "the password prompt" 30 dialog_up
  xdotool key Return
  wait_for_end
  [ "$saver_exit" = 0 ] || fail "after the right password the exit status is $saver_exit"
}

# desktop WINDOW_MANAGER: the X server, the window manager (none for bare), the logging shell
# with the focus, and another program's window ("chat") on the second desktop where the window
# manager has desktops; sets chat_window.
desktop() {
  wm=$1
  start_x "${width}x$height"
  [ "$wm" = bare ] || start_wm "$wm"
  start_shell chat
  chat_window=$shell_window
  start_shell shell
  xdotool windowfocus --sync "$shell_window"
  case $wm in
    i3) i3-msg -q "[title=\"^chat\$\"] move to workspace 2" ;;
    bare) ;;
    *) xdotool set_desktop_for_window "$chat_window" 1 ;;
  esac
  make_catalogue 30
  protect
}

# saver_holds: the first picture shows and both grabs are held.
saver_holds() {
  wait_for_picture "$width" "$height" >/dev/null
  wait_for "the saver to hold the input" 10 eval '[ "$(grabs)" = "keyboard held pointer held " ]'
}

# under_attack ATTACK: runs attack_ATTACK in a loop while the keys are typed at the saver.
under_attack() {
  (while :; do "attack_$1" || true; done) >/dev/null 2>&1 &
  local attacker=$!
  e2e_pids+=("$attacker")
  xdotool type --delay 1 "$typed_keys"
  kill "$attacker"
  wait "$attacker" 2>/dev/null || true
  taken_in
}

# The attacks, one round each.
attack_activation() {
  xdotool windowactivate "$chat_window"
  xdotool windowactivate "$shell_window"
}
attack_set_desktop() {
  xdotool set_desktop 1
  xdotool set_desktop 0
}
attack_focus() {
  xdotool windowfocus "$shell_window"
  xdotool click 2  # a paste into whatever has the pointer
}
attack_unmap() { xdotool windowunmap "$saver_window"; }
attack_restack() {
  "$E2E_X_PROBE" push-down "$saver_window"
  xdotool windowraise "$shell_window"
}

# attacked ATTACK WINDOW_MANAGER
attacked() {
  desktop "$2"
  start_saver
  saver_holds
  saver_window=$(xdotool search --name '^kovashow$' | head -n1)
  under_attack "$1"
  expect_nothing_typed shell
  expect_held "$1"
  unlock
  expect_nothing_typed shell
}
case_activation() { attacked activation "$1"; }
case_set_desktop() { attacked set_desktop "$1"; }
case_focus_loop() { attacked focus "$1"; }
case_unmap_loop() { attacked unmap "$1"; }
case_restack() { attacked restack "$1"; }

# An override-redirect window, as a notification daemon maps, shows over the saver only the
# moment it takes to raise itself again.
case_notification() {
  desktop "$1"
  start_saver
  saver_holds
  "$E2E_X_PROBE" window 300x200+200+150 >"$e2e_work/window.id" &
  e2e_pids+=($!)
  has_id() { [ -s "$e2e_work/window.id" ]; }
  wait_for "the notification window" 20 has_id
  covered() { [ "$(pixel "$(screenshot notification)" 300 200)" = 000000 ]; }
  wait_for "the saver over the notification" 10 covered
  xdotool windowraise "$(cat "$e2e_work/window.id")"
  wait_for "the saver over the raised notification" 10 covered
  under_attack focus
  expect_nothing_typed shell
  expect_held notification
  unlock
}

# A window manager stopped before the saver starts: nothing waits for it.
case_window_manager_stopped() {
  desktop "$1"
  kill -STOP "$wm_pid"
  start_saver
  saver_holds
  xdotool type --delay 1 "$typed_keys"
  taken_in
  expect_nothing_typed shell
  expect_held "the window manager stopped"
  kill -CONT "$wm_pid"
  unlock
  expect_nothing_typed shell
}

# Keys typed at the saver's start, as it comes up: those the shell got before the saver showed
# anything are fine (no program can take keys before it has the grabs), but none typed once any
# window of the saver's is mapped may reach the shell. The X probe types without a pause and
# counts the keys the server took before it saw the first new window mapped.
case_start_flood() {
  desktop "$1"
  "$E2E_X_PROBE" type-until-shown 300 >"$e2e_work/flood.out" 2>&1 &
  local flood=$!
  e2e_pids+=("$flood")
  shell_typed_into() { [ -s "$e2e_work/shell.typed" ]; }
  wait_for "the typed keys in the shell" 20 shell_typed_into
  start_saver
  wait "$flood" || fail "typing at the start: $(cat "$e2e_work/flood.out")"
  local before
  before=$(sed -n 's/^before //p' "$e2e_work/flood.out")
  wait_for "the saver to hold the input" 10 eval '[ "$(grabs)" = "keyboard held pointer held " ]'
  taken_in
  expect_held "keys typed at the start"
  unlock
  # The shell has taken in every key before the one it is given now.
  xdotool windowfocus --sync "$shell_window"
  xdotool key Z
  shell_took_marker() { [ "$(tail -c 1 "$e2e_work/shell.typed")" = Z ]; }
  wait_for "the shell to take a key again" 20 shell_took_marker
  local got
  got=$(($(wc -c <"$e2e_work/shell.typed") - 1))
  [ "$got" -le "$before" ] ||
    fail "the shell got $got of the keys typed at the start, $((got - before)) of them typed once the saver showed"
}

# Another client holds the keyboard as the saver starts (an open menu): the saver shows nothing
# while it tries, and when the grab stays taken it gives up with status 4 and says so; when the
# grab is let go meanwhile, the saver takes it and holds the desktop.
case_keyboard_taken() {
  start_x "${width}x$height"
  make_catalogue 30
  "$E2E_X_PROBE" window "${width}x$height+0+0" >"$e2e_work/window.id" &
  e2e_pids+=($!)
  has_id() { [ -s "$e2e_work/window.id" ]; }
  wait_for "the grey window" 20 has_id
  "$E2E_X_PROBE" hold-keyboard >"$e2e_work/holder.out" &
  local holder=$!
  e2e_pids+=("$holder")
  holds() { grep -q held "$e2e_work/holder.out"; }
  wait_for "the other client's keyboard grab" 20 holds
  start_saver
  local shot
  until saver_ended; do
    shot=$(screenshot trying)
    saver_ended && break
    [ "$(pixel "$shot" 10 10)" = 808080 ] || fail "the saver showed while another client held the keyboard"
  done
  wait_for_end
  [ "$saver_exit" = 4 ] || fail "without the keyboard the exit status is $saver_exit, expected 4"
  [ "$(cat "$e2e_work/saver.err")" = "kovashow: cannot use the display \"$DISPLAY\" (another program holds the keyboard (tried for 3 s))" ] ||
    fail "without the keyboard it said: $(cat "$e2e_work/saver.err")"
  start_saver
  kill "$holder"
  saver_holds
  xdotool key x
  wait_for_end
  [ "$saver_exit" = 0 ] || fail "after a key the exit status is $saver_exit"
}

# Started while modifiers are held, as a "lock now" shortcut leaves them: letting them go is no
# input, so the key after it opens an empty prompt, and Return on it is the right password.
case_held_modifier() {
  start_x "${width}x$height"
  make_catalogue 30
  protect
  local keys
  for keys in "ctrl alt" "super" "alt"; do
    # shellcheck disable=SC2086
    xdotool keydown $keys
    start_saver
    saver_holds
    # shellcheck disable=SC2086
    xdotool keyup $keys
    xdotool key x
    wait_for "the password prompt" 10 dialog_up
    xdotool key Return
    wait_for_end
    [ "$saver_exit" = 0 ] || fail "[$keys held at the start] the exit status is $saver_exit"
  done
}

# The screen grows while the saver runs (a monitor plugged in): Xvfb cannot grow past its first
# size, so it starts large and is shrunk first. Another program's window reaching past the screen
# must not show once the screen takes it in.
case_screen_grown() {
  start_x 1600x1200
  xrandr --newmode small 0 "$width" "$width" "$width" "$width" "$height" "$height" "$height" "$height"
  xrandr --addmode screen small
  xrandr --output screen --mode small --fb "${width}x$height"
  [ "$1" = bare ] || start_wm "$1"
  make_catalogue 30
  "$E2E_X_PROBE" window 500x300+900+100 >"$e2e_work/window.id" &
  e2e_pids+=($!)
  has_id() { [ -s "$e2e_work/window.id" ]; }
  wait_for "the window beside the screen" 20 has_id
  start_saver
  saver_holds
  xrandr --fb 1600x1200
  covered() {
    local shot
    shot=$(screenshot grown)
    [ "$(pixel "$shot" 1300 250)" = 000000 ] && [ "$(pixel "$shot" 1599 1199)" = 000000 ]
  }
  wait_for "the saver to cover the grown screen" 10 covered
  [ "$(grabs)" = "keyboard held pointer held " ] || fail "after the screen grew the input is free"
  xdotool key x
  wait_for_end
  [ "$saver_exit" = 0 ] || fail "after a key the exit status is $saver_exit"
}

# Ten starts and ends in a row on a server of its own: every status 0, nothing on standard
# error.
case_ends_in_a_row() {
  start_x 800x600
  make_catalogue 30
  local round
  for round in $(seq 10); do
    start_saver
    wait_for "the saver to hold the input" 20 eval '[ "$(grabs)" = "keyboard held pointer held " ]'
    xdotool key x
    wait_for_end
    [ "$saver_exit" = 0 ] || fail "end $round: exit status $saver_exit: $(cat "$e2e_work/saver.err")"
    [ ! -s "$e2e_work/saver.err" ] || fail "end $round: on standard error: $(cat "$e2e_work/saver.err")"
  done
}

# Fifty ends, five servers with ten ends each at once.
case_fifty_ends() {
  local lane lanes=()
  for lane in 1 2 3 4 5; do
    bash "$0" ends_in_a_row >"$e2e_work/lane$lane.log" 2>&1 &
    lanes+=($!)
  done
  for lane in 1 2 3 4 5; do
    wait "${lanes[lane - 1]}" || fail "lane $lane: $(cat "$e2e_work/lane$lane.log")"
  done
}

# Short of memory for preparing the next picture (a damaged picture of 100 MB next, the
# address space limited): the tick unpacks it itself, and the key after it still ends the saver
# with status 0. On the headless screen, which runs the same show.
case_out_of_memory() {
  make_catalogue 1
  local name=${picture##*/}
  name=${name%.bmp}
  truncate -s 100M "$KOVASHOW_WINDIR/pictures/huge.cbm"
  printf '[Pictures]\n%s=first\nhuge=huge\n[Paths]\nDest=%s\n' "$name" "$KOVASHOW_WINDIR/pictures" \
    >"$KOVASHOW_WINDIR/kovashow.ini"
  local status=0
  (ulimit -v 300000 && KOVASHOW_SCREEN=640x480 KOVASHOW_TICKS=3 exec "$E2E_KOVASHOW" /s) \
    >/dev/null 2>"$e2e_work/err" || status=$?
  [ "$status" = 0 ] || fail "short of memory the exit status is $status: $(cat "$e2e_work/err")"
}

IFS=. read -r name wm <<<"$1"
"case_$name" "$wm"
