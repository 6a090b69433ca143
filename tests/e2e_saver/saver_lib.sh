# Helpers of the tests that run the saver itself (they source e2e_lib.sh): a Windows directory
# with one sample picture, the saver started and awaited, and the picture found on the screen.
source "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.sh"

for tool in E2E_KOVASHOW E2E_CBMTOOL E2E_MAKE_SAMPLES; do
  [ -x "${!tool:-}" ] || fail "$tool does not name the program (ctest sets it)"
done

# make_catalogue SPEED: a Windows directory in $e2e_work/windir whose catalogue holds the first
# sample picture, packed by cbmtool, under its title; the slide interval is SPEED seconds.
# Sets picture (the BMP), picture_width, picture_height and title.
make_catalogue() {
  local samples=$e2e_work/samples windir=$e2e_work/windir
  mkdir -p "$samples" "$windir/pictures"
  "$E2E_MAKE_SAMPLES" "$samples" >"$samples/catalogue.txt"
  local file
  IFS=$'\t' read -r file title <"$samples/catalogue.txt"
  picture=$samples/$file
  local name=${file%.bmp}
  "$E2E_CBMTOOL" -f pack "$picture" "$windir/pictures/$name.cbm"
  printf '[Pictures]\n%s=%s\n[Paths]\nDest=%s\n' "$name" "$title" "$windir/pictures" \
    >"$windir/kovashow.ini"
  printf '[Zentor Screen Saver]\nSpeed=%s\n' "$1" >"$windir/control.ini"
  picture_width=$(identify -format '%w' "$picture")
  picture_height=$(identify -format '%h' "$picture")
  export KOVASHOW_WINDIR=$windir
}

# start_saver [ARGUMENT...]: the saver in the background, with /s unless other arguments are
# given; sets saver_pid and saver_started_ns.
start_saver() {
  [ $# -gt 0 ] || set -- /s
  "$E2E_KOVASHOW" "$@" >"$e2e_work/saver.out" 2>"$e2e_work/saver.err" &
  saver_pid=$!
  e2e_pids+=("$saver_pid")
  saver_started_ns=$(date +%s%N)
}

saver_ended() {
  local state
  state=$(awk '{ print $3 }' "/proc/$saver_pid/stat" 2>/dev/null || echo gone)
  [ "$state" = Z ] || [ "$state" = gone ]
}

# wait_for_end: waits for the saver to end and sets saver_exit to its exit status.
wait_for_end() {
  wait_for "the saver to end" 30 saver_ended
  saver_exit=0
  wait "$saver_pid" || saver_exit=$?
}

expect_running() {
  saver_ended && fail "the saver ended after $1: $(cat "$e2e_work/saver.err")"
  return 0
}

# The area the picture takes on a screen of width x height, drawn centred at its own size.
picture_left() { echo $((($1 - picture_width) / 2)); }
picture_top() { echo $((($2 - picture_height) / 2)); }

# shows_picture SHOT LEFT TOP: the picture's pixels, every one, at (LEFT, TOP).
shows_picture() {
  convert "$1" -crop "${picture_width}x${picture_height}+$2+$3" +repage "$e2e_work/crop.png"
  local differing
  differing=$(compare -metric AE "$e2e_work/crop.png" "$picture" null: 2>&1 || true)
  [ "$differing" = 0 ]
}

# wait_for_picture WIDTH HEIGHT [X0 Y0]: waits until a screenshot shows the picture centred on
# the WIDTH x HEIGHT screen whose top left is (X0, Y0); leaves the screenshot in $shot.
wait_for_picture() {
  local left=$((${3:-0} + $(picture_left "$1" "$2"))) top=$((${4:-0} + $(picture_top "$1" "$2")))
  picture_seen() {
    saver_ended && fail "the saver ended before it showed a picture: $(cat "$e2e_work/saver.err")"
    shot=$(screenshot latest)
    shows_picture "$shot" "$left" "$top"
  }
  # Far less than the 30 s of the first interval: the first picture must not wait for it.
  wait_for "the first picture" 10 picture_seen
  echo "first picture on the screen $((($(date +%s%N) - saver_started_ns) / 1000000)) ms after the start"
}

