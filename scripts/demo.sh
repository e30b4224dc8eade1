#!/usr/bin/env bash
# Plays a short scene with nuppel.exe on a virtual X server under Wine and
# records it for the documentation:
#
#   1. ヌッペル waits above the taskbar; a window titled メモ帳 opens and he
#      climbs onto it, sitting on its top edge and swinging his legs;
#   2. the window goes up near the top of the screen: no room to sit, so he
#      lies on the edge;
#   3. the window is maximized: no edge fits, so he goes back to his perch
#      above the taskbar;
#   4. a click on the perch, and he talks.
#
# Then the OPTION and ABOUT dialogs are opened from the tray menu. Every step
# waits (with a deadline) for the screen to show what it should before the
# scene is held for the viewer.
#
# Writes docs/media/demo.gif, a still of each scene (scene-edge.png,
# scene-lying.png, scene-perch.png, scene-talk.png), options.png and
# about.png; DEMO_OUT=DIR writes them there instead. Needs nuppel.exe and
# the harness built (scripts/run.sh builds them and then runs this).
set -eEuo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
OUT=${DEMO_OUT:-$repo/docs/media}
ARTIFACTS=$repo/build/demo
# shellcheck disable=SC2034 # read by lib.sh
E2E_CASE=demo
# shellcheck source=../e2e/lib.sh
source "$repo/e2e/lib.sh"

# A smaller stage than the tests' keeps the animation small.
SCREEN_W=800
SCREEN_H=600
# The desktop's own colour (R G B) is the backdrop: a soft sky blue.
DESKTOP_COLOR="170 215 240"
# Frames are grabbed this often while the scene plays.
FRAME_MS=250
GIF_LIMIT=$((500 * 1024))

# The window of the scene: seated on it first, then lying on it when it is
# up near the top of the screen (its top between 51 and 73).
WIN_TITLE="メモ帳"
WIN_COLOR=fdfdf8
SEAT_RECT=(190 250 610 480)
LIE_TOP=62

RECORDER_PID=
GIF_PID=
FRAMES=$ARTIFACTS/frames
# The pictures are made here and go to $OUT only when all of them are done.
STAGE=$ARTIFACTS/media
MEDIA=(demo.gif scene-edge.png scene-lying.png scene-perch.png scene-talk.png options.png about.png)

# ---- the stage -------------------------------------------------------------

# The run's prefix is a copy of the tests' template; its registry copy gets
# this stage's desktop size and colour before Wine starts. (Wine's desktop
# wallpaper bitmap is no use here: Wine 8 paints it over every window.)
eval "$(declare -f e2e_copy_prefix | sed '1s/^e2e_copy_prefix/e2e_copy_prefix_for_tests/')"
e2e_copy_prefix() {
  e2e_copy_prefix_for_tests "$1"
  "$PY" - "$1/user.reg" "${SCREEN_W}x${SCREEN_H}" "$DESKTOP_COLOR" <<'PYEOF'
import re
import sys

path, size, color = sys.argv[1:]
text = open(path, encoding="utf-8").read()


def setting(section, name, value):
    """Sets NAME in the registry SECTION of user.reg, which must hold it."""
    global text
    head = re.escape("[" + section.replace("\\", "\\\\") + "]")
    pattern = re.compile(r"(%s[^\n]*\n(?:[^\[][^\n]*\n|\n)*?)\"%s\"=\"[^\"]*\"" % (head, re.escape(name)))
    text, n = pattern.subn(lambda m: '%s"%s"="%s"' % (m.group(1), name, value), text, count=1)
    if n != 1:
        sys.exit(f"user.reg: no {name} under {section}")


setting(r"Software\Wine\Explorer\Desktops", "Default", size)
setting(r"Control Panel\Colors", "Background", color)
open(path, "w", encoding="utf-8").write(text)
PYEOF
}

# On every way out: the recorder, then everything stop_desktop knows of.
cleanup() {
  local rc=$?
  set +e
  trap - ERR
  stop_recorder
  if [[ -n $GIF_PID ]]; then
    local child
    for child in $(ps -o pid= --ppid "$GIF_PID"); do kill "$child" 2>/dev/null; done
    kill "$GIF_PID" 2>/dev/null
    wait "$GIF_PID" 2>/dev/null
  fi
  (exit "$rc")
  stop_desktop
}

# ---- recording -------------------------------------------------------------

