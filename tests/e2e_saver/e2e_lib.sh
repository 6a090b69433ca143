# Helpers of the end-to-end tests, sourced by each test script: a private X server, programs
# started in the background and stopped at the end, the screen probe's conversation, and
# screenshots with their pixels. Every wait has a generous limit so that a hang fails the test
# instead of stalling the suite; no test measures how fast anything happens.
set -euo pipefail

readonly E2E_SKIP=77
e2e_work=$(mktemp -d "${TMPDIR:-/tmp}/e2e_saver.XXXXXX")
e2e_pids=()

# e2e_descendants PID: the processes below PID, the deepest first.
e2e_descendants() {
  local child
  for child in $(pgrep -P "$1" || true); do
    e2e_descendants "$child"
    echo "$child"
  done
}

# stop_process PID: SIGTERM, and SIGKILL when it has not ended 5 s later (fluxbox can hang in
# its shutdown).
stop_process() {
  kill "$1" 2>/dev/null || return 0
  local tries=100
  while kill -0 "$1" 2>/dev/null && [ "$(awk '{ print $3 }' "/proc/$1/stat" 2>/dev/null)" != Z ]; do
    tries=$((tries - 1))
    [ "$tries" -gt 0 ] || { kill -KILL "$1" 2>/dev/null; break; }
    sleep 0.05
  done
  wait "$1" 2>/dev/null || true
}

