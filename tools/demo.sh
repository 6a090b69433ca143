#!/usr/bin/env bash
# tools/demo.sh BUILD_DIR: draws the sample pictures, packs and unpacks each with cbmtool, and
# prints its size, its packed size and whether the round trip gave the same bytes.
set -euo pipefail
build=${1:?usage: tools/demo.sh BUILD_DIR}
samples="$build/demo-samples"
mkdir -p "$samples"
"$build/make_samples" "$samples" >"$samples/catalogue.txt"

printf '%-14s %10s %10s %7s  %s\n' picture bytes packed ratio "round trip"
status=0
while IFS=$'\t' read -r name title; do
  bmp="$samples/$name"
  cbm="${bmp%.bmp}.cbm"
  back="${bmp%.bmp}.unpacked.bmp"
  "$build/cbmtool" -f pack "$bmp" "$cbm"
  "$build/cbmtool" -f unpack "$cbm" "$back"
  size=$(stat -c %s "$bmp")
  packed=$(stat -c %s "$cbm")
  if cmp -s "$bmp" "$back"; then same="same bytes"; else same="DIFFERENT"; status=1; fi
  printf '%-14s %10d %10d %6.1f%%  %s  (%s)\n' "$name" "$size" "$packed" \
    "$(awk -v p="$packed" -v s="$size" 'BEGIN { printf "%.1f", 100 * p / s }')" "$same" "$title"
done <"$samples/catalogue.txt"
exit $status
