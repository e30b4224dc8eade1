# The perch: the character's own always-on-top window, used when no edge of
# the window in front fits (here a maximized window).

perch_up() {
  start_desktop
  h open --title "最大化" --maximized >/dev/null
  PERCH_BG=$(screenshot background)
  start_nuppel
}

case_maximized_window_sends_it_to_the_perch() {
  perch_up
  local want perch
  want=$(default_perch_position)
  perch=$(wait_for "the perch at $want, 108 x 92" 6 perch_at "$want") || fail "the perch window is not at $want"
  expect_eq "perch topmost" 1 "$(field "$perch" topmost)"
  # It took no activation: the user's window stays in front.
  expect_eq "foreground window" "最大化" "$(field "$(h foreground)" title)"
  # It shows the screen behind it with the seated figure over it. Its lowest
  # rows lie over the taskbar, whose notification area has gained nuppel's
  # icon since the background was taken: those rows are left out.
  local bar_top
  bar_top=$(field "$(h find-window --class Shell_TrayWnd --visible)" rect | cut -d, -f2)
  wait_sprite 4 "$PERCH_BG" "${PIC4[@]}" "${want%,*},${want%,*}" "${want#*,},${want#*,}" 0 \
    --only-above "$bar_top" >/dev/null ||
    fail "the perch does not show the figure over the screen behind it"
  screenshot perch >/dev/null
}

