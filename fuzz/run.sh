#!/usr/bin/env bash
# fuzz/run.sh ROOT SECONDS: builds the fuzz targets with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer in ROOT/build-fuzz, replays the kept regression inputs of each,
# then runs all targets at once, each for SECONDS in a process of its own (their logs in
# ROOT/build-fuzz/log-TARGET.txt). Crash inputs land in ROOT/build-fuzz/crashes/ (the build
# directory can be set with KOVASHOW_FUZZ_BUILD).
#
#   unpack      any bytes as picture data
#   round_trip  any bytes packed and unpacked again
#   tick        any bytes as the bitmap a slide tick loads, drawn centred and stretched
#   profile     any bytes as the settings files, read and written as saver and set-up do
#   catalogue   any bytes as the picture catalogue, walked as the show walks it
#   manifest    any bytes as cbmtool import's manifest, read, written and read back
#   command_line  any bytes as cbmtool's command line, one word a line
set -euo pipefail
root=${1:?usage: fuzz/run.sh ROOT SECONDS}
seconds=${2:-60}
build=${KOVASHOW_FUZZ_BUILD:-"$root/build-fuzz"}  # overridable, for parallel builds
targets=(unpack round_trip tick profile catalogue manifest command_line)
flags="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fsanitize=fuzzer-no-link -g -O1"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKOVASHOW_FUZZ=ON \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" >/dev/null
cmake --build "$build" --target "${targets[@]/#/fuzz_}" -j "$(nproc)"
# The saver's targets write their files many times a second: a memory file system keeps the
# disk's flushes out of the measure when there is one.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi
mkdir -p "$build/crashes"
status=0
for target in "${targets[@]}"; do
  echo "== fuzz_$target: regression inputs"
  regressions=("$root/fuzz/regressions/$target/"*)
  if [ -e "${regressions[0]}" ]; then "$build/fuzz_$target" "${regressions[@]}" || status=1; fi
done
pids=()
for target in "${targets[@]}"; do
  corpus="$build/corpus-$target"
  mkdir -p "$corpus"
  echo "== fuzz_$target: $seconds seconds"
  "$build/fuzz_$target" "$corpus" "$root/fuzz/seeds/$target" -max_total_time="$seconds" \
    -max_len=200000 -artifact_prefix="$build/crashes/$target-" -print_final_stats=1 \
    >"$build/log-$target.txt" 2>&1 &
  pids+=($!)
done
for i in "${!targets[@]}"; do
  if wait "${pids[$i]}"; then
    echo "== fuzz_${targets[$i]}: $(grep -E '^stat::number_of_executed_units' "$build/log-${targets[$i]}.txt" | awk '{print $2}') executions, no finding"
  else
    echo "== fuzz_${targets[$i]}: FINDING, see $build/log-${targets[$i]}.txt" >&2
    status=1
  fi
done
exit $status