# record: grabs the screen every FRAME_MS until $FRAMES/stop exists; each
# file is named by its number and the time it was taken (ns).
record() {
  local n=0 i=0 start now next
  start=$(date +%s%N)
  while [[ ! -e $FRAMES/stop ]]; do
    now=$(date +%s%N)
    import -display "$DISPLAY" -window root "$FRAMES/$(printf %05d "$n")-$now.ppm" 2>>"$ARTIFACTS/import.log" || true
    n=$((n + 1)) i=$((i + 1))
    next=$((start + i * FRAME_MS * 1000000))
    now=$(date +%s%N)
    # Behind schedule (a slow grab): carry on from now.
    if ((next <= now)); then
      start=$now i=0
      continue
    fi
    sleep "$(awk -v ns=$((next - now)) 'BEGIN { printf "%.3f", ns / 1e9 }')"
  done
}

start_recorder() {
  rm -rf "$FRAMES"
  mkdir -p "$FRAMES"
  record &
  RECORDER_PID=$!
  wait_for "the first frame" 5 compgen -G "$FRAMES/*.ppm" >/dev/null || fail "the recorder took no frame"
  log "recording"
}

stop_recorder() {
  [[ -n $RECORDER_PID ]] || return 0
  touch "$FRAMES/stop"
  wait_for "the recorder to stop" 5 not_alive "$RECORDER_PID" >/dev/null || kill "$RECORDER_PID" 2>/dev/null || true
  wait "$RECORDER_PID" 2>/dev/null || true
  RECORDER_PID=
}

# Seconds from seeing a tick to a change of the scene that the next tick,
# a second after the last, should find at once.
BEFORE_NEXT_TICK=0.7

# hold SECONDS: the scene stays as it is for the viewer.
hold() { sleep "$1"; }

# ---- looking at the screen -----------------------------------------------

rect_ltrb() { printf '%s,%s,%s,%s' "$@"; }

# region_changed BEFORE X,Y,W,H: a fresh shot differs from BEFORE there;
# prints the fresh shot.
region_changed() {
  local now
  now=$(screenshot "poll-$(date +%s%N)") || return 1
  img differ "$1" "$now" --rect "$2" >/dev/null || return 1
  echo "$now"
}

# wait_dialog TITLE BEFORE [SKIP]: waits for a visible window titled TITLE,
# for the screen to show it, and for its picture to settle (a dialog paints
# its controls one after another) below its top SKIP rows; prints its
# description, then the last shot.
wait_dialog() {
  local dialog l t r b shot skip=${3:-0}
  dialog=$(h texts --title "$1" --visible --timeout 5000) || fail "no window titled $1"
  dialog=$(head -n1 <<<"$dialog")
  IFS=, read -r l t r b <<<"$(field "$dialog" rect)"
  wait_for "$1 on screen" 5 region_changed "$2" "$l,$t,$((r - l)),$((b - t))" >/dev/null ||
    fail "the window $1 does not show on the screen"
  shot=$(wait_for "$1 to settle" 5 region_settled "$l,$((t + skip)),$((r - l)),$((b - t - skip))") ||
    fail "the window $1 does not settle"
  printf '%s\n%s\n' "$dialog" "$shot"
}

# shoot_dialog TITLE BEFORE OUT: a picture of nuppel's own window TITLE,
# which he climbs onto as onto any titled window: the window and him seated
# on it. His legs hang 50 rows into it, and swing, so the settling is
# watched below them; his coming repaints the screen, so it is watched
# again after that.
shoot_dialog() {
  local dialog shot l t r b below
  dialog=$(wait_dialog "$1" "$2" 50)
  IFS=, read -r l t r b <<<"$(field "$(head -n1 <<<"$dialog")" rect)"
  wait_for "him on $1" 5 region_changed "$2" "$l,$((t - 74)),$((r - l)),74" >/dev/null ||
    fail "he did not climb onto $1"
  below="$l,$((t + 50)),$((r - l)),$((b - t - 50))"
  shot=$(wait_for "$1 to settle" 5 region_settled "$below") || fail "the window $1 does not settle"
  convert "$shot" -crop "$((r - l))x$((b - t + 74))+$l+$((t - 74))" +repage "$3"
}

# sprite_in BG X,Y,W,H SHEET SIZE XLO,XHI YLO,YHI [FRAMES [OPTIONS]]: the
# sprite check of sprite_on_screen, once the screen shows something new in
# X,Y,W,H (a cheap look first: a search that finds nothing takes seconds).
sprite_in() {
  local bg=$1 rect=$2
  shift 2
  region_changed "$bg" "$rect" >/dev/null || return 1
  sprite_on_screen "$bg" "$@"
}

# region_settled X,Y,W,H: three shots, one after the other, show the same
# there; prints the last.
region_settled() {
  local a b c
  a=$(screenshot "poll-$(date +%s%N)") || return 1
  b=$(screenshot "poll-$(date +%s%N)") || return 1
  img same "$a" "$b" --rect "$1" >/dev/null 2>&1 || return 1
  c=$(screenshot "poll-$(date +%s%N)") || return 1
  img same "$b" "$c" --rect "$1" >/dev/null 2>&1 || return 1
  echo "$c"
}

