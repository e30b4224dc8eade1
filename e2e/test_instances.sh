# Two copies of nuppel on one desktop: nothing keeps a second copy from
# starting, each draws its own character on the window in front and has its
# own tray icon, and ending one leaves the other as it was.

# A wide window, so that the two characters, each at a random column of its
# top edge, seldom land on each other; when they do, the window moves between
# two places, which places both afresh. TOP is where its top edge is now.
WIDE_X=20,942
TOP=300
wide_rect() { echo "20,$1,1004,$(($1 + 300))"; }
# The rows of the seated characters: 74 above the edge, 124 high.
sprite_y() { echo "$((TOP - 74)),$((TOP - 74))"; }
# The screen before any copy drew, with the window at TOP.
bg() { echo "$ARTIFACTS/background-$TOP.png"; }

# The copies' main windows, one line each, by pid: "PID HWND".
nuppel_copies() {
  h windows --class nuppel.mainform | while read -r line; do
    echo "$(field "$line" pid) $(field "$line" hwnd)"
  done | sort -n
}

copies_are() { [[ $(nuppel_copies | wc -l) == "$1" ]]; }

start_second_copy() {
  e2e_wine "$NUPPEL_EXE" >>"$ARTIFACTS/nuppel-2.out" 2>&1 &
  wait_for "a second main window" 30 copies_are 2 >/dev/null || fail "the second copy did not start"
  log "second copy started"
}

# seated_at SHOT XLO,XHI: the character seated on the edge, pixel for pixel,
# leftmost in that range of columns; prints its "frame=F x=X y=Y".
seated_at() { img sprite --sheet "${PIC1[0]}" --size "${PIC1[1]}" --bg "$(bg)" --shot "$1" --x "$2" --y "$(sprite_y)"; }

