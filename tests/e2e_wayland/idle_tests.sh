# kovashow-idle on headless sway through the compositor's idle notification: ext-idle-notify-v1
# on 1.10, org_kde_kwin_idle on 1.7. bash idle_tests.sh CASE VERSION.
source "$(dirname "$0")/wayland_lib.sh"
source "$(dirname "$0")/../e2e_saver/idle_start_lib.sh"

[ -x "${E2E_KOVASHOW_IDLE:-}" ] || fail "E2E_KOVASHOW_IDLE does not name the program (ctest sets it)"

# settings ACTIVE TIMEOUT: win.ini and system.ini as the set-up dialog writes them.
settings() {
  printf '[Windows]\nScreenSaveActive=%s\nScreenSaveTimeOut=%s\n' "$1" "$2" >"$KOVASHOW_WINDIR/win.ini"
  printf '[Boot]\nSCRNSAVE.EXE=%s\n' "$KOVASHOW_WINDIR\\kovashow.scr" >"$KOVASHOW_WINDIR/system.ini"
}

saver_picture_up() {
  saver_runs && shows_picture "$(wl_shot idle HEADLESS-1)" "$(picture_left 800 600)" "$(picture_top 800 600)"
}

# After the timeout the saver starts and shows its picture; kovashow-idle does not wake while
# it counts; a key ends the saver and, after the timeout again, the next one starts.
case_starts_after_timeout_and_again() {
  start_sway "$1"
  make_catalogue 30
  settings 1 3
  start_idle
  # A second inside the 3 s of counting: no wakeup at all.
  local before
  idle_sleeps() { [ "$(awk '{ print $3 }' "/proc/$idle_pid/stat")" = S ]; }
  wait_for "kovashow-idle to sleep" 10 idle_sleeps
  sleep 0.5
  before=$(wakeups "$idle_pid")
  sleep 1
  [ "$(wakeups "$idle_pid")" = "$before" ] ||
    fail "kovashow-idle woke $(($(wakeups "$idle_pid") - before)) times while it counted"
  expect_no_saver "before the timeout"
  wait_for "the saver to start" 20 saver_runs
  wait_for "the saver's picture" 20 saver_picture_up
  [ "$(saver_child | wc -l)" = 1 ] || fail "more than one saver runs"
  wl_key x
  wait_for "the saver to end" 10 no_saver
  wait_for "the saver to start again" 20 saver_runs
}

# Keys every half second hold the saver back; once they stop, it comes.
case_not_while_keys_come() {
  start_sway "$1"
  make_catalogue 30
  settings 1 2
  start_idle
  local i
  for i in $(seq 8); do
    wl_key Shift_L
    sleep 0.5
  done
  expect_no_saver "while keys came"
  wait_for "the saver to start after the keys" 20 saver_runs
}

# A window that inhibits idling (as a playing video does) holds the saver back; once the
# inhibition ends, the saver comes.
case_not_while_inhibited() {
  start_sway "$1"
  start_wl_shell video
  swaymsg '[app_id=video] inhibit_idle open' >/dev/null
  make_catalogue 30
  settings 1 2
  start_idle
  sleep 4
  expect_no_saver "while a window inhibited idling"
  swaymsg '[app_id=video] inhibit_idle none' >/dev/null
  wait_for "the saver to start once idling is allowed" 20 saver_runs
}

"case_$1" "$2"
