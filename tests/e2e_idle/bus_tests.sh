#!/usr/bin/env bash
# kovashow-idle with the session's buses, each test on its own X server and its own buses:
# programs' inhibits through org.freedesktop.ScreenSaver on a private session bus, and logind's
# idle inhibitors, Lock and sleep from the logind stand-in (logind_standin.py: logind itself
# cannot run here) on a private bus in the system bus's place. Usage: bus_tests.sh CASE.
source "$(dirname "$0")/idle_lib.sh"

# start_desktop TIMEOUT [PASSWORD]: X, the catalogue and the settings.
start_desktop() {
  start_x 800x600
  make_catalogue 30
  settings 1 "$1"
  password_flag "${2:-0}"
}
# start_all TIMEOUT [PASSWORD]: the same and kovashow-idle on the buses started before.
start_all() {
  start_desktop "$@"
  start_idle
}

# uninhibit PID OUTPUT: the inhibiting client PID calls UnInhibit; waits until it has.
uninhibit() {
  kill -USR1 "$1"
  uninhibited() { grep -qs uninhibited "$1"; }
  wait_for "UnInhibit" 20 uninhibited "$2"
}

# No saver while an inhibit stands, a saver once it is gone; --status names it meanwhile.
case_inhibit_then_uninhibit() {
  start_session_bus
  start_all 600
  wait_for_service
  start_inhibitor film "Film Player" "Playing a film"
  wait_for "kovashow-idle to name the inhibit" 20 idle_said "Film Player holds the saver back: Playing a film"
  # The short timeout only once the inhibit stands, so that no saver can start before it.
  settings 1 1
  local status
  status=$("$E2E_KOVASHOW_IDLE" --status) || fail "--status failed"
  echo "$status"
  grep -qF "held back by: Film Player: Playing a film" <<<"$status" || fail "--status does not name the inhibit"
  # Three times the timeout: the saver would have started.
  sleep 3
  expect_no_saver "while Film Player inhibited it"
  uninhibit "$inhibitor_film" "$e2e_work/film.out"
  wait_for "the saver after UnInhibit" 20 saver_runs
  [ "$(screensaver_call GetActive)" = true ] || fail "GetActive is not true while the saver runs"
}

# An inhibit ends with its caller's connection; of two callers', each ends on its own, and only
# its caller can lift it.
case_inhibits_of_two_callers() {
  start_session_bus
  start_all 600
  wait_for_service
  start_inhibitor film "Film Player" "Playing a film"
  start_inhibitor call "Video Call" "In a call"
  wait_for "kovashow-idle to see both inhibits" 20 idle_said "Video Call holds the saver back"
  settings 1 1
  local cookie
  cookie=$(head -n1 "$e2e_work/call.out")
  local refusal
  refusal=$(screensaver_call UnInhibit "$cookie") && fail "another caller lifted the inhibit of Video Call"
  [ "$refusal" = "org.freedesktop.DBus.Error.InvalidArgs: no inhibit with cookie $cookie from this caller" ] ||
    fail "UnInhibit from another caller: $refusal"
  uninhibit "$inhibitor_film" "$e2e_work/film.out"
  sleep 3
  expect_no_saver "while Video Call still inhibited it"
  # Video Call leaves the bus without UnInhibit.
  kill "$inhibitor_call"
  wait_for "kovashow-idle to see Video Call gone" 20 idle_said "Video Call no longer holds the saver back"
  wait_for "the saver once both inhibits ended" 20 saver_runs
}

# SimulateActivity counts as input: the count starts again.
case_simulate_activity() {
  start_session_bus
  start_all 600
  wait_for_service
  start_client active keep-active 5
  started() { grep -qs started "$e2e_work/active.out"; }
  wait_for "the first SimulateActivity" 20 started
  # The short timeout once the calls come, so that no saver can start before them.
  settings 1 3
  finished() { [ "$(wc -l <"$e2e_work/active.out")" = 2 ]; }
  wait_for "the calls to end" 20 finished
  expect_no_saver "while SimulateActivity came every half second"
  local idle
  idle=$(tail -n1 "$e2e_work/active.out")
  [ "$idle" = 0 ] || fail "GetSessionIdleTime is $idle right after SimulateActivity"
  wait_for "the saver once the calls stopped" 20 saver_runs
}

