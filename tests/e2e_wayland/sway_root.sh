#!/usr/bin/env bash
# Prints the directory of a Debian 13 (trixie) root file system with sway, grim and foot in it,
# for the Wayland tests that need a newer compositor than this machine's (the session lock and
# the idle notification). Made once with debootstrap from the machine's own package source and
# kept in KOVASHOW_SWAY_ROOT (default /var/cache/kovashow/sway-trixie), outside any build tree,
# so that later runs and other clones reuse it. Needs root the first time.
set -euo pipefail

root=${KOVASHOW_SWAY_ROOT:-/var/cache/kovashow/sway-trixie}
if [ -e "$root/.complete" ]; then
  echo "$root"
  exit 0
fi
[ "$(id -u)" -eq 0 ] || { echo "sway_root: $root is missing; make it as root first" >&2; exit 1; }
command -v debootstrap >/dev/null || { echo "sway_root: debootstrap is missing" >&2; exit 1; }

mirror=$(awk '$1 == "URIs:" { print $2; exit }' /etc/apt/sources.list.d/debian.sources 2>/dev/null || true)
case "$mirror" in
  http://*|https://*) ;;
  *) mirror=http://deb.debian.org/debian ;;
esac

mkdir -p "$(dirname "$root")"
# Beside the goal, so that a run that breaks off leaves nothing that looks complete.
partial=$root.partial
rm -rf "$partial"
echo "sway_root: making $root from $mirror (once; about a minute)" >&2
debootstrap --variant=minbase --include=sway,grim,foot trixie "$partial" "$mirror" \
  >"$partial.log" 2>&1 || { tail -n 20 "$partial.log" >&2; exit 1; }
rm -f "$partial.log"
touch "$partial/.complete"
mv "$partial" "$root"
echo "$root"