case_click_on_perch_talks() {
  perch_up
  local want
  want=$(default_perch_position)
  wait_for "the perch" 6 perch_at "$want" >/dev/null || fail "no perch at $want"
  xdo mousemove $((${want%,*} + 54)) $((${want#*,} + 46)) click 1
  local box
  box=$(h texts --title "ヌッペル" --visible --timeout 5000) || fail "no message box titled ヌッペル"
  screenshot talk >/dev/null
  local said
  said=$(grep '^child .*class=Static' <<<"$box" | sed 's/.* text=//' | grep -v '^$' || true)
  log "it said: $said"
  case $said in
    "ぼくヌッペル！面白そうだから君のデスクトップで遊んであげるよ\nOPTIONで使いやすいように設定しておくといいよ" | \
      "なーに？ぼくと話したいの？でも仕事の邪魔しちゃ悪いしなぁ" | \
      "ねーねー、今何してるの？あんまり根を詰めちゃ駄目だよっ" | \
      "あのねっ、姉妹品の「ボコ丸」ではボッコに会えるよ\nでも、性格悪いし口も悪いし・・・行った先でメーワクかけてるんじゃないかなぁ" | \
      今日はねー、*月*日、'\n'時刻は*時*分だよ！ | \
      リソースの残りは*"% なんだって！\nところで、「りそーす」って何だろうね？") ;;
    *) fail "the message box says something else: '$said'" ;;
  esac
  grep -q 'class=Button text=OK' <<<"$box" || fail "the message box has no OK button: $box"
  h post --title "ヌッペル" --visible WM_CLOSE 0 0 >/dev/null
  h wait-window --title "ヌッペル" --visible --gone --timeout 5000 >/dev/null || fail "the message box stays"
  nuppel_running || fail "nuppel ended"
}

# A drag moves the perch, the autosave stores where it was dropped, a window
# in front parks it, and the next start brings it back to the same place.
case_drag_saves_and_restart_restores() {
  perch_up
  local want
  want=$(default_perch_position)
  wait_for "the perch" 6 perch_at "$want" >/dev/null || fail "no perch at $want"
  # A hand's drag: the first move with the button down starts the system's
  # move loop, the pointer then goes on in steps at a hand's pace (xdotool's
  # own pauses between its events; all of it at once would leave the loop
  # only the last position, or none).
  local x=$((${want%,*} + 50)) y=$((${want#*,} + 40)) steps=()
  local i
  for i in $(seq 1 20); do steps+=(mousemove $((x - 20 * i)) $((y - 15 * i)) sleep 0.12); done
  xdo mousemove $x $y sleep 0.05 mousedown 1 sleep 0.05 "${steps[@]}" sleep 0.3 mouseup 1
  # Where it was dropped, well up and left; the ticks that come after the drop
  # must leave it there, and the autosave stores that very place.
  local moved
  moved=$(wait_for "the perch to rest after the drag" 5 perch_dropped "$want" 200 150) ||
    fail "the drag did not move the perch ($moved)"
  log "the perch was dropped at $moved"
  wait_for "the store to hold $moved" 4 stored_position_is "$moved" >/dev/null ||
    fail "the store does not hold the drop position $moved"
  holds_for 2.5 perch_still_at "$moved" || fail "the perch did not stay where it was dropped"
  wait_sprite 3 "$PERCH_BG" "${PIC4[@]}" "${moved%,*},${moved%,*}" "${moved#*,},${moved#*,}" 0 >/dev/null ||
    fail "the perch does not draw at $moved"
  h find-window --title "ヌッペル" --visible >/dev/null 2>&1 && fail "a drag showed the talk box"
  screenshot dropped >/dev/null

  # A normal window in front: to its edge, the perch hidden and parked.
  h open --title "メモ帳" --rect 200,300,600,600 >/dev/null
  wait_for "the perch to be parked" 4 perch_parked || fail "the perch was not parked"
  stored_position_is "$moved" || fail "parking changed the stored position"

  close_nuppel
  wait_nuppel_exit 10 || fail "nuppel did not end"
  h front --title "最大化" >/dev/null
  start_nuppel
  wait_for "the perch back at $moved" 6 perch_at "$moved" >/dev/null || fail "the perch did not come back at $moved"
  screenshot restored >/dev/null
}

# perch_dropped X,Y DX DY: the perch at rest at least DX left of and DY above
# X,Y (the same place at two looks half a second apart: on a loaded machine
# the move loop may still be working through the drag's moves when xdotool
# is done); prints it.
perch_dropped() {
  local l t l2 t2
  IFS=, read -r l t _ _ <<<"$(field "$(perch_window)" rect)"
  ((l <= ${1%,*} - $2 && t <= ${1#*,} - $3)) || { echo "perch at $l,$t"; return 1; }
  sleep 0.5
  IFS=, read -r l2 t2 _ _ <<<"$(field "$(perch_window)" rect)"
  [[ $l2,$t2 == "$l,$t" ]] || { echo "perch moving: $l,$t then $l2,$t2"; return 1; }
  echo "$l,$t"
}

# holds_for SECONDS COMMAND...: COMMAND succeeds at every look for that long
# (the ticks of those seconds must not change what it checks).
holds_for() {
  local seconds=$1 out end_ns
  shift
  end_ns=$(($(date +%s%N) + ${seconds/./} * 100000000))
  while (($(date +%s%N) < end_ns)); do
    out=$("$@" 2>&1) || { log "no longer so: $out"; return 1; }
    sleep 0.1
  done
}

# perch_still_at X,Y: the perch window at X,Y and the store holding it.
perch_still_at() {
  [[ $(field "$(perch_window)" rect) == "$1,"* ]] || { echo "perch at $(field "$(perch_window)" rect)"; return 1; }
  stored_position_is "$1"
}

stored_position_is() {
  local got
  got="$(reg_get mleft5),$(reg_get mtop5)" || return 1
  [[ $got == "$1" ]] || { echo "stored $got"; return 1; }
}

perch_parked() {
  local w
  w=$(perch_window) || return 1
  [[ $(field "$w" visible) == 0 ]] || return 1
  IFS=, read -r sw sh <<<"$(field "$(h screen)" screen)"
  [[ $(field "$w" rect) == "$sw,$sh,"* ]] || { echo "hidden at $(field "$w" rect)"; return 1; }
}

# Stored positions are used when they lie on the screen, each axis on its
# own; one out of range gives way to the default.
case_stored_position_is_checked_per_axis() {
  start_desktop
  reg_set mleft5 300
  reg_set mtop5 -5
  h open --title "最大化" --maximized >/dev/null
  start_nuppel
  local want
  want=$(default_perch_position)
  wait_for "the perch at 300,${want#*,}" 6 perch_at "300,${want#*,}" >/dev/null ||
    fail "a stored left of 300 with a top of -5 should give 300,${want#*,}"
}

# A new resolution: the maximized window follows the screen (Windows resizes
# it, Wine leaves that to the program, so the harness does), which places the
# perch afresh, at the smaller screen's default (the place stored on the
# larger one lies off it and gives way).
case_new_resolution_moves_the_perch() {
  perch_up
  local want
  want=$(default_perch_position)
  wait_for "the perch" 6 perch_at "$want" >/dev/null || fail "no perch at $want"
  wait_for "the store to hold $want" 4 stored_position_is "$want" >/dev/null || fail "the perch's place was not stored"
  h display-mode --size 800x600 >/dev/null || fail "no 800 x 600 display mode"
  h move --title "最大化" --rect -4,-4,804,604 >/dev/null
  want=$(default_perch_position)
  wait_for "the perch at $want" 6 perch_at "$want" >/dev/null || fail "the perch is not at the new default $want"
  screenshot new-resolution >/dev/null
}
