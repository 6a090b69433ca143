#!/usr/bin/env bash
# fuzz/run.sh ROOT SECONDS: builds the fuzz targets with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer in ROOT/build-fuzz, replays the kept regression inputs, then runs
# each target for SECONDS. Crash inputs land in ROOT/build-fuzz/crashes/ (the build directory
# can be set with KOVASHOW_FUZZ_BUILD).
set -euo pipefail
root=${1:?usage: fuzz/run.sh ROOT SECONDS}
seconds=${2:-60}
build=${KOVASHOW_FUZZ_BUILD:-"$root/build-fuzz"}  # overridable, for parallel builds
flags="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fsanitize=fuzzer-no-link -g -O1"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKOVASHOW_FUZZ=ON \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" >/dev/null
cmake --build "$build" --target fuzz_unpack fuzz_round_trip -j "$(nproc)"
mkdir -p "$build/crashes"
status=0
for target in unpack round_trip; do
  corpus="$build/corpus-$target"
  mkdir -p "$corpus"
  cp -n "$root/fuzz/seeds/$target/"* "$corpus/" 2>/dev/null || true
  echo "== fuzz_$target: regression inputs"
  regressions=("$root/fuzz/regressions/"*)
  if [ -e "${regressions[0]}" ]; then "$build/fuzz_$target" "${regressions[@]}" || status=1; fi
  echo "== fuzz_$target: $seconds seconds"
  "$build/fuzz_$target" "$corpus" -max_total_time="$seconds" -max_len=200000 \
    -artifact_prefix="$build/crashes/$target-" -print_final_stats=1 || status=1
done
exit $status
