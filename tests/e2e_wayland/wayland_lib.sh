# Helpers of the Wayland tests (sourced by each test script, beside the X11 tests' own helpers,
# whose catalogue, saver and picture checks they share): a private headless sway of this machine
# (Debian 12's 1.7) or of the Debian 13 root that sway_root.sh keeps (1.10), run as an
# unprivileged user in a runtime directory of the test's own; screenshots with grim, keys with
# wtype, a terminal whose shell logs what reaches it.
source "$(dirname "${BASH_SOURCE[0]}")/../e2e_saver/saver_lib.sh"

readonly wl_user=kovashow-test
# The compositor's runtime directory lies in the test's own work directory, which its user must
# be able to pass through.
chmod 0711 "$e2e_work"
wl_runtime=$e2e_work/runtime

# wl_test_user: the unprivileged user sway runs as (sway refuses root); made once, as root.
wl_test_user() {
  if [ "$(id -u)" -ne 0 ]; then
    id -un
    return
  fi
  if ! id -u "$wl_user" >/dev/null 2>&1; then
    flock /run/kovashow-test-user.lock sh -c \
      "id -u $wl_user >/dev/null 2>&1 || useradd --system --no-create-home --home-dir /nonexistent --shell /usr/sbin/nologin $wl_user"
  fi
  echo "$wl_user"
}

# start_sway VERSION [WIDTHxHEIGHT]: a headless sway, VERSION 1.7 (this machine's) or 1.10 (the
# Debian 13 root's), with one output HEADLESS-1 of that size (default 800x600) at the origin;
# WAYLAND_DISPLAY, XDG_RUNTIME_DIR and SWAYSOCK name it, DISPLAY is unset.
start_sway() {
  local version=$1 size=${2:-800x600} tool
  for tool in sway swaymsg grim wtype foot jq convert compare; do
    command -v "$tool" >/dev/null || fail "$tool is missing (./run installs it)"
  done
  local user uid gid
  user=$(wl_test_user)
  uid=$(id -u "$user")
  gid=$(id -g "$user")
  mkdir -p "$wl_runtime"
  chown "$uid:$gid" "$wl_runtime"
  chmod 0700 "$wl_runtime"
  cat >"$wl_runtime/sway.conf" <<CONF
output HEADLESS-1 resolution ${size} position 0 0
default_border none
bindsym Mod4+1 workspace 1
bindsym Mod4+2 workspace 2
CONF
  chmod 0644 "$wl_runtime/sway.conf"
  local environment=(env -i "HOME=$wl_runtime" "XDG_RUNTIME_DIR=$wl_runtime" PATH=/usr/bin:/bin
                     WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1)
  local run_as=()
  [ "$(id -u)" -eq 0 ] && run_as=(setpriv "--reuid=$uid" "--regid=$gid" --clear-groups)
  case "$version" in
    1.7)
      "${run_as[@]}" "${environment[@]}" sway -c "$wl_runtime/sway.conf" \
        >"$e2e_work/sway.log" 2>&1 &
      ;;
    1.10)
      [ "$(id -u)" -eq 0 ] || fail "sway 1.10 runs in a chroot, which needs root"
      local root
      root=$("$(dirname "${BASH_SOURCE[0]}")/sway_root.sh") || fail "no Debian 13 root for sway 1.10"
      # A mount namespace of its own, so that the mounts go with the compositor; /tmp is the
      # machine's, so that the runtime directory is the same on both sides.
      unshare --mount --propagation private sh -c '
        root=$1; shift
        for dir in proc sys dev tmp; do mount --rbind "/$dir" "$root/$dir"; done
        exec chroot "$root" "$@"' sh "$root" "${run_as[@]}" "${environment[@]}" \
        sway -c "$wl_runtime/sway.conf" >"$e2e_work/sway.log" 2>&1 &
      ;;
    *) fail "no sway $version to test with" ;;
  esac
  sway_pid=$!
  e2e_pids+=("$sway_pid")
  wait_for "sway $version to start" 20 sway_ready
  unset DISPLAY XSCREENSAVER_WINDOW KOVASHOW_WINDOWED KOVASHOW_SCREEN KOVASHOW_DESKTOP
  export XDG_RUNTIME_DIR=$wl_runtime WAYLAND_DISPLAY=wayland-1
  SWAYSOCK=$(ls "$wl_runtime"/sway-ipc.*.sock)
  export SWAYSOCK
  # A headless sway has no keyboard until a virtual one comes; one that stays for the test's
  # whole run keeps the seat's keyboard there, as on a real desktop, so that a client does not
  # get it anew (and may miss its first key) with every wtype.
  wtype -s 3600000 &
  e2e_pids+=($!)
  local got
  got=$(swaymsg -t get_version -r | grep -o '"human_readable": "[^"]*"')
  case "$got" in *"\"$version"*) ;; *) fail "sway $version was asked for, $got runs" ;; esac
}

sway_ready() {
  [ -S "$wl_runtime/wayland-1" ] && ls "$wl_runtime"/sway-ipc.*.sock >/dev/null 2>&1 && return 0
  if ! kill -0 "$sway_pid" 2>/dev/null; then
    cat "$e2e_work/sway.log" >&2
    fail "sway did not start"
  fi
  return 1
}

# wl_shot NAME [OUTPUT]: a screenshot of OUTPUT (default: the whole layout) as
# $e2e_work/NAME.png; prints the path.
wl_shot() {
  local file=$e2e_work/$1.png
  grim ${2:+-o "$2"} "$file"
  echo "$file"
}

# all_black FILE: every pixel of the picture is black.
all_black() { [ "$(convert "$1" -format '%[fx:maxima.r+maxima.g+maxima.b]' info:)" = 0 ]; }

# wl_key KEY...: each KEY pressed and released (wtype -k).
wl_key() {
  local arguments=() key
  for key in "$@"; do arguments+=(-k "$key"); done
  wtype "${arguments[@]}"
}
# wl_type TEXT: TEXT typed.
wl_type() { wtype "$1"; }

# start_wl_shell NAME: a foot terminal with app_id NAME whose shell writes every byte typed
# into it to $e2e_work/NAME.typed; waits until it is on the screen with the keyboard focus.
start_wl_shell() {
  : >"$e2e_work/$1.typed"
  foot --app-id "$1" sh -c "stty raw -echo; echo ready >'$e2e_work/$1.ready'; exec cat >'$e2e_work/$1.typed'" \
    >"$e2e_work/foot.log" 2>&1 &
  e2e_pids+=($!)
  shell_focused() {
    [ -s "$e2e_work/$1.ready" ] && swaymsg "[app_id=$1] focus" >/dev/null 2>&1
  }
  wait_for "the shell $1 on the screen" 20 shell_focused "$1"
}

# focused_workspace: the name of the workspace sway shows.
focused_workspace() { swaymsg -t get_workspaces -r | jq -r '.[] | select(.focused) | .name'; }
