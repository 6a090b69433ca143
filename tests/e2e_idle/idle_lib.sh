# Helpers of the tests of kovashow-idle (they source the saver tests' helpers): its settings,
# kovashow-idle started and the saver it started, its wakeups; a private session bus and a
# private "system" bus for each test, each its own dbus-daemon, with the logind stand-in on the
# latter, and programs that inhibit.
source "$(dirname "${BASH_SOURCE[0]}")/../e2e_saver/saver_lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/../e2e_saver/idle_start_lib.sh"

e2e_idle_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
[ -x "${E2E_KOVASHOW_IDLE:-}" ] || fail "E2E_KOVASHOW_IDLE does not name the program (ctest sets it)"
# Debian's own Python, for which python3-dbus and python3-gi are installed (another python3 may
# come first in PATH).
readonly e2e_python=/usr/bin/python3
# No bus of the caller's session is reached: only those a test starts itself.
export DBUS_SESSION_BUS_ADDRESS=unix:path=$e2e_work/no-session-bus
export DBUS_SYSTEM_BUS_ADDRESS=unix:path=$e2e_work/no-system-bus

# settings ACTIVE TIMEOUT [SAVER]: win.ini and system.ini as the set-up dialog writes them; the
# saver is the Windows directory followed by \kovashow.scr unless SAVER is given.
settings() {
  replace_file win.ini "$(printf '[Windows]\nScreenSaveActive=%s\nScreenSaveTimeOut=%s' "$1" "$2")"
  replace_file system.ini "$(printf '[Boot]\nSCRNSAVE.EXE=%s' "${3:-$KOVASHOW_WINDIR\\kovashow.scr}")"
}

# replace_file NAME TEXT: a new file renamed over NAME in the Windows directory, as the platform
# saves its files.
replace_file() {
  printf '%s\n' "$2" >"$KOVASHOW_WINDIR/.$1.new"
  mv "$KOVASHOW_WINDIR/.$1.new" "$KOVASHOW_WINDIR/$1"
}

# password_flag 0|1: the saver's password switch in control.ini, as the set-up dialog writes it.
password_flag() {
  printf '[Zentor Screen Saver]\nSpeed=30\nPWProtected=%s\n' "$1" >"$KOVASHOW_WINDIR/control.ini"
}

# start_bus NAME VARIABLE: a dbus-daemon of its own; VARIABLE (exported) holds its address.
start_bus() {
  command -v dbus-daemon >/dev/null || fail "dbus-daemon is missing (./run installs it)"
  "$e2e_python" -c 'import dbus, gi' 2>/dev/null || fail "python3-dbus or python3-gi is missing (./run installs them)"
  : >"$e2e_work/$1.address"
  dbus-daemon --session --nofork --nopidfile --print-address=3 3>"$e2e_work/$1.address" \
    >/dev/null 2>"$e2e_work/$1.log" &
  e2e_pids+=($!)
  bus_ready() { grep -q '^unix:' "$e2e_work/$1.address"; }
  wait_for "the $1 bus" 20 bus_ready "$1"
  export "$2=$(head -n1 "$e2e_work/$1.address")"
}

# start_session_bus: DBUS_SESSION_BUS_ADDRESS names a fresh bus.
start_session_bus() { start_bus session DBUS_SESSION_BUS_ADDRESS; }

# bus BUS ARGUMENT...: bus_client.py on the session or the system bus. Started in the
# background, it is a child of its own (its pid is not $!); start_client below is.
bus() {
  local address=$DBUS_SESSION_BUS_ADDRESS
  [ "$1" = system ] && address=$DBUS_SYSTEM_BUS_ADDRESS
  shift
  "$e2e_python" "$e2e_idle_dir/bus_client.py" "$address" "$@"
}
# start_client NAME ARGUMENT...: bus_client.py on the session bus in the background, its output
# in $e2e_work/NAME.out; client_pid is its pid.
start_client() {
  local name=$1
  shift
  "$e2e_python" "$e2e_idle_dir/bus_client.py" "$DBUS_SESSION_BUS_ADDRESS" "$@" \
    >"$e2e_work/$name.out" 2>"$e2e_work/$name.err" &
  client_pid=$!
  e2e_pids+=("$client_pid")
}
screensaver_call() {
  bus session call org.freedesktop.ScreenSaver /org/freedesktop/ScreenSaver \
    org.freedesktop.ScreenSaver "$@"
}

# start_logind: the logind stand-in on a fresh bus that DBUS_SYSTEM_BUS_ADDRESS names; its log in
# $e2e_work/logind.log.
start_logind() {
  start_bus system DBUS_SYSTEM_BUS_ADDRESS
  "$e2e_python" "$e2e_idle_dir/logind_standin.py" "$DBUS_SYSTEM_BUS_ADDRESS" >"$e2e_work/logind.log" \
    2>"$e2e_work/logind.err" &
  e2e_pids+=($!)
  wait_for "the logind stand-in" 20 logind_said ready
}
logind_said() { grep -qsF "$1" "$e2e_work/logind.log"; }
# logind COMMAND [ARGUMENT...]: what the test asks of the stand-in (BlockIdle, Lock, Sleep...).
logind() {
  bus system call org.freedesktop.login1 /org/freedesktop/login1 \
    org.kovashow.test.LogindStandin "$@" >/dev/null
}

# start_inhibitor NAME APPLICATION REASON: a program that holds an inhibit; its pid in
# inhibitor_NAME, its output in $e2e_work/NAME.out.
start_inhibitor() {
  start_client "$1" inhibit "$2" "$3"
  printf -v "inhibitor_$1" '%s' "$client_pid"
  has_cookie() { grep -qs '^[0-9]' "$e2e_work/$1.out"; }
  wait_for "the inhibit of $1" 20 has_cookie "$1"
}

# hold_instance_lock: a process that holds the saver's instance lock, as a running saver does;
# sets lock_holder to its pid.
hold_instance_lock() {
  local lock=$KOVASHOW_WINDIR/.kovashow-$(id -u).lock
  local program='import fcntl, sys, time; f = open(sys.argv[1], "w"); fcntl.flock(f, fcntl.LOCK_EX); print("held", flush=True); time.sleep(300)'
  "$e2e_python" -c "$program" "$lock" >"$e2e_work/lock_holder.out" &
  lock_holder=$!
  e2e_pids+=("$lock_holder")
  lock_held() { grep -qs held "$e2e_work/lock_holder.out"; }
  wait_for "the instance lock to be held" 20 lock_held
}

idle_said() { grep -qsF "$1" "$e2e_work/idle.err"; }
# wait_for_service: kovashow-idle answers on the session bus.
wait_for_service() {
  serves() { screensaver_call GetActive >/dev/null 2>&1; }
  wait_for "kovashow-idle on the session bus" 20 serves
}

# wait_for_saver_picture WIDTH HEIGHT: the started saver shows its picture.
wait_for_saver_picture() {
  local left top
  left=$(picture_left "$1" "$2")
  top=$(picture_top "$1" "$2")
  picture_up() { saver_runs && shows_picture "$(screenshot latest)" "$left" "$top"; }
  wait_for "the saver's picture" 20 picture_up
}

# expect_asleep SECONDS WHAT: kovashow-idle does not wake in SECONDS; prints the count.
expect_asleep() {
  local before after
  before=$(wakeups "$idle_pid")
  sleep "$1"
  after=$(wakeups "$idle_pid")
  echo "kovashow-idle $2: $((after - before)) wakeups in $1 s"
  [ $((after - before)) -eq 0 ] || fail "kovashow-idle woke $((after - before)) times in $1 s $2"
}
