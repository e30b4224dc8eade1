# Start-up and shut-down of the real program: it starts invisibly, keeps to
# its hidden main window, ends on a close request, and copes with settings
# that are not numbers.

WIN=200,300,600,600

case_starts_without_window_or_taskbar_button() {
  start_desktop
  h open --title "メモ帳" --rect $WIN >/dev/null
  local buttons_before before
  buttons_before=$(taskbar_buttons)
  before=$(screenshot before)
  start_nuppel

  # Its hidden main window: no caption text, a tool window, not shown.
  local main
  main=$(nuppel_main_window)
  expect_eq "main window visible" 0 "$(field "$main" visible)"
  expect_eq "main window caption" "" "$(field "$main" title)"
  local exstyle=$(($(field "$main" exstyle)))
  ((exstyle & 0x80)) || fail "main window lacks WS_EX_TOOLWINDOW: $main"

  # Once the sprite is on the window the ticks run; still nothing of the
  # program is a window on screen, and the taskbar has no new button.
  wait_sprite 6 "$before" "${PIC1[@]}" 200,537 226,226 >/dev/null || fail "no sprite on the window"
  local visible
  visible=$(h windows --process nuppel.exe --visible)
  [[ -z $visible ]] || fail "nuppel shows windows: $visible"
  expect_eq "visible taskbar buttons" "$buttons_before" "$(taskbar_buttons)"
  local after
  after=$(screenshot after)
  img same "$before" "$after" --rect "$TASKBAR_BUTTONS_RECT" || fail "the taskbar's buttons changed"
}

case_close_request_ends_it() {
  start_desktop
  h open --title "メモ帳" --rect $WIN >/dev/null
  start_nuppel
  close_nuppel
  wait_nuppel_exit 10 || fail "nuppel still runs after WM_CLOSE"
  nuppel_running && fail "a nuppel.exe process is left"
  return 0
}

# With the perch on screen a close request stores its position, and the
# store outlasts the program: the prefix's registry file holds it.
case_close_request_saves_perch_position() {
  start_desktop
  h open --title "最大化" --maximized >/dev/null
  start_nuppel
  wait_for "the perch window" 6 h find-window --title Form1 --process nuppel.exe --visible >/dev/null ||
    fail "no perch window"
  local perch
  perch=$(h find-window --title Form1 --process nuppel.exe)
  IFS=, read -r left top _ _ <<<"$(field "$perch" rect)"
  close_nuppel
  wait_nuppel_exit 10 || fail "nuppel still runs after WM_CLOSE"
  expect_eq "mleft5 in the registry" "$left" "$(reg_get mleft5)"
  expect_eq "mtop5 in the registry" "$top" "$(reg_get mtop5)"
  stop_wine
  expect_eq "mleft5 in user.reg" "$left" "$(user_reg_value mleft5)"
  expect_eq "mtop5 in user.reg" "$top" "$(user_reg_value mtop5)"
}

# Settings are text in the registry; text that is no number must not stop
# the program from starting and drawing.
case_settings_that_are_no_numbers() {
  start_desktop
  reg_set option2 abc
  reg_set option3 ""
  reg_set mleft5 "x1"
  reg_set mtop5 "--"
  h open --title "メモ帳" --rect $WIN >/dev/null
  local before
  before=$(screenshot before)
  start_nuppel
  wait_sprite 6 "$before" "${PIC1[@]}" 200,537 226,226 >/dev/null || fail "no sprite on the window"
  nuppel_running || fail "nuppel ended"
  # And on the perch, whose position settings are junk too.
  h open --title "最大化" --maximized >/dev/null
  wait_for "the perch window" 6 h find-window --title Form1 --process nuppel.exe --visible || fail "no perch window"
  nuppel_running || fail "nuppel ended"
}