e2e_cleanup() {
  local i rest pid
  # Taken before anything ends: a program a started one started (the saver kovashow-idle runs)
  # would otherwise outlive its parent and go on writing into the work folder.
  rest=$(e2e_descendants $$)
  # The last started first: the programs under test before their X server.
  for ((i = ${#e2e_pids[@]} - 1; i >= 0; i--)); do
    stop_process "${e2e_pids[i]}"
  done
  # Gone before their files go.
  for pid in $rest; do stop_process "$pid"; done
  # E2E_KEEP=1 keeps the screenshots and logs, to look at after a failure.
  if [ -n "${E2E_KEEP:-}" ]; then echo "kept $e2e_work" >&2; else rm -rf "$e2e_work"; fi
}
trap e2e_cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# wait_for DESCRIPTION SECONDS COMMAND...: runs COMMAND until it succeeds.
wait_for() {
  local what=$1 seconds=$2
  shift 2
  local tries=$((seconds * 20))
  until "$@"; do
    tries=$((tries - 1))
    [ "$tries" -gt 0 ] || fail "gave up waiting for $what"
    sleep 0.05
  done
}

# use_display: DISPLAY names the server that wrote its display number to $e2e_work/display; the
# desktop variables of the caller's session are cleared.
use_display() {
  export DISPLAY=":$(head -n1 "$e2e_work/display")"
  unset WAYLAND_DISPLAY XSCREENSAVER_WINDOW KOVASHOW_WINDOWED KOVASHOW_SCREEN
}

# start_x WIDTHxHEIGHT: a fresh Xvfb on a free display number, which it picks itself; DISPLAY
# names it (use_display).
start_x() {
  command -v Xvfb >/dev/null || { echo "SKIP: Xvfb is not installed"; exit "$E2E_SKIP"; }
  local tool
  for tool in xdotool xwd convert; do
    command -v "$tool" >/dev/null || fail "$tool is missing (./run installs it)"
  done
  : >"$e2e_work/display"
  Xvfb -displayfd 3 -screen 0 "${1}x24" -nolisten tcp -noreset 3>"$e2e_work/display" \
    2>"$e2e_work/xvfb.log" &
  xvfb_pid=$!
  e2e_pids+=("$xvfb_pid")
  wait_for "Xvfb to start" 20 xvfb_ready
  use_display
}

xvfb_ready() {
  grep -q '^[0-9]' "$e2e_work/display" && return 0
  if ! kill -0 "$xvfb_pid" 2>/dev/null; then
    cat "$e2e_work/xvfb.log" >&2
    fail "Xvfb did not start"
  fi
  return 1
}

# start_probe: the screen probe, reading commands from `probe_say`; its output in $probe_out.
probe_out=$e2e_work/probe.out
start_probe() {
  [ -x "${E2E_SCREEN_PROBE:-}" ] || fail "E2E_SCREEN_PROBE does not name the probe (ctest sets it)"
  mkfifo "$e2e_work/probe.in"
  : >"$probe_out"
  # Opened for reading and writing, so that neither end waits for the other to open it.
  exec 4<>"$e2e_work/probe.in"
  "$E2E_SCREEN_PROBE" <&4 >"$probe_out" 2>"$e2e_work/probe.err" &
  probe_pid=$!
  e2e_pids+=("$probe_pid")
  wait_for "the probe to open its screen" 20 probe_ready
}
probe_ready() {
  grep -q '^ready' "$probe_out" && return 0
  if ! kill -0 "$probe_pid" 2>/dev/null; then
    cat "$e2e_work/probe.err" >&2
    fail "the probe ended before it was ready"
  fi
  return 1
}
probe_say() { echo "$*" >&4; }

# count_lines PATTERN: how many of the probe's lines match the extended regex PATTERN.
count_lines() { grep -cE "$1" "$probe_out" || true; }
has_lines() { [ "$(count_lines "$1")" -ge "$2" ]; }

# probe_ask COMMAND PATTERN: says COMMAND, waits for one more line matching PATTERN, prints it.
probe_ask() {
  local before
  before=$(count_lines "$2")
  probe_say "$1"
  wait_for "an answer to '$1'" 20 has_lines "$2" $((before + 1))
  grep -E "$2" "$probe_out" | tail -n1
}

# screenshot NAME: the whole X screen as $e2e_work/NAME.xwd; prints the path.
screenshot() {
  xwd -root -silent >"$e2e_work/$1.xwd"
  echo "$e2e_work/$1.xwd"
}
# pixel FILE X Y: the pixel's colour as RRGGBB in hex.
pixel() { convert "$1" -format "%[hex:p{$2,$3}]" info:; }
# expect_pixel FILE X Y RRGGBB
expect_pixel() {
  local got
  got=$(pixel "$1" "$2" "$3")
  [ "$got" = "$4" ] || fail "pixel ($2, $3) is $got, expected $4"
}

# grabs: whether the keyboard and the pointer are grabbed, as the X probe ($E2E_X_PROBE) tells,
# on one line: "keyboard free pointer free " or with "held" for either.
grabs() { "$E2E_X_PROBE" grabs | tr '\n' ' '; }

# cpu_ticks PID: user plus system time the process has used, in clock ticks.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

# start_wm [NAME]: a window manager on the display (openbox unless NAME says fluxbox, i3 or
# xfwm4), managing what opens after it, as on a person's desktop; wm_pid is its process. i3 runs
# without its bar; xfwm4 on a session bus of its own, without its compositor.
start_wm() {
  local name=${1:-openbox}
  command -v "$name" >/dev/null || fail "$name is missing (./run installs it)"
  mkdir -p "$e2e_work/home"
  case $name in
    openbox) set -- openbox --sm-disable ;;
    fluxbox) set -- fluxbox ;;
    i3)
      printf '# i3 config file (v4)\nfont pango:monospace 8\n' >"$e2e_work/i3.config"
      set -- i3 -c "$e2e_work/i3.config" ;;
    xfwm4)
      # A session bus of the test's own, stopped with the rest (dbus-run-session, stopped by a
      # signal, leaves its bus running).
      dbus-daemon --session --nofork --print-address=3 3>"$e2e_work/bus" 2>/dev/null &
      e2e_pids+=($!)
      has_bus() { [ -s "$e2e_work/bus" ]; }
      wait_for "the session bus" 20 has_bus
      set -- env DBUS_SESSION_BUS_ADDRESS="$(head -n1 "$e2e_work/bus")" xfwm4 --compositor=off ;;
    *) fail "no window manager $name" ;;
  esac
  # Their settings and caches go to the test's own home.
  HOME=$e2e_work/home "$@" >"$e2e_work/$name.log" 2>&1 &
  wm_pid=$!
  e2e_pids+=("$wm_pid")
  wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
  wait_for "$name to manage the screen" 20 wm_running
}

