#!/usr/bin/env bash
# bench/first_picture/run.sh BUILD_DIR PICTURES: start to first picture on Xvfb desktops of
# 1920x1080 and 3840x2160, the saver showing a 24-bit photograph of the screen's size against an
# image viewer (feh) showing the same picture from PNG. Seven rounds of whole processes, each
# round running in turn the viewer, the saver with its first picture in the picture cache (put
# there by a saver that ended before) and the saver with an empty cache; medians, each with its
# peak memory. Then the time from a key to the saver's picture
# leaving the screen, keys at spread moments of a show that unpacks a new 1920x1080 picture
# every second.
set -euo pipefail
build=$1
pictures=$2
command -v Xvfb >/dev/null && command -v feh >/dev/null && command -v xdotool >/dev/null ||
  { echo "first picture: needs Xvfb, feh and xdotool; skipped"; exit 0; }
work=$(mktemp -d)
xvfb_pid=
stop_xvfb() {
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; fi
  xvfb_pid=
}
cleanup() { stop_xvfb; rm -rf "$work"; }
trap cleanup EXIT
unset WAYLAND_DISPLAY XSCREENSAVER_WINDOW KOVASHOW_WINDOWED KOVASHOW_SCREEN

# start_xvfb WIDTHxHEIGHT: a fresh X server of that size as DISPLAY.
start_xvfb() {
  stop_xvfb
  rm -f "$work/display"
  Xvfb -displayfd 3 -screen 0 "$1x24" -nolisten tcp -noreset 3>"$work/display" 2>/dev/null &
  xvfb_pid=$!
  for _ in $(seq 100); do grep -q '^[0-9]' "$work/display" && break; sleep 0.05; done
  export DISPLAY=":$(head -n1 "$work/display")"
}

# points_of PHOTO WIDTH HEIGHT: five points away from the banner line, each with the
# photograph's colour there, as the probe takes them.
points_of() {
  local photo=$1 w=$2 h=$3 at colour
  for at in $((w / 2)),$((h / 2)) $((w / 6)),$((h * 5 / 18)) $((w * 5 / 6)),$((h * 5 / 18)) \
            $((w / 6)),$((h * 20 / 27)) $((w * 5 / 6)),$((h * 20 / 27)); do
    colour=$(convert "$photo" -format "%[hex:p{${at}}]" info: | cut -c1-6)
    echo "$at,$colour"
  done
}

# probe COMMAND...: one timed run; prints its milliseconds and its peak memory in KiB.
probe() {
  local out
  out=$("$build/first_picture_probe" "${points[@]}" -- "$@")
  echo "$(sed 's/.*ms=\([0-9.]*\).*/\1/' <<<"$out") $(sed 's/.*peak_kib=\([0-9]*\).*/\1/' <<<"$out")"
}

median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
most() { printf '%s\n' "$@" | sort -n | tail -n1; }