# two_sprites: in one screenshot, two characters seated side by side on the
# edge; prints "X1 X2 SHOT".
two_sprites() {
  local shot first second x1
  shot=$(screenshot "pair-$(date +%s%N)") || return 1
  if first=$(seated_at "$shot" "$WIDE_X") && x1=$(field "$first" x) && ((x1 + 62 <= ${WIDE_X#*,})) &&
    second=$(seated_at "$shot" "$((x1 + 62)),${WIDE_X#*,}"); then
    echo "$x1 $(field "$second" x) $shot"
    return 0
  fi
  mv -f "$shot" "$ARTIFACTS/last-pair.png"
  return 1
}

# one_sprite: exactly one character on the edge, and the rest of its rows
# as they were; prints "X SHOT".
one_sprite() {
  local shot seen x y=$((TOP - 74))
  shot=$(screenshot "one-$(date +%s%N)") || return 1
  if seen=$(seated_at "$shot" "$WIDE_X") && x=$(field "$seen" x) &&
    img same "$(bg)" "$shot" --rect "0,$y,$x,124" >/dev/null &&
    img same "$(bg)" "$shot" --rect "$((x + 62)),$y,$((1024 - x - 62)),124" >/dev/null; then
    echo "$x $shot"
    return 0
  fi
  mv -f "$shot" "$ARTIFACTS/last-one.png"
  return 1
}

# The tray icons: the blocks of the notification area that differ from a
# shot taken before any copy ran, one "x,y,w,h" per icon, left to right.
tray_icons() {
  local shot
  shot=$(screenshot "tray-$(date +%s%N)") || return 1
  "$PY" - "$1" "$shot" "$TRAY_RECT" <<'PYEOF'
import sys
from PIL import Image
before, now = (Image.open(p).convert("RGB") for p in sys.argv[1:3])
x0, y0, w, h = (int(v) for v in sys.argv[3].split(","))
a, b = before.load(), now.load()
cols = [x for x in range(x0, x0 + w) if any(a[x, y] != b[x, y] for y in range(y0, y0 + h))]
blocks = []
for x in cols:
    if blocks and x == blocks[-1][1] + 1:
        blocks[-1][1] = x
    else:
        blocks.append([x, x])
for left, right in blocks:
    rows = [y for y in range(y0, y0 + h) if any(a[x, y] != b[x, y] for x in range(left, right + 1))]
    print(f"{left},{rows[0]},{right - left + 1},{rows[-1] - rows[0] + 1}")
PYEOF
}

# icons_are BEFORE N: N tray icons, all showing the same picture; prints
# them.
icons_are() {
  local icons
  icons=$(tray_icons "$1") || return 1
  [[ $(grep -c . <<<"$icons") == "$2" ]] || { echo "icons: ${icons//$'\n'/ }"; return 1; }
  echo "$icons"
}

# menu_of_icon X,Y,W,H: a real right click on the icon; prints the pid of the
# process whose menu opened, and closes the menu again.
menu_of_icon() {
  local l t w hh menu
  IFS=, read -r l t w hh <<<"$1"
  xdo mousemove $((l + w / 2)) $((t + hh / 2)) click 3
  menu=$(h wait-menu --timeout 5000) || fail "a right click on the icon at $1 opened no menu"
  h post --class '#32768' --visible WM_KEYDOWN 0x1b 0 >/dev/null
  h wait-window --class '#32768' --visible --gone --timeout 5000 >/dev/null || fail "the menu did not close"
  field "$(head -n1 <<<"$menu")" pid
}

# Both copies running on the wide window, each character drawn where the
# other is not; sets FIRST and SECOND ("PID HWND"), BEFORE (the screen before
# any copy ran), PAIR ("X1 X2 SHOT") and FIRST_X (the first copy's column, as
# long as the window has not moved since it was seen alone).
two_copies() {
  start_desktop
  BEFORE=$(screenshot before)
  h open --title "メモ帳" --rect "$(wide_rect 320)" >/dev/null
  screenshot background-320 >/dev/null
  h move --title "メモ帳" --rect "$(wide_rect 300)" >/dev/null
  screenshot background-300 >/dev/null
  TOP=300
  start_nuppel
  local seen
  seen=$(wait_for "one character" 10 one_sprite) || fail "the first copy draws no character"
  FIRST_X=${seen%% *}
  log "the first copy alone: one character at x=$FIRST_X"
  FIRST=$(nuppel_copies)
  start_second_copy
  SECOND=$(nuppel_copies | grep -vxF "$FIRST")
  # Both place their characters at random: when they land on each other,
  # moving the window places both afresh.
  local _
  for _ in 1 2 3 4 5; do
    if PAIR=$(wait_for "two characters" 5 two_sprites); then
      log "two characters at x=${PAIR% *}"
      return 0
    fi
    TOP=$((TOP == 300 ? 320 : 300)) FIRST_X=
    log "the characters overlap; the window moves to top $TOP"
    h move --title "メモ帳" --rect "$(wide_rect $TOP)" >/dev/null
  done
  fail "the two copies never showed two characters side by side"
}

case_two_copies_draw_and_have_an_icon_each() {
  two_copies
  screenshot two-copies >/dev/null
  # Two icons, alike, and a right click on each opens a different copy's menu.
  local icons first_pid second_pid a b
  icons=$(wait_for "two tray icons" 5 icons_are "$BEFORE" 2) || fail "not two tray icons: $icons"
  first_pid=${FIRST%% *} second_pid=${SECOND%% *}
  a=$(menu_of_icon "$(sed -n 1p <<<"$icons")")
  b=$(menu_of_icon "$(sed -n 2p <<<"$icons")")
  log "the icons' menus belong to pids $a and $b"
  [[ $a != "$b" ]] || fail "both icons open the menu of pid $a"
  [[ " $a $b " == *" $first_pid "* && " $a $b " == *" $second_pid "* ]] ||
    fail "the icons' menus ($a, $b) are not those of the two copies ($first_pid, $second_pid)"
  local l1 l2
  l1=$(sed -n 1p <<<"$icons") l2=$(sed -n 2p <<<"$icons")
  [[ ${l1#*,} == "${l2#*,}" ]] || fail "the two icons differ in size or row: $l1, $l2"
  # Both go on drawing: each character changes its picture at its place.
  local x1 x2 shot
  read -r x1 x2 shot <<<"$PAIR"
  keeps_drawing "$x1" "$shot"
  keeps_drawing "$x2" "$shot"
}

# keeps_drawing X SHOT: the character at X shows another picture than in
# SHOT within two ticks (frames 0 and 2 look alike, 1 and 3 too).
keeps_drawing() {
  local x=$1 frame
  frame=$(field "$(seated_at "$2" "$x,$x")" frame) || fail "no character at x=$x in $2"
  local other=1,3
  ((frame % 2)) && other=0,2
  wait_sprite 3 "$(bg)" "${PIC1[@]}" "$x,$x" "$(sprite_y)" "$other" >/dev/null ||
    fail "the character at x=$x stopped changing its picture"
  log "ok: the character at x=$x goes on changing its picture"
}

# end_one_leaves_the_other HOW: ends the first copy by its END item or by a
# close request; the second one goes on drawing with its icon.
end_one_leaves_the_other() {
  two_copies
  local first_pid=${FIRST%% *} first_hwnd=${FIRST#* } second_pid=${SECOND%% *}
  if [[ $1 == end ]]; then
    h post --hwnd "$first_hwnd" WM_MOUSEMOVE 0 517 >/dev/null || fail "cannot reach the first copy"
    local menu
    menu=$(h wait-menu --timeout 5000) || fail "the first copy's menu did not open"
    expect_eq "the menu's process" "$first_pid" "$(field "$(head -n1 <<<"$menu")" pid)"
    h menu-pick 3 >/dev/null
  else
    h post --hwnd "$first_hwnd" WM_CLOSE 0 0 >/dev/null || fail "cannot reach the first copy"
  fi
  wait_for "one copy left" 10 copies_are 1 >/dev/null || fail "the first copy did not end"
  expect_eq "the copy left" "$SECOND" "$(nuppel_copies)"
  # One character, at one of the two places, drawing on.
  local seen x
  seen=$(wait_for "one character" 6 one_sprite) || fail "no character left on the window"
  x=${seen%% *}
  local x1 x2
  read -r x1 x2 _ <<<"$PAIR"
  [[ $x == "$x1" || $x == "$x2" ]] || fail "the character left is at x=$x, not at $x1 or $x2"
  if [[ -n $FIRST_X ]]; then
    [[ $x != "$FIRST_X" ]] || fail "the character left is the ended copy's, at x=$x"
    log "ok: the character left is the second copy's (the first one sat at x=$FIRST_X)"
  fi
  keeps_drawing "$x" "${seen#* }"
  # One icon, the second copy's.
  local icons
  icons=$(wait_for "one tray icon" 5 icons_are "$BEFORE" 1) || fail "not one tray icon: $icons"
  expect_eq "the process whose menu the icon opens" "$second_pid" "$(menu_of_icon "$icons")"
  screenshot one-left >/dev/null
  h pids --process nuppel.exe | grep -qx "$second_pid" || fail "the second copy ended"
}

case_end_of_one_copy_leaves_the_other() { end_one_leaves_the_other end; }

case_close_request_to_one_copy_leaves_the_other() { end_one_leaves_the_other close; }
