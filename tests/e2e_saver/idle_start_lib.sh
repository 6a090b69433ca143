# Helpers of the tests that run kovashow-idle, on X11 and on Wayland alike (sourced by their
# libraries, after the saver tests' helpers): kovashow-idle started in the background, the saver
# it started, and how often a process has woken.

start_idle() {
  "$E2E_KOVASHOW_IDLE" >"$e2e_work/idle.out" 2>"$e2e_work/idle.err" &
  idle_pid=$!
  e2e_pids+=("$idle_pid")
}

# The saver kovashow-idle started, if one runs: its process id.
saver_child() { pgrep -P "$idle_pid" kovashow; }
saver_runs() { saver_child >/dev/null; }
no_saver() { ! saver_runs; }
expect_no_saver() {
  saver_runs && fail "a saver started $1"
  kill -0 "$idle_pid" 2>/dev/null || fail "kovashow-idle ended: $(cat "$e2e_work/idle.err")"
}

# wakeups PID: how often the process has waited so far (voluntary context switches).
wakeups() { awk '/^voluntary_ctxt_switches/ { print $2 }' "/proc/$1/status"; }