# wait_tick X,Y,W,H: returns as soon as the sprite there changes its
# picture, that is, just after one of nuppel's once-a-second ticks. (Only
# that block is compared, by checksum, to notice the change quickly.)
wait_tick() {
  local w h x y first now deadline=$((SECONDS + 4))
  IFS=, read -r x y w h <<<"$1"
  first=$(block_sum "${w}x$h+$x+$y")
  while ((SECONDS < deadline)); do
    now=$(block_sum "${w}x$h+$x+$y")
    if [[ $now != "$first" ]]; then
      log "a tick"
      return 0
    fi
  done
  fail "the sprite at $1 did not change for 4 s"
}

block_sum() {
  import -display "$DISPLAY" -window root -crop "$1" +repage ppm:- 2>>"$ARTIFACTS/import.log" | md5sum
}

# maximize TITLE: as the caption's maximize button does (WM_SYSCOMMAND,
# SC_MAXIMIZE); waits until the window covers the screen's width.
maximize() {
  h post --title "$1" 0x0112 0xF030 0 >/dev/null
  wait_for "$1 maximized" 5 window_spans_screen "$1" >/dev/null || fail "$1 was not maximized"
}

window_spans_screen() {
  local l r
  IFS=, read -r l _ r _ <<<"$(field "$(h find-window --title "$1" --visible)" rect)"
  ((l <= 0 && r >= SCREEN_W)) || { echo "at $l..$r"; return 1; }
}

close_window_titled() {
  h post --title "$1" --visible WM_CLOSE 0 0 >/dev/null
  h wait-window --title "$1" --visible --gone --timeout 5000 >/dev/null || fail "$1 stays open"
}

# ---- the scene -------------------------------------------------------------

