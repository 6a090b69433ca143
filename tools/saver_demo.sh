#!/usr/bin/env bash
# tools/saver_demo.sh BUILD_DIR [WIDTHxHEIGHT]: prepares the demo Windows directory
# (tools/prepare_demo.sh) and runs the saver on it on a headless screen (default 1024x768) for
# one round of its catalogue, a snapshot after every picture, ending with a key press as a user
# would. Prints the paths of the PNG files written.
set -euo pipefail

usage() { echo "usage: tools/saver_demo.sh BUILD_DIR [WIDTHxHEIGHT]" >&2; }
if [ "${1:-}" = "--help" ]; then usage; exit 0; fi
[ $# -ge 1 ] && [ $# -le 2 ] || { usage; exit 1; }
build=$1
screen=${2:-1024x768}
[ -x "$build/kovashow" ] || { echo "saver_demo: $build/kovashow is missing; build it first" >&2; exit 1; }

demo=$("$(dirname "$0")/prepare_demo.sh" "$build")
snapshots="$demo/snapshots"
mkdir -p -- "$snapshots"
# One tick per picture of the catalogue: the keys of its section [Pictures].
pictures=$(awk '/^\[/ { in_pictures = ($0 == "[Pictures]") } in_pictures && /=/ { n++ } END { print n + 0 }' \
  "$demo/kovashow.ini")

status=0
KOVASHOW_WINDIR="$demo" KOVASHOW_SCREEN="$screen" KOVASHOW_SNAPSHOTS="$snapshots" \
  KOVASHOW_TICKS="$pictures" "$build/kovashow" /s || status=$?
if [ "$status" -ne 0 ]; then
  echo "saver_demo: kovashow ended with exit code $status" >&2
  exit "$status"
fi
find "$snapshots" -name 'tick-*.png' | sort
