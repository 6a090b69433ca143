#!/usr/bin/env bash
# bench/import/run.sh BUILD_DIR: imports a folder of camera-sized photos (4000x3000 JPEGs made
# from the photographs of mate-backgrounds, kept in BUILD_DIR/bench-photos) into 1920x1080
# pictures with -j 1 and with every core, and prints photos per second, the speed-up, and the
# peak memory of the largest process; then the time of each stage on one core (import_stages).
set -euo pipefail
build=$(cd "${1:?usage: bench/import/run.sh BUILD_DIR}" && pwd)
photos="$build/bench-photos"
count=48
cores=$(nproc)

mkdir -p "$photos"
mapfile -t sources < <(find /usr/share/backgrounds/mate -name '*.jpg' | sort)
[ "${#sources[@]}" -gt 0 ] || { echo "bench: no photographs (Debian package mate-backgrounds)" >&2; exit 1; }
for ((i = 0; i < count; i++)); do
  out="$photos/photo-$(printf %02d "$i").jpg"
  [ -f "$out" ] && continue
  source=${sources[$((i % ${#sources[@]}))]}
  # Each photograph four ways (as it is, mirrored, upside down, both), so no two are alike.
  case $(( i / ${#sources[@]} % 4 )) in
    0) flip=() ;;
    1) flip=(--flip horizontal) ;;
    2) flip=(--flip vertical) ;;
    3) flip=(--rot d180) ;;
  esac
  tmp="$photos/tmp.v"
  vips thumbnail "$source" "$tmp" 4000 --height 3000 --size force
  if [ "${flip[0]:-}" = --flip ]; then vips flip "$tmp" "$out[Q=90]" "${flip[1]}"
  elif [ "${flip[0]:-}" = --rot ]; then vips rot "$tmp" "$out[Q=90]" "${flip[1]}"
  else vips copy "$tmp" "$out[Q=90]"; fi
  rm -f "$tmp"
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# import JOBS PHOTOS: seconds and peak resident KB of the largest process of one fresh import.
import() {
  rm -rf "$work/win" "$work/some"
  mkdir -p "$work/some"
  local source="$photos"
  if [ "$2" -lt "$count" ]; then
    for f in $(ls "$photos" | head -n "$2"); do ln -s "$photos/$f" "$work/some/$f"; done
    source="$work/some"
  fi
  KOVASHOW_WINDIR="$work/win" /usr/bin/time -f '%e %M' -o "$work/time" \
    "$build/cbmtool" import --size 1920x1080 -q -j "$1" "$source"
  cat "$work/time"
}

echo "== cbmtool import: $count photos of 4000x3000 into 1920x1080 pictures, $cores cores (load now: $(cut -d' ' -f1 /proc/loadavg))"
read -r one_s one_kb < <(import 1 "$count")
read -r mid_s _ < <(import $((cores / 2)) "$count")
read -r all_s all_kb < <(import "$cores" "$count")
read -r half_s half_kb < <(import "$cores" $((count / 2)))
awk -v n="$count" -v c="$cores" -v s1="$one_s" -v sa="$all_s" -v k1="$one_kb" -v ka="$all_kb" \
    -v kh="$half_kb" -v sm="$mid_s" 'BEGIN {
  printf "-j 1:   %6.2f s  %6.2f photos/s  peak %4d MB\n", s1, n / s1, k1 / 1024
  printf "-j %-3d  %6.2f s  %6.2f photos/s  speed-up %.2f\n", int(c / 2), sm, n / sm, s1 / sm
  printf "-j %-3d  %6.2f s  %6.2f photos/s  peak %4d MB (largest process)\n", c, sa, n / sa, ka / 1024
  printf "speed-up %.2f on %d cores (goal: at least %.1f)\n", s1 / sa, c, 0.7 * c
  printf "peak with %d photos: %d MB, with %d: %d MB (goal: no growth with the number of photos)\n", n / 2, kh / 1024, n, ka / 1024
}'
# Reuse: a second import of the same photos converts none of them again.
import "$cores" "$count" >/dev/null
KOVASHOW_WINDIR="$work/win" /usr/bin/time -f '%e' -o "$work/time" "$build/cbmtool" import --size 1920x1080 -q "$photos"
echo "re-import of the unchanged $count photos: $(cat "$work/time") s"
echo
"$build/import_stages" "$photos" 1920x1080