play() {
  local l=${SEAT_RECT[0]} t=${SEAT_RECT[1]} r=${SEAT_RECT[2]} b=${SEAT_RECT[3]}
  local height=$((b - t))

  # What the screen shows under the sprite in the first two scenes: the
  # window at each place, taken before nuppel is there.
  h open --title "$WIN_TITLE" --color "$WIN_COLOR" --rect "$(rect_ltrb "$l" "$t" "$r" "$b")" >/dev/null
  local bg_seat bg_lie bg_max
  bg_seat=$(screenshot bg-seat)
  h move --title "$WIN_TITLE" --rect "$(rect_ltrb "$l" "$LIE_TOP" "$r" $((LIE_TOP + height)))" >/dev/null
  bg_lie=$(screenshot bg-lie)
  maximize "$WIN_TITLE"
  bg_max=$(screenshot bg-max)
  h close --title "$WIN_TITLE" >/dev/null

  # With no window in front he starts on the perch above the taskbar.
  start_nuppel
  local perch_xy
  perch_xy=$(default_perch_position)
  wait_for "the perch at $perch_xy" 10 perch_at "$perch_xy" >/dev/null || fail "no perch at $perch_xy"
  start_recorder
  hold 1.5

  # 1. The window opens and takes the focus; he sits on its top edge.
  h open --title "$WIN_TITLE" --color "$WIN_COLOR" --rect "$(rect_ltrb "$l" "$t" "$r" "$b")" >/dev/null
  local seen
  seen=$(wait_for "him on the window" 6 sprite_in "$bg_seat" "$l,$((t - 74)),$((r - l)),74" \
    "${PIC1[@]}" "$l,$((r - 63))" "$((t - 74)),$((t - 74))") ||
    fail "he did not sit on the window"
  cp "$(field "$seen" shot)" "$STAGE/scene-edge.png"
  log "seated: $seen"
  hold 3

  # 2. The window glides up near the top of the screen; he lies on it.
  # Until his next tick places him afresh, what was drawn over the window
  # moves with it; the glide ends just before that tick, so that this shows
  # only for a moment.
  wait_tick "$(field "$seen" x),$((t - 74)),62,124"
  hold "$BEFORE_NEXT_TICK"
  local step y
  for step in 1 2 3 4 5; do
    y=$((t + (LIE_TOP - t) * step / 5))
    h move --title "$WIN_TITLE" --rect "$(rect_ltrb "$l" "$y" "$r" $((y + height)))" >/dev/null
  done
  log "glided"
  seen=$(wait_for "him lying on the window" 6 sprite_in "$bg_lie" "$l,$((LIE_TOP - 51)),$((r - l)),51" \
    "${PIC2[@]}" "$l,$((r - 130))" "$((LIE_TOP - 51)),$((LIE_TOP - 51))") ||
    fail "he did not lie on the window near the top"
  cp "$(field "$seen" shot)" "$STAGE/scene-lying.png"
  log "lying: $seen"
  hold 3

  # 3. Maximized: no edge fits, so back to the perch, which shows him over
  # the screen behind it (its lowest rows lie over the taskbar, where the
  # tray icon has come since the background was taken: left out).
  wait_tick "$(field "$seen" x),$((LIE_TOP - 51)),129,52"
  hold "$BEFORE_NEXT_TICK"
  maximize "$WIN_TITLE"
  wait_for "the perch at $perch_xy" 6 perch_at "$perch_xy" >/dev/null || fail "no perch at $perch_xy"
  local bar_top
  bar_top=$(field "$(h find-window --class Shell_TrayWnd --visible)" rect | cut -d, -f2)
  seen=$(wait_sprite 4 "$bg_max" "${PIC4[@]}" "${perch_xy%,*},${perch_xy%,*}" "${perch_xy#*,},${perch_xy#*,}" 0 \
    --only-above "$bar_top") || fail "the perch does not show him"
  local before
  before=$(field "$seen" shot)
  cp "$before" "$STAGE/scene-perch.png"
  log "perched: $seen"
  hold 3

  # 4. A click on the perch, and he talks.
  xdo mousemove $((${perch_xy%,*} + 54)) $((${perch_xy#*,} + 46)) click 1
  local talk
  talk=$(wait_dialog "ヌッペル" "$before")
  cp "$(tail -n1 <<<"$talk")" "$STAGE/scene-talk.png"
  log "the message box: $(head -n1 <<<"$talk")"
  hold 1.5
  stop_recorder
  log "recorded"
  # The animation is put together while the dialogs are taken.
  make_gif &
  GIF_PID=$!
  close_window_titled "ヌッペル"
  # The pointer out of the way of the dialogs, which are centred.
  xdo mousemove 700 500

  # The tray menu's OPTION and ABOUT dialogs.
  before=$(screenshot before-option)
  open_tray_menu >/dev/null
  h menu-pick 1 >/dev/null
  shoot_dialog OPTION "$before" "$STAGE/options.png"
  log "OPTION taken"
  close_window_titled OPTION

  before=$(screenshot before-about)
  open_tray_menu >/dev/null
  h menu-pick 2 >/dev/null
  shoot_dialog "何かご用？" "$before" "$STAGE/about.png"
  log "ABOUT taken"
  close_window_titled "何かご用？"
}

# ---- the animation -------------------------------------------------------

# Each picture shows for as long as it was on screen while recording (a
# frame that repeats the one before it only adds to its time); the last one
# a little longer, before the loop starts again.
make_gif() {
  local files=() times=() f sum last_sum='' recorded=0 end
  while read -r sum f; do
    recorded=$((recorded + 1))
    end=${f##*-}
    end=${end%.ppm}
    [[ $sum == "$last_sum" ]] && continue
    last_sum=$sum
    files+=("$f")
    f=${f##*-}
    times+=("${f%.ppm}")
  done < <(md5sum "$FRAMES"/*.ppm)
  ((${#files[@]} >= 2)) || fail "only ${#files[@]} different frames were recorded"
  local args=() i delay
  for i in "${!files[@]}"; do
    if ((i + 1 < ${#files[@]})); then
      delay=$(((times[i + 1] - times[i] + 5000000) / 10000000))
    else
      delay=$(((end - times[i] + 5000000) / 10000000 + FRAME_MS / 10 + 60))
    fi
    args+=(-delay "$delay" "${files[i]}")
  done
  convert "${args[@]}" +dither +remap -layers Optimize -loop 0 "$STAGE/demo.gif"
  local size
  size=$(stat -c %s "$STAGE/demo.gif")
  log "demo.gif: $recorded frames recorded, ${#files[@]} different, $((size / 1024)) KB"
  ((size <= GIF_LIMIT)) || fail "demo.gif is $((size / 1024)) KB, over $((GIF_LIMIT / 1024)) KB"
}

main() {
  [[ -f $NUPPEL_EXE && -f $HARNESS_EXE ]] ||
    fail "build nuppel.exe and the harness first (cmake --preset mingw && cmake --build --preset mingw)"
  rm -rf "$ARTIFACTS"
  mkdir -p "$ARTIFACTS" "$STAGE"
  trap 'log "FAIL: \"$BASH_COMMAND\" failed (line $LINENO)"' ERR
  trap cleanup EXIT
  trap 'exit 143' TERM INT HUP
  start_desktop --bare
  play
  local rc=0
  wait "$GIF_PID" || rc=$?
  GIF_PID=
  ((rc == 0)) || fail "no animation was made"
  stop_desktop
  trap - EXIT
  mkdir -p "$OUT"
  local name
  echo "demo: pictures in $OUT:"
  for name in "${MEDIA[@]}"; do
    cp "$STAGE/$name" "$OUT/$name"
    printf '  %-15s %4d KB\n' "$name" $((($(stat -c %s "$OUT/$name") + 1023) / 1024))
  done
}

main "$@"
