#!/usr/bin/env bash
# bench/run.sh BUILD_DIR: prepares the benchmark pictures in BUILD_DIR/bench-pictures
# (photographs of the mate-backgrounds package as 1920x1080 24-bit and 1024x768 8-bit palettised
# BMP files, two of them as 3840x2160 24-bit in 4k/, and flat-colour graphics), runs every Google Benchmark executable BUILD_DIR/bench_*,
# then times whole cbmtool processes against gzip on the same files and prints the ratios (and,
# with KOVASHOW_BENCH_BASELINE=path/to/an/earlier/cbmtool, against that build), then
# the saver's start to first picture on an X server against an image viewer's, and last
# bench/import/run.sh (cbmtool import of camera-sized photos).
set -euo pipefail
build=${1:?usage: bench/run.sh BUILD_DIR}
# Absolute from here on, so a relative BUILD_DIR works from any directory the commands run in.
build=$(cd "$build" && pwd)
pictures="$build/bench-pictures"
photos=/usr/share/backgrounds/mate/nature
photo_names=(Dune FreshFlower LadyBird Storm)
photo_names_4k=(Dune Storm)
mkdir -p "$pictures/4k"
# The saver's picture cache of the benchmarks, not the user's own.
XDG_CACHE_HOME=$(mktemp -d)
export XDG_CACHE_HOME
trap 'rm -rf "$XDG_CACHE_HOME"' EXIT

# Pictures: made once, kept in the build directory.
for name in "${photo_names[@]}"; do
  source="$photos/$name.jpg"
  [ -f "$source" ] || { echo "bench: $source is missing (Debian package mate-backgrounds)" >&2; exit 1; }
  [ -f "$pictures/photo24-$name.bmp" ] ||
    convert "$source" -resize 1920x1080^ -gravity center -extent 1920x1080 -type TrueColor \
      BMP3:"$pictures/photo24-$name.bmp"
  [ -f "$pictures/photo8-$name.bmp" ] ||
    convert "$source" -resize 1024x768^ -gravity center -extent 1024x768 -colors 256 -type Palette -compress none \
      BMP3:"$pictures/photo8-$name.bmp"
done
for name in "${photo_names_4k[@]}"; do
  [ -f "$pictures/4k/photo24-$name.bmp" ] ||
    convert "$photos/$name.jpg" -resize 3840x2160^ -gravity center -extent 3840x2160 -type TrueColor \
      BMP3:"$pictures/4k/photo24-$name.bmp"
