#!/usr/bin/env bash
# tools/prepare_demo.sh BUILD_DIR: makes the demo Windows directory BUILD_DIR/demo: the sample
# pictures packed as ".cbm" files in its folder "pictures", their catalogue "kovashow.ini" with
# a title for each (one of them with an ampersand), and a "control.ini" that shows a picture
# every 2 seconds with its title. Prints the directory's path. An older demo directory is
# replaced whole.
set -euo pipefail

usage() { echo "usage: tools/prepare_demo.sh BUILD_DIR" >&2; }
if [ "${1:-}" = "--help" ]; then usage; exit 0; fi
[ $# -eq 1 ] || { usage; exit 1; }
build=$1
for tool in make_samples cbmtool; do
  [ -x "$build/$tool" ] || { echo "prepare_demo: $build/$tool is missing; build it first" >&2; exit 1; }
done

demo="$build/demo"
rm -rf -- "$demo"
mkdir -p -- "$demo/pictures"
samples=$(mktemp -d)
trap 'rm -rf -- "$samples"' EXIT
"$build/make_samples" "$samples" >"$samples/catalogue.txt"

# The catalogue names the picture folder relative to the Windows directory, which keeps the
# paths short whatever the build directory is.
{
  echo "[Pictures]"
  while IFS=$'\t' read -r file title; do
    name=${file%.bmp}
    "$build/cbmtool" -f pack "$samples/$file" "$demo/pictures/$name.cbm"
    # One title shows that an ampersand is drawn as it stands.
    [ "$name" = rings ] && title="Rings & squares"
    echo "$name=$title"
  done <"$samples/catalogue.txt"
  echo
  echo "[Paths]"
  echo "Dest=pictures"
} >"$demo/kovashow.ini"

cat >"$demo/control.ini" <<'INI'
[Zentor Screen Saver]
Speed=2
Full Screen=0
Show Text=1
INI

echo "$demo"