# A desktop's own power manager keeps the name: kovashow-idle waits behind it and takes the name
# only once it has gone.
case_another_owner() {
  start_session_bus
  start_client owner own org.freedesktop.ScreenSaver
  local owner=$client_pid
  owned() { grep -qs owned "$e2e_work/owner.out"; }
  wait_for "the other owner" 20 owned
  start_all 600
  wait_for "kovashow-idle to see the other owner" 20 \
    idle_said "another program owns org.freedesktop.ScreenSaver on the session bus"
  local pid
  pid=$(bus session call org.freedesktop.DBus /org/freedesktop/DBus org.freedesktop.DBus \
    GetConnectionUnixProcessID org.freedesktop.ScreenSaver)
  [ "$pid" = "$owner" ] || fail "org.freedesktop.ScreenSaver is owned by process $pid, not the other owner $owner"
  kill "$owner"
  wait_for_service
}

# The loop sleeps while it counts toward a long timeout and while an inhibit stands.
case_asleep_while_counting_and_inhibited() {
  start_session_bus
  start_all 600
  wait_for_service
  expect_asleep 10 "counting toward a 600 s timeout"
  start_inhibitor film "Film Player" "Playing a film"
  wait_for "kovashow-idle to name the inhibit" 20 idle_said "Film Player holds the saver back"
  expect_asleep 10 "while an inhibit stands"
}

# logind's Lock starts the saver at once, protected by its password, and is ignored without one.
case_lock() {
  start_desktop 600 0
  start_logind
  start_idle
  wait_for "kovashow-idle to follow logind" 20 idle_said "no session bus"
  logind Lock
  wait_for "kovashow-idle to ignore the Lock" 20 idle_said "ignored: the saver has no password"
  expect_no_saver "at Lock without a password"
  logind_said "delay taken" && fail "a delay for sleep was taken without a password"
  password_flag 1
  wait_for "the delay for sleep once the password is on" 20 logind_said "delay taken: sleep"
  logind Lock
  wait_for_saver_picture 800 600
  # Protected: a key brings the password prompt over the picture instead of ending it.
  local left top
  left=$(picture_left 800 600)
  top=$(picture_top 800 600)
  prompt_shown() { saver_runs && ! shows_picture "$(screenshot prompt)" "$left" "$top"; }
  xdotool key x
  wait_for "the password prompt" 10 prompt_shown
  saver_runs || fail "a key ended the saver that Lock started"
}

# Before sleep the delay goes only once the saver holds the keyboard and the pointer; after the
# wake a new delay is taken.
case_sleep_waits_for_the_hold() {
  start_desktop 600 1
  # The stand-in asks the X server for the grabs at the moment the delay is released.
  start_logind
  start_idle
  wait_for "the delay for sleep" 20 logind_said "delay taken: sleep"
  logind Sleep true
  wait_for "the delay to be released" 20 logind_said "delay released: sleep"
  grep -F "delay released: sleep" "$e2e_work/logind.log"
  grep -qF "delay released: sleep; grabs: keyboard held pointer held" "$e2e_work/logind.log" ||
    fail "the delay was released before the saver held the input"
  saver_runs || fail "no saver runs after sleep"
  logind Sleep false
  taken_again() { [ "$(grep -c "delay taken: sleep" "$e2e_work/logind.log")" = 2 ]; }
  wait_for "a new delay after the wake" 20 taken_again
}

# A block inhibitor of kind idle holds the saver back and is named; once it goes the saver starts.
case_idle_block() {
  start_desktop 1
  start_logind
  logind BlockIdle "Film Player" "Playing a film"
  start_idle
  wait_for "kovashow-idle to name the idle inhibitor" 20 \
    idle_said "logind's idle inhibitor holds the saver back: Film Player (Playing a film)"
  sleep 3
  expect_no_saver "while logind had an idle inhibitor"
  logind UnblockIdle
  wait_for "the saver once the idle inhibitor went" 20 saver_runs
}

# --status names the instance lock's holder; without a running kovashow-idle it says so.
case_status() {
  start_session_bus
  make_catalogue 30
  if "$E2E_KOVASHOW_IDLE" --status 2>"$e2e_work/status.err"; then fail "--status succeeded with none running"; fi
  grep -qF "none runs in this session" "$e2e_work/status.err" || fail "--status said: $(cat "$e2e_work/status.err")"
  start_all 600
  wait_for_service
  hold_instance_lock
  local status
  status=$("$E2E_KOVASHOW_IDLE" --status) || fail "--status failed"
  echo "$status"
  grep -qF "screen saving: on, after 600 s without input" <<<"$status" || fail "--status lacks the settings"
  grep -qF "instance lock $KOVASHOW_WINDIR/.kovashow-$(id -u).lock: held by process $lock_holder" <<<"$status" ||
    fail "--status does not name the lock's holder"
}

"case_$1"
