#!/usr/bin/env bash
# kovashow-idle, the system's idle start, on a private X server: it starts the saver named in
# system.ini after the timeout without input, not while input goes on, not while screen saving
# is off (until the setting changes, also in a Windows directory made again), again after the
# saver ended, and it sleeps meanwhile; it starts nothing but the saver, and says who holds the
# saver's instance lock.
# Usage: idle_tests.sh CASE (the functions named case_*).
source "$(dirname "$0")/../e2e_idle/idle_lib.sh"

case_starts_after_timeout_and_again() {
  start_x 800x600
  make_catalogue 30
  settings 1 2
  xdotool mousemove 100 100
  local input_ns
  input_ns=$(date +%s%N)
  start_idle
  wait_for "the saver to start" 20 saver_runs
  echo "saver started $((($(date +%s%N) - input_ns) / 1000000 - 2000)) ms after the 2 s timeout"
  wait_for_saver_picture 800 600
  echo "its picture on the screen $((($(date +%s%N) - input_ns) / 1000000 - 2000)) ms after the timeout"
  [ "$(saver_child | wc -l)" = 1 ] || fail "more than one saver runs"
  xdotool key x
  wait_for "the saver to end" 10 no_saver
  # The key counts as input: the next saver comes 2 s after it.
  input_ns=$(date +%s%N)
  wait_for_saver_picture 800 600
  echo "again on the screen $((($(date +%s%N) - input_ns) / 1000000 - 2000)) ms after the timeout"
}

# A photo library larger than one show takes its next turn after a saver run once its
# selection is a day old: the catalogue then starts with the first photo the last one left out.
case_turns_the_library_after_a_run() {
  start_x 800x600
  make_catalogue 30
  settings 1 2
  local photos=$e2e_work/photos i
  mkdir -p "$photos"
  convert -size 16x16 xc:red "$photos/p1000.png"
  for i in $(seq 1001 1311); do cp "$photos/p1000.png" "$photos/p$i.png"; done
  "$E2E_CBMTOOL" import --size 16x16 -q --dest "$KOVASHOW_WINDIR/pictures" "$photos" ||
    fail "cbmtool import failed"
  first_title() { sed -n '/^\[Pictures\]/{n;s/^[^=]*=//p;q}' "$KOVASHOW_WINDIR/kovashow.ini"; }
  [ "$(first_title)" = p1000 ] || fail "the show starts with $(first_title)"
  touch -d '25 hours ago' "$KOVASHOW_WINDIR/pictures/.cbmtool-library"
  start_idle
  wait_for "the saver to start" 20 saver_runs
  sleep 1
  xdotool key x
  wait_for "the saver to end" 10 no_saver
  turned() { [ "$(first_title)" = p1311 ]; }
  wait_for "the library's next selection" 30 turned
  # Fresh now: the next run leaves it as it is.
  wait_for "the saver to start again" 20 saver_runs
  sleep 1
  xdotool key x
  wait_for "the saver to end" 10 no_saver
  sleep 2
  [ "$(first_title)" = p1311 ] || fail "a second turn within the day: $(first_title)"
}

case_not_while_input_goes_on() {
  start_x 800x600
  make_catalogue 30
  settings 1 2
  start_idle
  local i
  for i in $(seq 1 12); do
    xdotool mousemove $((100 + i % 2)) 100
    sleep 0.5
  done
  expect_no_saver "while the pointer moved every half second"
  wait_for "the saver once the input stopped" 20 saver_runs
}

# With screen saving off nothing starts, and kovashow-idle sleeps; turning it on (a file of the
# Windows directory replaced, as the set-up dialog does) takes effect without a restart.
case_off_until_the_setting_changes() {
  start_x 800x600
  make_catalogue 30
  settings 0 1
  start_idle
  sleep 0.5
  local before after
  before=$(wakeups "$idle_pid")
  sleep 3
  after=$(wakeups "$idle_pid")
  echo "kovashow-idle with screen saving off: $((after - before)) wakeups in 3 s, $(cpu_ticks "$idle_pid") CPU ticks in all"
  expect_no_saver "with ScreenSaveActive=0"
  [ $((after - before)) -le 1 ] || fail "kovashow-idle woke $((after - before)) times in 3 s with nothing to do"
  settings 1 1
  wait_for "the saver once ScreenSaveActive=1" 20 saver_runs
}

# A value that names anything but the saver starts nothing, and says so in one line: a program
# beside kovashow-idle that is not a saver as well as one that is not there.
case_no_saver_named() {
  start_x 800x600
  make_catalogue 30
  local value
  for value in 'C:\WINDOWS\other.scr' 'C:\WINDOWS\cbmtool.scr' 'kovashow-idle.scr'; do
    settings 1 1 "$value"
    start_idle
    said_refusal() { grep -qsF "refusing SCRNSAVE.EXE=\"$value\" in system.ini" "$e2e_work/idle.err"; }
    wait_for "kovashow-idle to refuse $value" 20 said_refusal
    expect_no_saver "for SCRNSAVE.EXE=$value"
    [ "$(grep -c SCRNSAVE.EXE "$e2e_work/idle.err")" = 1 ] || fail "kovashow-idle said: $(cat "$e2e_work/idle.err")"
    kill "$idle_pid"
    wait "$idle_pid" 2>/dev/null || true
  done
}

# The Windows directory moved away and made again: its new files are read, without a restart.
case_directory_made_again() {
  start_x 800x600
  make_catalogue 30
  settings 0 1
  start_idle
  # It has its watches once it has said what it follows.
  wait_for "kovashow-idle to start" 20 idle_said "no session bus"
  mv "$KOVASHOW_WINDIR" "$KOVASHOW_WINDIR.old"
  mkdir -p "$KOVASHOW_WINDIR"
  cp -a "$KOVASHOW_WINDIR.old/." "$KOVASHOW_WINDIR/"
  settings 1 1
  wait_for "the saver once the new directory says ScreenSaveActive=1" 20 saver_runs
}

# A held instance lock makes the saver step aside; kovashow-idle says who holds it.
case_instance_lock_held() {
  start_x 800x600
  make_catalogue 30
  settings 1 1
  hold_instance_lock
  start_idle
  wait_for "kovashow-idle to name the lock's holder" 20 \
    idle_said "process $lock_holder ($e2e_python -c import fcntl"
  idle_said "holds the saver's instance lock $KOVASHOW_WINDIR/.kovashow-$(id -u).lock, so the saver steps aside" ||
    fail "kovashow-idle said: $(cat "$e2e_work/idle.err")"
}

case_no_display() {
  local status=0
  env -u DISPLAY timeout 20 "$E2E_KOVASHOW_IDLE" </dev/null >/dev/null 2>"$e2e_work/err" || status=$?
  [ "$status" = 1 ] || fail "exit status $status without a display, expected 1"
  [ "$(cat "$e2e_work/err")" = "kovashow-idle: no X display (DISPLAY is unset); run it in a desktop session" ] ||
    fail "without a display it said: $(cat "$e2e_work/err")"
}

"case_$1"
