# The character on window edges, checked pixel for pixel on the real screen:
# every frame is the sheet's frame composited over what the screen showed
# before, at the place the window's edge gives.

# other_picture F: the frames of pose 1 or 2 that look different from F
# (frames 0 and 2 are the same picture).
other_picture() { (($1 % 2 == 0)) && echo 1,3 || echo 0,2; }

case_seated_on_top_edge() {
  start_desktop
  nuppel_over_window 200,300,600,600
  # Seated: the frame's row 74 on the window's top row, its columns within
  # the window's.
  local seen x f shot
  seen=$(wait_sprite 6 "$WINDOW_BG" "${PIC1[@]}" 200,537 226,226) || fail "no seated sprite on the window's top edge"
  x=$(field "$seen" x) f=$(field "$seen" frame) shot=$(field "$seen" shot)
  log "seated at x=$x, frame $f"
  # Nothing else was drawn above the window.
  img wallpaper --shot "$shot" --rect 100,100,600,200 --exclude "$x,226,62,124" ||
    fail "the screen above the window shows more than the sprite"
  # The next tick shows the next picture at the same place, and the one
  # after that the picture before again.
  seen=$(wait_sprite 3 "$WINDOW_BG" "${PIC1[@]}" "$x,$x" 226,226 "$(other_picture "$f")") ||
    fail "the picture did not change within two ticks"
  f=$(field "$seen" frame)
  wait_sprite 3 "$WINDOW_BG" "${PIC1[@]}" "$x,$x" 226,226 "$(other_picture "$f")" >/dev/null ||
    fail "the picture did not change back"
  screenshot seated >/dev/null
}

case_moving_window_leaves_no_trace() {
  start_desktop
  nuppel_over_window 200,300,600,600
  local seen x
  seen=$(wait_sprite 6 "$WINDOW_BG" "${PIC1[@]}" 200,537 226,226) || fail "no sprite on the window"
  x=$(field "$seen" x)
  h move --title "メモ帳" --rect 350,420,750,720 >/dev/null
  # Placed afresh on the moved window; the background there is the window
  # as it was, moved, with the wallpaper above it.
  seen=$(wait_sprite 6 "$WINDOW_BG" "${PIC1[@]}" 350,687 346,346 "" --bg-shift 150,120 --wallpaper-above 420) ||
    fail "no sprite on the moved window"
  local shot
  shot=$(field "$seen" shot)
  # Where the sprite was is wallpaper again (the moved window covers rows
  # 420 and below, the new sprite its own block).
  img wallpaper --shot "$shot" --rect "$x,226,62,124" --exclude "$(field "$seen" x),346,62,124" ||
    fail "the old sprite left a trace"
  screenshot moved >/dev/null
}

case_lying_on_window_near_screen_top() {
  start_desktop
  nuppel_over_window 200,60,600,400
  # Top 60 leaves no room to sit: lying, row 51 on the window's top row.
  local seen f x
  seen=$(wait_sprite 6 "$WINDOW_BG" "${PIC2[@]}" 200,470 9,9) || fail "no lying sprite on the window's top edge"
  f=$(field "$seen" frame) x=$(field "$seen" x)
  wait_sprite 3 "$WINDOW_BG" "${PIC2[@]}" "$x,$x" 9,9 "$(other_picture "$f")" >/dev/null ||
    fail "the lying picture did not change"
  screenshot lying >/dev/null
}

case_holding_left_edge() {
  start_desktop
  nuppel_over_window 300,20,600,400
  # Too near the top to sit or lie: column 39 of the frame on the window's
  # left column, facing right (frames 0 and 1), within its rows.
  local seen y
  seen=$(wait_sprite 6 "$WINDOW_BG" "${PIC3[@]}" 261,261 20,309 0,1) || fail "no sprite on the window's left edge"
  y=$(field "$seen" y)
  # Each picture holds for two ticks, then the other one shows.
  wait_sprite 4 "$WINDOW_BG" "${PIC3[@]}" 261,261 "$y,$y" "$((1 - $(field "$seen" frame)))" >/dev/null ||
    fail "the left-edge picture did not change"
  screenshot left-edge >/dev/null
}

case_holding_right_edge() {
  start_desktop
  nuppel_over_window 10,20,500,400
  # No room left of the window either: column 8 of the frame just right of
  # the window, facing left (frames 2 and 3).
  local seen y
  seen=$(wait_sprite 6 "$WINDOW_BG" "${PIC3[@]}" 492,492 20,309 2,3) || fail "no sprite on the window's right edge"
  y=$(field "$seen" y)
  wait_sprite 4 "$WINDOW_BG" "${PIC3[@]}" 492,492 "$y,$y" "$((5 - $(field "$seen" frame)))" >/dev/null ||
    fail "the right-edge picture did not change"
  screenshot right-edge >/dev/null
}

# An untitled window and a dialog in front are passed over: the character
# stays on the titled window and goes on drawing there.
case_untitled_and_dialog_windows_are_passed_over() {
  start_desktop
  nuppel_over_window 200,300,600,600
  local seen x f
  seen=$(wait_sprite 6 "$WINDOW_BG" "${PIC1[@]}" 200,537 226,226) || fail "no sprite on the window"
  x=$(field "$seen" x) f=$(field "$seen" frame)
  h open --untitled --rect 650,200,950,500 >/dev/null
  expect_eq "foreground title" "" "$(field "$(h foreground)" title)"
  # Two pictures later it is still on the titled window.
  seen=$(wait_sprite 3 "$WINDOW_BG" "${PIC1[@]}" "$x,$x" 226,226 "$(other_picture "$f")") ||
    fail "the sprite left the titled window for an untitled one"
  f=$(field "$seen" frame)
  h open --dialog --title "確認" --rect 650,200,950,500 >/dev/null
  expect_eq "foreground is a dialog" 1 "$(field "$(h foreground)" dialog)"
  wait_sprite 3 "$WINDOW_BG" "${PIC1[@]}" "$x,$x" 226,226 "$(other_picture "$f")" >/dev/null ||
    fail "the sprite left the titled window for a dialog"
  screenshot passed-over >/dev/null
}

# With both options off (stored as "0") it goes to the untitled window.
case_options_off_allow_untitled_windows() {
  start_desktop
  reg_set option2 0
  reg_set option3 0
  nuppel_over_window 200,300,600,600
  wait_sprite 6 "$WINDOW_BG" "${PIC1[@]}" 200,537 226,226 >/dev/null || fail "no sprite on the titled window"
  h open --untitled --rect 500,150,900,450 --color 208020 >/dev/null
  local bg2
  # The untitled window at 500,150 covers no part of the old sprite's
  # background rows above 150, and the wallpaper is all there is above it.
  bg2=$(screenshot untitled-front)
  wait_sprite 6 "$bg2" "${PIC1[@]}" 500,837 76,76 "" --wallpaper-above 150 >/dev/null ||
    fail "with option2 off the sprite did not go to the untitled window"
}