done
if [ ! -f "$pictures/graphic-chart.bmp" ]; then
  samples=$(mktemp -d)
  "$build/make_samples" "$samples" >/dev/null
  for f in "$samples"/*.bmp; do cp "$f" "$pictures/graphic-$(basename "$f")"; done
  rm -rf "$samples"
  # A flat-colour business graphic at full screen size: bars, boxes and lines on white.
  convert -size 1920x1080 xc:white -fill '#3050a0' -draw 'rectangle 200,300 400,900' \
    -fill '#c04040' -draw 'rectangle 500,500 700,900' -fill '#40a040' -draw 'rectangle 800,200 1000,900' \
    -fill '#e0c020' -draw 'rectangle 1100,650 1300,900' -stroke black -strokewidth 4 \
    -draw 'line 150,900 1800,900' -draw 'line 150,150 150,900' -fill none -stroke '#808080' \
    -draw 'rectangle 1400,200 1800,500' -type TrueColor BMP3:"$pictures/graphic-chart.bmp"
fi

echo "== Google Benchmark: in-memory throughput (bytes_per_second = unpacked bytes)"
while IFS= read -r bench; do
  echo "-- $(basename "$bench")"
  KOVASHOW_BENCH_PICTURES="$pictures" "$bench"
done < <(find "$build" -maxdepth 2 -type f -executable -name 'bench_*' | sort)

# One run of a whole command, its output dropped, in milliseconds.
elapsed_ms() {
  local start end
  start=$(date +%s%N)
  "$@" >/dev/null
  end=$(date +%s%N)
  echo $(( (end - start) / 1000000 ))
}

# Best of several runs of a whole command, in milliseconds.
best_ms() {
  local best="" ms
  for _ in 1 2 3 4 5; do
    ms=$(elapsed_ms "$@")
    if [ -z "$best" ] || [ "$ms" -lt "$best" ]; then best=$ms; fi
  done
  echo "$best"
}

echo
echo "== Whole processes, best of 5, milliseconds: cbmtool against gzip on the same files"
printf '%-28s %9s %9s %9s %7s   %9s %9s %7s\n' file bytes cbm.pack gzip-6 ratio cbm.unpk 'gzip -d' ratio
work=$(mktemp -d)
trap 'rm -rf "$work" "$XDG_CACHE_HOME"' EXIT
for f in "$pictures"/*.bmp; do
  name=$(basename "$f")
  "$build/cbmtool" -f pack "$f" "$work/p.cbm"
  "$build/cbmtool" -f unpack "$work/p.cbm" "$work/p.bmp"
  gzip -6 -c "$f" >"$work/p.gz"
  # Every timed command writes to standard output, which goes to /dev/null: same footing.
  pack=$(best_ms "$build/cbmtool" pack "$f" -)
  gzip_pack=$(best_ms gzip -6 -c "$f")
  unpack=$(best_ms "$build/cbmtool" unpack "$work/p.cbm" -)
  gzip_unpack=$(best_ms gzip -d -c "$work/p.gz")
  cmp -s "$f" "$work/p.bmp" || { echo "bench: round trip of $name gave different bytes" >&2; exit 1; }
  awk -v n="$name" -v s="$(stat -c %s "$f")" -v p="$pack" -v gp="$gzip_pack" -v u="$unpack" -v gu="$gzip_unpack" \
    'function r(a, b) { return b > 0 ? a / b : 0 }
     BEGIN { printf "%-28s %9d %9d %9d %6.2fx   %9d %9d %6.2fx\n", n, s, p, gp, r(p, gp), u, gu, r(u, gu) }'
done
echo
echo "Goals (cbmtool time / gzip time): unpack <= 2.5x on photo24-*, <= 1.5x on photo8-*;"
echo "pack <= 1.5x on photo*, <= 2x on graphic-*."

# A change to the codec measured against an earlier build in the same run: its cbmtool named by
# KOVASHOW_BENCH_BASELINE. The two run in turn, nine times each, and the best of each counts, so
# that both meet the same moments of a busy machine.
if [ -n "${KOVASHOW_BENCH_BASELINE:-}" ]; then
  old=$KOVASHOW_BENCH_BASELINE
  # Best times of "$old $@" and "this build's cbmtool $@", run in turn, in milliseconds.
  best_pair_ms() {
    local best_old="" best_new=""
    local ms
    for _ in 1 2 3 4 5 6 7 8 9; do
      ms=$(elapsed_ms "$old" "$@")
      if [ -z "$best_old" ] || [ "$ms" -lt "$best_old" ]; then best_old=$ms; fi
      ms=$(elapsed_ms "$build/cbmtool" "$@")
      if [ -z "$best_new" ] || [ "$ms" -lt "$best_new" ]; then best_new=$ms; fi
    done
    echo "$best_old $best_new"
  }
  echo
  echo "== Against the cbmtool at $old, best of 9 each, run in turn, milliseconds (speed-up = earlier / this)"
  printf '%-28s %9s %9s %7s   %9s %9s %7s\n' file old.pack pack speedup old.unpk unpack speedup
  for f in "$pictures"/photo24-*.bmp; do
    "$build/cbmtool" -f pack "$f" "$work/p.cbm"
    "$old" pack "$f" "$work/o.cbm"
    cmp -s "$work/p.cbm" "$work/o.cbm" || { echo "bench: $(basename "$f") packs differently from $old" >&2; exit 1; }
    read -r old_pack pack < <(best_pair_ms pack "$f" -)
    read -r old_unpack unpack < <(best_pair_ms unpack "$work/p.cbm" -)
    awk -v n="$(basename "$f")" -v op="$old_pack" -v p="$pack" -v ou="$old_unpack" -v u="$unpack" \
      'function r(a, b) { return b > 0 ? a / b : 0 }
       BEGIN { printf "%-28s %9d %9d %6.2fx   %9d %9d %6.2fx\n", n, op, p, r(op, p), ou, u, r(ou, u) }'
  done
fi

echo
"$(dirname "$0")/first_picture/run.sh" "$build" "$pictures" 2>/dev/null

echo
"$(dirname "$0")/import/run.sh" "$build"