echo "== Start to first picture against feh from PNG, Xvfb, 7 rounds of whole processes run in turn"
printf '%-10s %-28s %10s %10s\n' screen program median-ms peak-MiB
summary=()
for size in 1920x1080 3840x2160; do
  width=${size%x*}
  height=${size#*x}
  photo="$pictures/photo24-Dune.bmp"
  [ "$size" = 3840x2160 ] && photo="$pictures/4k/photo24-Dune.bmp"
  dir="$work/$size"
  mkdir -p "$dir/windir/pictures" "$dir/cache"
  convert "$photo" "$dir/photo.png"
  "$build/cbmtool" pack "$photo" "$dir/windir/pictures/photo.cbm"
  printf '[Pictures]\nphoto=\n[Paths]\nDest=%s\n' "$dir/windir/pictures" >"$dir/windir/kovashow.ini"
  printf '[Zentor Screen Saver]\nSpeed=60\nShow Text=0\n' >"$dir/windir/control.ini"
  mapfile -t points < <(points_of "$photo" "$width" "$height")
  start_xvfb "$size"
  # A saver that ends on a key keeps its first picture in the cache (at its end, after the
  # screen is gone).
  KOVASHOW_WINDIR="$dir/windir" XDG_CACHE_HOME="$dir/cache" "$build/kovashow" /s &
  saver_pid=$!
  sleep 3
  xdotool key space
  wait "$saver_pid" || true
  viewer_ms=() viewer_kib=() cached_ms=() cached_kib=() cold_ms=() cold_kib=()
  for _ in 1 2 3 4 5 6 7; do
    read -r ms kib < <(probe feh --fullscreen --hide-pointer "$dir/photo.png" 2>/dev/null)
    viewer_ms+=("$ms") viewer_kib+=("$kib")
    read -r ms kib < <(KOVASHOW_WINDIR="$dir/windir" XDG_CACHE_HOME="$dir/cache" probe "$build/kovashow" /s)
    cached_ms+=("$ms") cached_kib+=("$kib")
    # Emptied each time: a saver's first tick keeps its first picture there.
    rm -rf "$dir/empty-cache"
    read -r ms kib < <(KOVASHOW_WINDIR="$dir/windir" XDG_CACHE_HOME="$dir/empty-cache" probe "$build/kovashow" /s)
    cold_ms+=("$ms") cold_kib+=("$kib")
    sleep 0.2
  done
  stop_xvfb
  viewer_median=$(median "${viewer_ms[@]}")
  cached_median=$(median "${cached_ms[@]}")
  viewer_mib=$(( $(most "${viewer_kib[@]}") / 1024 ))
  cached_mib=$(( $(most "${cached_kib[@]}") / 1024 ))
  printf '%-10s %-28s %10s %10s\n' "$size" feh "$viewer_median" "$viewer_mib"
  printf '%-10s %-28s %10s %10s\n' "$size" "kovashow, cache kept" "$cached_median" "$cached_mib"
  printf '%-10s %-28s %10s %10s\n' "$size" "kovashow, cache empty" "$(median "${cold_ms[@]}")" \
    "$(( $(most "${cold_kib[@]}") / 1024 ))"
  summary+=("$(awk -v s="$size" -v sm="$cached_median" -v vm="$viewer_median" \
    -v sk="$(most "${cached_kib[@]}")" -v vk="$(most "${viewer_kib[@]}")" \
    'BEGIN { printf "%s: saver / viewer %.2fx in time (goal: at most 1.0x), %.2fx in peak memory (goal: at most 1.25x)", s, sm / vm, sk / vk }')")
done
printf '%s\n' "${summary[@]}"

# A key at spread moments of a show with a tick every second (the same photograph under two
# names, so that every tick unpacks it and the screen keeps its colours).
dir="$work/1920x1080"
photo="$pictures/photo24-Dune.bmp"
mapfile -t points < <(points_of "$photo" 1920 1080)
start_xvfb 1920x1080
"$build/cbmtool" pack "$photo" "$dir/windir/pictures/again.cbm"
printf '[Pictures]\nphoto=\nagain=\n[Paths]\nDest=%s\n' "$dir/windir/pictures" >"$dir/windir/kovashow.ini"
printf '[Zentor Screen Saver]\nSpeed=1\nShow Text=0\n' >"$dir/windir/control.ini"
keys=()
for after in 0 130 260 390 520 650 780 910 1040 1170 1300 1430 1560 1690 1820 1950 2080 2210 2340 2470; do
  out=$(KOVASHOW_WINDIR="$dir/windir" XDG_CACHE_HOME="$dir/cache" "$build/first_picture_probe" \
    --key-after "$after" "${points[@]}" -- "$build/kovashow" /s)
  keys+=("$(sed 's/.*key_ms=\([0-9.]*\).*/\1/' <<<"$out")")
done
printf '%s\n' "${keys[@]}" | sort -n | awk '{ v[NR] = $1 } END {
  printf "key to picture gone, 20 keys over 2.5 s of a show ticking every second: median %.1f ms, 90th percentile %.1f ms, most %.1f ms (goal: 90th percentile at most 20 ms)\n", v[int((NR + 1) / 2)], v[int(NR * 0.9 + 0.5)], v[NR] }'
