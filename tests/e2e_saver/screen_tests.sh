#!/usr/bin/env bash
# The desktop screen under a real X server, through the screen probe: what it shows, the input
# it reports, the cursor and the grabs, its sleep between events, and how it fails without a
# display. Usage: screen_tests.sh CASE (the functions named case_*).
source "$(dirname "$0")/e2e_lib.sh"

case_draws_frame() {
  start_x 1024x768
  start_probe
  grep -qx 'ready 1024x768' "$probe_out" || fail "the screen is not the display's size: $(head -n1 "$probe_out")"
  local shot
  shot=$(screenshot card)
  expect_pixel "$shot" 0 0 FFFFFF
  expect_pixel "$shot" 1023 767 FFFFFF
  expect_pixel "$shot" 16 8 FF0000
  expect_pixel "$shot" 79 39 FF0000
  expect_pixel "$shot" 80 39 000080
  expect_pixel "$shot" 512 384 000080
  # Drawn again when the desktop asks: a window mapped over it and gone leaves the frame whole.
  xlogo -geometry 200x200+400+300 &
  local logo=$!
  wait_for "xlogo's window" 20 xdotool search --sync --name xlogo >/dev/null
  kill "$logo"; wait "$logo" 2>/dev/null || true
  sleep 0.5
  shot=$(screenshot after_expose)
  expect_pixel "$shot" 500 400 000080
}

# xdotool key | the key-down and character lines the probe reports for it, in order
key_cases=(
  "a|KeyDown vk=41 alt=0 shift=0 control=0 char=61"
  "shift+a|KeyDown vk=10 alt=0 shift=1 control=0 char=00;KeyDown vk=41 alt=0 shift=1 control=0 char=41"
  "ctrl+a|KeyDown vk=11 alt=0 shift=0 control=1 char=00;KeyDown vk=41 alt=0 shift=0 control=1 char=01"
  "alt|KeyDown vk=12 alt=1 shift=0 control=0 char=00"
  "alt+F4|KeyDown vk=12 alt=1 shift=0 control=0 char=00;KeyDown vk=73 alt=1 shift=0 control=0 char=00"
  "7|KeyDown vk=37 alt=0 shift=0 control=0 char=37"
  "F1|KeyDown vk=70 alt=0 shift=0 control=0 char=00"
  "F12|KeyDown vk=7B alt=0 shift=0 control=0 char=00"
  "Left Up Right Down|KeyDown vk=25 alt=0 shift=0 control=0 char=00;KeyDown vk=26 alt=0 shift=0 control=0 char=00;KeyDown vk=27 alt=0 shift=0 control=0 char=00;KeyDown vk=28 alt=0 shift=0 control=0 char=00"
  "Home End Delete|KeyDown vk=24 alt=0 shift=0 control=0 char=00;KeyDown vk=23 alt=0 shift=0 control=0 char=00;KeyDown vk=2E alt=0 shift=0 control=0 char=00"
  "BackSpace Tab Return Escape space|KeyDown vk=08 alt=0 shift=0 control=0 char=08;KeyDown vk=09 alt=0 shift=0 control=0 char=09;KeyDown vk=0D alt=0 shift=0 control=0 char=0D;KeyDown vk=1B alt=0 shift=0 control=0 char=1B;KeyDown vk=20 alt=0 shift=0 control=0 char=20"
  "shift+Tab|KeyDown vk=10 alt=0 shift=1 control=0 char=00;KeyDown vk=09 alt=0 shift=1 control=0 char=09"
  "KP_Add KP_Enter|KeyDown vk=6B alt=0 shift=0 control=0 char=2B;KeyDown vk=0D alt=0 shift=0 control=0 char=0D"
  "semicolon bracketleft|KeyDown vk=BA alt=0 shift=0 control=0 char=3B;KeyDown vk=DB alt=0 shift=0 control=0 char=5B"
)

