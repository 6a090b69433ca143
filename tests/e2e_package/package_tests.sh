#!/usr/bin/env bash
# What `./run install` and `./run package` deliver. Usage: package_tests.sh CASE BUILD_DIR.
set -euo pipefail
build=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/package_tests.XXXXXX")
trap 'rm -rf "$work"' EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# expect_line FILE LINE: FILE holds LINE.
expect_line() { grep -qxF "$2" "$1" || fail "$1 has no line '$2': $(cat "$1")"; }

# The default prefix ~/.local: the autostart entry goes where the user's session reads it and
# names the installed program; XScreenSaver's line names the installed saver.
case_user_install() {
  mkdir -p "$work/home"
  HOME=$work/home XDG_CONFIG_HOME= cmake --install "$build" --prefix "$work/home/.local" >/dev/null
  local file
  for file in bin/kovashow bin/kovashow-idle bin/cbmtool bin/cbmtool-photo-worker \
              share/man/man1/kovashow.1.gz share/man/man1/kovashow-idle.1.gz \
              share/man/man1/cbmtool-import.1.gz share/xscreensaver/config/kovashow.xml; do
    [ -e "$work/home/.local/$file" ] || fail "~/.local/$file is not installed"
  done
  expect_line "$work/home/.config/autostart/kovashow-idle.desktop" \
    "Exec=$work/home/.local/bin/kovashow-idle"
  expect_line "$work/home/.local/share/kovashow/xscreensaver-programs" \
    "  \"Zentor Screen Saver Sampler\"  $work/home/.local/bin/kovashow --root  \\n\\"
}

# The packages: the saver's files under /usr, the autostart entry in /etc/xdg, the libraries it
# needs declared and none of the image libraries; the photo import in a package of its own that
# depends on the saver's; both lintian clean; installed into a private root, removed, and
# purged without a file left.
case_debian_package() {
  cpack --config "$build/CPackConfig.cmake" -B "$work/out" >/dev/null
  local saver import
  saver=$(ls "$work"/out/kovashow_*.deb)
  import=$(ls "$work"/out/kovashow-import_*.deb)
  local depends need
  depends=$(dpkg-deb -f "$saver" Depends)
  for need in libsdl2-2.0-0 libxss1 libx11-6 libpng16-16 libfreetype6 fonts-dejavu-core; do
    [[ $depends == *"$need"* ]] || fail "the saver's package does not depend on $need: $depends"
  done
  for need in libvips libimagequant libicu; do
    [[ $depends != *"$need"* ]] || fail "the saver's package depends on $need: $depends"
  done
  depends=$(dpkg-deb -f "$import" Depends)
  for need in "kovashow (= $(dpkg-deb -f "$saver" Version))" libvips42 libimagequant0 libicu72; do
    [[ $depends == *"$need"* ]] || fail "the import's package does not depend on $need: $depends"
  done
  # Errors and warnings fail; the overrides, if any, are in cmake/deb with their reasons.
  lintian --fail-on error,warning --tag-display-limit 0 "$saver" "$import" >"$work/lintian" 2>&1 ||
    fail "lintian: $(grep -v 'root privileges' "$work/lintian")"

  local root=$work/root
  mkdir -p "$root/var/lib/dpkg/updates" "$root/var/lib/dpkg/info"
  : >"$root/var/lib/dpkg/status"
  dpkg --root="$root" --force-depends --force-not-root --force-script-chrootless -i "$saver" \
    "$import" >/dev/null 2>&1 || fail "dpkg cannot install the packages"
  local file
  for file in usr/bin/kovashow usr/bin/kovashow-idle usr/bin/cbmtool usr/bin/cbmtool-photo-worker \
              usr/share/man/man1/kovashow.1.gz usr/share/man/man1/kovashow-idle.1.gz \
              usr/share/man/man1/cbmtool-import.1.gz usr/share/xscreensaver/config/kovashow.xml \
              usr/share/doc/kovashow/copyright usr/share/doc/kovashow/changelog.gz \
              usr/share/doc/kovashow-import/copyright usr/share/doc/kovashow-import/changelog.gz; do
    [ -e "$root/$file" ] || fail "the packages do not install /$file"
  done
  [ "$(dpkg --root="$root" -S /usr/bin/cbmtool-photo-worker 2>/dev/null)" = \
    "kovashow-import: /usr/bin/cbmtool-photo-worker" ] || fail "the photo worker is not kovashow-import's"
  expect_line "$root/etc/xdg/autostart/kovashow-idle.desktop" "Exec=/usr/bin/kovashow-idle"
  expect_line "$root/usr/share/kovashow/xscreensaver-programs" \
    '  "Zentor Screen Saver Sampler"  /usr/bin/kovashow --root  \n\'
  # Removing keeps the autostart entry, a conffile the administrator may have edited; purging
  # takes it too and leaves nothing.
  dpkg --root="$root" --force-not-root --force-script-chrootless -r kovashow-import kovashow \
    >/dev/null 2>&1 || fail "dpkg cannot remove the packages"
  local left
  left=$(cd "$root" && find . -mindepth 1 -type f -not -path './var*')
  [ "$left" = ./etc/xdg/autostart/kovashow-idle.desktop ] ||
    fail "removing the packages should keep only the autostart entry, left: $left"
  dpkg --root="$root" --force-not-root --force-script-chrootless -P kovashow >/dev/null 2>&1 ||
    fail "dpkg cannot purge the package"
  left=$(cd "$root" && find . -mindepth 1 -not -path './var*')
  [ -z "$left" ] || fail "purging the package left: $left"
}

"case_$1"