# start_shell NAME: an xterm titled NAME whose shell writes every byte typed into it, at once,
# to $e2e_work/NAME.typed; waits until its window is on the screen (a window not yet mapped
# cannot take the focus) and sets shell_window to it.
start_shell() {
  : >"$e2e_work/$1.typed"
  xterm -T "$1" -geometry 80x24+20+20 \
    -e sh -c "stty raw -echo; exec cat >'$e2e_work/$1.typed'" &
  e2e_pids+=($!)
  shell_window=$(xdotool search --sync --onlyvisible --name "^$1\$" | head -n1)
  # The shell reads the terminal once stty has run; a byte typed now would still count.
  sleep 0.5
}

# expect_nothing_typed NAME: the shell NAME received no byte.
expect_nothing_typed() {
  [ ! -s "$e2e_work/$1.typed" ] ||
    fail "the shell behind the saver received: $(od -c "$e2e_work/$1.typed" | head -n3)"
}

# start_two_displays: an X server with two displays side by side, 800x600 (the primary) and
# 640x480 to its right: Xorg's dummy driver with two heads. Xvfb cannot do it (its Xinerama
# screens all sit at the origin, and its RandR has one output), so where Xorg or its dummy
# driver is missing or cannot start (it needs root) the test is skipped.
start_two_displays() {
  local driver=/usr/lib/xorg/modules/drivers/dummy_drv.so
  command -v Xorg >/dev/null && [ -e "$driver" ] ||
    { echo "SKIP: two displays need Xorg and its dummy driver (xserver-xorg-video-dummy)"; exit "$E2E_SKIP"; }
  cat >"$e2e_work/xorg.conf" <<'CONF'
Section "Device"
  Identifier "dummy"
  Driver "dummy"
  VideoRam 65536
  Option "Monitor-DUMMY0" "primary"
  Option "Monitor-DUMMY1" "second"
EndSection
Section "Monitor"
  Identifier "primary"
  HorizSync 5.0-1000.0
  VertRefresh 5.0-200.0
  Modeline "800x600" 40.00 800 840 968 1056 600 601 605 628
  Option "PreferredMode" "800x600"
  Option "Primary" "true"
  Option "Enable" "true"
EndSection
Section "Monitor"
  Identifier "second"
  HorizSync 5.0-1000.0
  VertRefresh 5.0-200.0
  Modeline "640x480" 25.18 640 656 752 800 480 490 492 525
  Option "PreferredMode" "640x480"
  Option "RightOf" "primary"
  Option "Enable" "true"
EndSection
Section "Screen"
  Identifier "screen"
  Device "dummy"
  Monitor "primary"
  DefaultDepth 24
  SubSection "Display"
    Depth 24
    Virtual 1440 600
  EndSubSection
EndSection
CONF
  : >"$e2e_work/display"
  Xorg -displayfd 3 -config "$e2e_work/xorg.conf" -logfile "$e2e_work/xorg.log" -noreset \
    -nolisten tcp -novtswitch -sharevts 3>"$e2e_work/display" 2>"$e2e_work/xorg.err" &
  xvfb_pid=$!
  e2e_pids+=("$xvfb_pid")
  local tries=200
  until grep -q '^[0-9]' "$e2e_work/display"; do
    if ! kill -0 "$xvfb_pid" 2>/dev/null || [ $((tries -= 1)) -le 0 ]; then
      echo "SKIP: Xorg with the dummy driver did not start: $(tail -n1 "$e2e_work/xorg.err")"
      exit "$E2E_SKIP"
    fi
    sleep 0.05
  done
  use_display
}
