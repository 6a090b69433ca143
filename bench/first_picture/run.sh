#!/usr/bin/env bash
# bench/first_picture/run.sh BUILD_DIR PICTURES: start to first picture on a 1920x1080 Xvfb
# desktop, the saver showing a 24-bit 1920x1080 photograph against an image viewer (feh) showing
# the same picture from PNG; medians of 7 runs of whole processes, each with its peak memory.
# Then the time from a key to the saver's picture leaving the screen, keys at spread moments of
# a show that unpacks a new 1920x1080 picture every second.
set -euo pipefail
build=$1
pictures=$2
command -v Xvfb >/dev/null && command -v feh >/dev/null ||
  { echo "first picture: needs Xvfb and feh; skipped"; exit 0; }
work=$(mktemp -d)
xvfb_pid=
cleanup() { [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT

photo="$pictures/photo24-Dune.bmp"
convert "$photo" "$work/photo.png"
mkdir -p "$work/windir/pictures"
"$build/cbmtool" pack "$photo" "$work/windir/pictures/photo.cbm"
printf '[Pictures]\nphoto=\n[Paths]\nDest=%s\n' "$work/windir/pictures" >"$work/windir/kovashow.ini"
printf '[Zentor Screen Saver]\nSpeed=60\nShow Text=0\n' >"$work/windir/control.ini"
# Points away from the banner line, each with the photograph's colour there.
points=()
for at in 960,540 300,300 1600,300 300,800 1600,800; do
  colour=$(convert "$photo" -format "%[hex:p{${at}}]" info: | cut -c1-6)
  points+=("$at,$colour")
done

Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp -noreset 3>"$work/display" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 100); do grep -q '^[0-9]' "$work/display" && break; sleep 0.05; done
export DISPLAY=":$(head -n1 "$work/display")"
unset WAYLAND_DISPLAY XSCREENSAVER_WINDOW KOVASHOW_WINDOWED KOVASHOW_SCREEN

# median_of NAME COMMAND...: seven runs; prints "NAME MEDIAN_MS PEAK_MIB".
median_of() {
  local name=$1
  shift
  local runs=()
  local peak=0
  for _ in 1 2 3 4 5 6 7; do
    local out
    out=$("$build/first_picture_probe" "${points[@]}" -- "$@")
    runs+=("$(sed 's/.*ms=\([0-9.]*\).*/\1/' <<<"$out")")
    local kib
    kib=$(sed 's/.*peak_kib=\([0-9]*\).*/\1/' <<<"$out")
    [ "$kib" -gt "$peak" ] && peak=$kib
    sleep 0.2
  done
  local median
  median=$(printf '%s\n' "${runs[@]}" | sort -n | sed -n 4p)
  echo "$name $median $((peak / 1024))"
}

viewer=$(median_of feh feh --fullscreen --hide-pointer "$work/photo.png")
saver=$(KOVASHOW_WINDIR="$work/windir" median_of kovashow "$build/kovashow" /s)
echo "== Start to first picture, 1920x1080 24-bit, Xvfb, median of 7 whole processes"
printf '%-10s %10s %10s\n' program ms peak-MiB
for line in "$viewer" "$saver"; do
  read -r name ms mib <<<"$line"
  printf '%-10s %10s %10s\n' "$name" "$ms" "$mib"
done
awk -v s="$(cut -d' ' -f2 <<<"$saver")" -v v="$(cut -d' ' -f2 <<<"$viewer")" \
  'BEGIN { printf "saver / viewer: %.2fx (goal: at most 2.5x); ", s / v }'
echo "saver peak memory: $(cut -d' ' -f3 <<<"$saver") MiB (goal: at most 60 MiB)"

# A key at spread moments of a show with a tick every second (the same photograph under two
# names, so that every tick unpacks it and the screen keeps its colours).
"$build/cbmtool" pack "$photo" "$work/windir/pictures/again.cbm"
printf '[Pictures]\nphoto=\nagain=\n[Paths]\nDest=%s\n' "$work/windir/pictures" >"$work/windir/kovashow.ini"
printf '[Zentor Screen Saver]\nSpeed=1\nShow Text=0\n' >"$work/windir/control.ini"
keys=()
for after in 0 130 260 390 520 650 780 910 1040 1170 1300 1430 1560 1690 1820 1950 2080 2210 2340 2470; do
  out=$(KOVASHOW_WINDIR="$work/windir" "$build/first_picture_probe" --key-after "$after" \
    "${points[@]}" -- "$build/kovashow" /s)
  keys+=("$(sed 's/.*key_ms=\([0-9.]*\).*/\1/' <<<"$out")")
done
printf '%s\n' "${keys[@]}" | sort -n | awk '{ v[NR] = $1 } END {
  printf "key to picture gone, 20 keys over 2.5 s of a show ticking every second: median %.1f ms, 90th percentile %.1f ms, most %.1f ms (goal: 90th percentile at most 60 ms)\n", v[int((NR + 1) / 2)], v[int(NR * 0.9 + 0.5)], v[NR] }'
