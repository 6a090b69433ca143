#!/usr/bin/env bash
# bench/first_picture/wayland_key_to_clear.sh BUILD_DIR PICTURES: on a headless sway 1.10
# (1920x1080), the saver showing a 24-bit 1920x1080 photograph with a tick every second; keys
# at 20 spread moments of the show. For each, the time from the compositor's key event reaching
# the saver to the saver taking its surfaces away (both as the saver's Wayland log stamps them):
# what the saver itself takes to clear the screen; and its peak memory while it shows.
set -euo pipefail
build=$(cd "$1" && pwd)
pictures=$(cd "$2" && pwd)
export E2E_KOVASHOW=$build/kovashow E2E_CBMTOOL=$build/cbmtool E2E_MAKE_SAMPLES=$build/make_samples
source "$(dirname "$0")/../../tests/e2e_wayland/wayland_lib.sh"
start_sway 1.10 1920x1080

photo="$pictures/photo24-Dune.bmp"
mkdir -p "$e2e_work/windir/pictures"
"$build/cbmtool" pack "$photo" "$e2e_work/windir/pictures/photo.cbm"
"$build/cbmtool" pack "$photo" "$e2e_work/windir/pictures/again.cbm"
printf '[Pictures]\nphoto=\nagain=\n[Paths]\nDest=%s\n' "$e2e_work/windir/pictures" >"$e2e_work/windir/kovashow.ini"
printf '[Zentor Screen Saver]\nSpeed=1\nShow Text=0\n' >"$e2e_work/windir/control.ini"
export KOVASHOW_WINDIR=$e2e_work/windir

# stamp PATTERN LOG: the Wayland log's time stamp (ms) of the first line matching PATTERN.
stamp() { grep -m1 -E "$1" "$2" | sed 's/^\[ *\([0-9.]*\)\].*/\1/'; }

keys=() starts=() peaks=()
for after in 0 130 260 390 520 650 780 910 1040 1170 1300 1430 1560 1690 1820 1950 2080 2210 2340 2470; do
  log=$e2e_work/wayland.log
  WAYLAND_DEBUG=1 "$build/kovashow" /s 2>"$log" &
  pid=$!
  # The first picture: the frame's first commit with a buffer after the module drew.
  committed() { [ "$(grep -c 'wl_surface@[0-9]*.attach' "$log")" -ge 3 ]; }
  wait_for "the first picture" 20 committed
  sleep "$(awk -v ms="$after" 'BEGIN { print ms / 1000 }')"
  peaks+=("$(awk '/^VmHWM/ { print $2 }' "/proc/$pid/status")")
  wtype -k space
  wait "$pid" || true
  key=$(stamp 'wl_keyboard@[0-9]+\.key\(' "$log")
  cleared=$(stamp 'zwlr_layer_surface_v1@[0-9]+\.destroy\(' "$log")
  keys+=("$(awk -v a="$key" -v b="$cleared" 'BEGIN { printf "%.1f", b - a }')")
done
printf '%s\n' "${keys[@]}" | sort -n | awk '{ v[NR] = $1 } END {
  printf "key to screen cleared by the saver, 20 keys over 2.5 s of a show ticking every second: median %.1f ms, 90th percentile %.1f ms, most %.1f ms (goal: 90th percentile at most 20 ms)\n", v[int((NR + 1) / 2)], v[int(NR * 0.9 + 0.5)], v[NR] }'
printf '%s\n' "${peaks[@]}" | sort -n | awk '{ v[NR] = $1 } END {
  printf "peak memory while showing: median %.1f MiB, most %.1f MiB\n", v[int((NR + 1) / 2)] / 1024, v[NR] / 1024 }'