# check_keys CASE...: sends each case's keys in turn, then compares all that was reported.
check_keys() {
  local expected=$e2e_work/expected.txt item keys lines
  : >"$expected"
  for item in "$@"; do
    keys=${item%%|*}
    lines=${item#*|}
    # Word splitting on purpose: a case may press several keys one after the other.
    # shellcheck disable=SC2086
    xdotool key $keys
    tr ';' '\n' <<<"$lines" >>"$expected"
  done
  local want
  want=$(wc -l <"$expected")
  wait_for "$want key presses to be reported" 20 has_lines '^(KeyDown|Character)' "$want"
  grep -E '^(KeyDown|Character)' "$probe_out" >"$e2e_work/got.txt"
  diff -u "$expected" "$e2e_work/got.txt" || fail "the keys above were reported differently"
}

case_keys() {
  start_x 640x480
  start_probe
  check_keys "${key_cases[@]}"
  grep -qx 'KeyUp vk=41 alt=0 shift=0 control=0 char=00' "$probe_out" || fail "no release of A"
  grep -qx 'KeyUp vk=12 alt=1 shift=0 control=0 char=00' "$probe_out" || fail "no Alt release"
}

# The code follows what the layout says a key is; text comes in the ANSI set; a key the layout
# gives no Latin meaning is known by its place (the French 2 key types é).
case_keys_french_layout() {
  start_x 640x480
  setxkbmap -layout fr
  start_probe
  check_keys \
    "a|KeyDown vk=41 alt=0 shift=0 control=0 char=61" \
    "eacute|KeyDown vk=32 alt=0 shift=0 control=0 char=E9" \
    "q|KeyDown vk=51 alt=0 shift=0 control=0 char=71"
}

case_mouse() {
  start_x 640x480
  start_probe
  xdotool mousemove 300 200
  wait_for "the move" 20 has_lines '^MouseMove x=300 y=200$' 1
  xdotool click 1 click 3 click 2
  wait_for "three clicks" 20 has_lines '^ButtonUp' 3
  local got
  got=$(grep -E '^Button' "$probe_out" | tr '\n' ';')
  [ "$got" = "ButtonDown button=0 x=300 y=200;ButtonUp button=0 x=300 y=200;ButtonDown button=1 x=300 y=200;ButtonUp button=1 x=300 y=200;ButtonDown button=2 x=300 y=200;ButtonUp button=2 x=300 y=200;" ] ||
    fail "buttons reported as: $got"
  # Moving the pointer moves the real one, clamped to the screen.
  [ "$(probe_ask 'warp 10 20' '^cursor')" = "cursor 10 20" ] || fail "warp to (10, 20)"
  [ "$(xdotool getmouselocation --shell | head -n2 | tr '\n' ' ')" = "X=10 Y=20 " ] ||
    fail "the X pointer is not where the screen put it"
  [ "$(probe_ask 'warp 640 480' '^cursor')" = "cursor 639 479" ] || fail "warp past the corner"
  [ "$(probe_ask 'warp -5 -5' '^cursor')" = "cursor 0 0" ] || fail "warp before the origin"
  xdotool mousemove 123 45
  [ "$(probe_ask where '^cursor')" = "cursor 123 45" ] || fail "position after another program moved it"
}

case_cursor_and_grabs() {
  start_x 640x480
  [ "$("$E2E_X_PROBE" cursor)" = "cursor visible" ] || fail "the bare server's cursor reads as hidden"
  [ "$(grabs)" = "keyboard free pointer free " ] || fail "grabs before the probe"
  start_probe
  [ "$(grabs)" = "keyboard held pointer held " ] ||
    fail "the full-screen screen does not hold the keyboard and the pointer"
  probe_ask "cursor off" '^ok' >/dev/null
  [ "$("$E2E_X_PROBE" cursor)" = "cursor hidden" ] || fail "the cursor still shows"
  probe_ask "cursor on" '^ok' >/dev/null
  [ "$("$E2E_X_PROBE" cursor)" = "cursor visible" ] || fail "the cursor does not come back"
}

# Focus taken by another program's window is FocusLost; getting it back is FocusGained.
case_focus() {
  start_x 640x480
  export KOVASHOW_WINDOWED=320x200
  start_probe
  local window
  window=$(xdotool search --sync --name '^kovashow$' | head -n1)
  xdotool windowfocus --sync "$window"
  xlogo -geometry 100x100+500+300 &
  e2e_pids+=($!)
  local logo
  logo=$(xdotool search --sync --name xlogo | head -n1)
  xdotool windowfocus "$logo"
  wait_for "FocusLost" 20 has_lines '^FocusLost$' 1
  xdotool windowfocus "$window"
  wait_for "FocusGained" 20 has_lines '^FocusGained$' 1
}

case_windowed() {
  start_x 1024x768
  export KOVASHOW_WINDOWED=320x200
  start_probe
  grep -qx 'ready 320x200' "$probe_out" || fail "the screen is not the window's size: $(head -n1 "$probe_out")"
  local window
  window=$(xdotool search --sync --name '^kovashow$' | head -n1)
  xdotool getwindowgeometry "$window" | grep -q 'Geometry: 320x200' || fail "the window is not 320x200"
  [ "$(grabs)" = "keyboard free pointer free " ] ||
    fail "a window for trying the saver out must not hold the input"
  # The window's top left pixel is the frame's; positions are the window's.
  eval "$(xdotool getwindowgeometry --shell "$window")"
  expect_pixel "$(screenshot windowed)" "$X" "$Y" FFFFFF
  expect_pixel "$e2e_work/windowed.xwd" $((X + 20)) $((Y + 10)) FF0000
  xdotool mousemove $((X + 7)) $((Y + 9))
  wait_for "the move inside the window" 20 has_lines '^MouseMove x=7 y=9$' 1
}

# Inside a foreign window: here the root window stands for the one a host program hands over.
case_foreign_window() {
  start_x 800x600
  XSCREENSAVER_WINDOW=$(xwininfo -root | awk '/Window id:/ { print $4 }')
  export XSCREENSAVER_WINDOW
  start_probe
  grep -qx 'ready 800x600' "$probe_out" || fail "the screen is not the window's size: $(head -n1 "$probe_out")"
  local shot
  shot=$(screenshot foreign)
  expect_pixel "$shot" 0 0 FFFFFF
  expect_pixel "$shot" 20 10 FF0000
  expect_pixel "$shot" 400 300 000080
  [ "$(grabs)" = "keyboard free pointer free " ] ||
    fail "inside a host's window the host holds the input, not the saver"
}

# Between events the screen sleeps: waiting 3 s for input that does not come, it wakes only to
# renew its hold on the input once a second (a few round trips to the X server each time). The
# probe counts its own wakeups over the wait alone; polling every 20 ms would be 150 of them.
# A request the X server refuses (a window gone before the server read the request naming it)
# does not end the program, as Xlib's own handler would: a saver must not die and free the screen.
case_protocol_error() {
  start_x 640x480
  start_probe
  probe_ask xerror '^survived' >/dev/null
  kill -0 "$probe_pid" 2>/dev/null || fail "the screen ended on an X protocol error"
  probe_ask where '^cursor' >/dev/null
}

case_idle_sleeps() {
  start_x 640x480
  start_probe
  local answer wakeups
  answer=$(probe_ask "idle 3000" '^idled')
  echo "while idle for 3 s: $answer"
  wakeups=$(sed -n 's/.*wakeups=\([0-9]*\).*/\1/p' <<<"$answer")
  [ -n "$wakeups" ] || fail "no wakeup count in: $answer"
  [ "$wakeups" -le 20 ] || fail "the screen woke $wakeups times while idle for 3 s"
}

# Without a usable display the screen says why in one line and the program ends at once.
case_no_display() {
  local cases=(
    "DISPLAY= WAYLAND_DISPLAY=|no display (DISPLAY and WAYLAND_DISPLAY are unset); run it on a desktop, or set KOVASHOW_SCREEN=WIDTHxHEIGHT for the headless screen"
    "DISPLAY=:59999|cannot use the display \":59999\" ("
    "DISPLAY=:59999 KOVASHOW_WINDOWED=800|KOVASHOW_WINDOWED=\"800\" is not WIDTHxHEIGHT (two numbers from 1 to 32767, such as 800x600)"
    "DISPLAY=:59999 XSCREENSAVER_WINDOW=window|XSCREENSAVER_WINDOW=\"window\" is not a window id (a number such as 0x2a00007)"
  )
  local item settings message status
  for item in "${cases[@]}"; do
    settings=${item%%|*}
    message=${item#*|}
    status=0
    # shellcheck disable=SC2086
    env -u WAYLAND_DISPLAY -u XSCREENSAVER_WINDOW -u KOVASHOW_WINDOWED $settings \
      timeout 20 "$E2E_SCREEN_PROBE" </dev/null >/dev/null 2>"$e2e_work/err" || status=$?
    [ "$status" = 2 ] || fail "[$settings] exit status $status, expected 2"
    [ "$(wc -l <"$e2e_work/err")" = 1 ] || fail "[$settings] not one line: $(cat "$e2e_work/err")"
    grep -qF "screen_probe: $message" "$e2e_work/err" || fail "[$settings] said: $(cat "$e2e_work/err")"
  done
}

"case_$1"
