# The tray icon and its popup menu: what the menu says, sending the
# character away and calling it back, END, and the two dialogs.

MENU_ITEMS="ボッコのところに遊びにやる|OPTION|ABOUT|END"
MENU_ITEMS_AWAY="戻っておいで|OPTION|ABOUT|END"

# Nuppel seated on a titled window; SEATED_X and WINDOW_BG for the checks.
seated() {
  start_desktop
  nuppel_over_window 200,300,600,600
  local seen
  seen=$(wait_sprite 6 "$WINDOW_BG" "${PIC1[@]}" 200,537 226,226) || fail "no sprite on the window"
  SEATED_X=$(field "$seen" x)
}

expect_menu() {
  h menu-match --items "$1" --save "$(winepath_of "$ARTIFACTS")\\$2" || fail "the menu does not read $1"
  log "ok: the menu reads $1"
}

case_menu_opens_on_button_release() {
  seated
  # A right-button release over the icon (the message number comes as the
  # x of a mouse move, as the shell sends it).
  open_tray_menu >/dev/null
  screenshot menu-right >/dev/null
  expect_menu "$MENU_ITEMS" menu-right
  # A left-button release too.
  h post --main-of nuppel.exe WM_MOUSEMOVE 0 514 >/dev/null
  h wait-menu --timeout 5000 >/dev/null || fail "a left-button release opened no menu"
  expect_menu "$MENU_ITEMS" menu-left
  # The main window stays off screen while the menu is open.
  local main
  main=$(nuppel_main_window)
  IFS=, read -r l t _ _ <<<"$(field "$main" rect)"
  ((l >= 1024 || t >= 768 || $(field "$main" visible) == 0)) || fail "the main window showed on screen: $main"
}

case_send_away_and_call_back() {
  seated
  open_tray_menu >/dev/null
  h menu-pick 0 >/dev/null
  # The sprite is wiped at once and no tick draws it again while away.
  wait_for "the sprite to be wiped" 3 sprite_block_is_wallpaper || fail "the sprite stayed on screen"
  local deadline=$((SECONDS + 3))
  while ((SECONDS < deadline)); do
    sprite_block_is_wallpaper >/dev/null || fail "the sprite came back while away"
  done
  open_tray_menu >/dev/null
  expect_menu "$MENU_ITEMS_AWAY" menu-away
  open_tray_menu >/dev/null
  h menu-pick 0 >/dev/null
  # Back on the next tick, placed afresh somewhere on the same edge.
  wait_sprite 4 "$WINDOW_BG" "${PIC1[@]}" 200,537 226,226 >/dev/null || fail "the sprite did not come back"
  open_tray_menu >/dev/null
  expect_menu "$MENU_ITEMS" menu-back
}

sprite_block_is_wallpaper() {
  local shot
  shot=$(screenshot wiped) && img wallpaper --shot "$shot" --rect "$SEATED_X,226,62,74"
}

case_end_wipes_removes_icon_and_ends() {
  start_desktop
  nuppel_over_window 200,300,600,600
  # The icon shows in the notification area.
  wait_for "the tray icon" 5 tray_differs_from "$WINDOW_BG" >/dev/null || fail "no tray icon"
  local seen
  seen=$(wait_sprite 6 "$WINDOW_BG" "${PIC1[@]}" 200,537 226,226) || fail "no sprite on the window"
  SEATED_X=$(field "$seen" x)
  screenshot with-icon >/dev/null
  open_tray_menu >/dev/null
  h menu-pick 3 >/dev/null
  wait_nuppel_exit 10 || fail "END did not end nuppel"
  local after
  after=$(screenshot ended)
  img same "$WINDOW_BG" "$after" --rect "$TRAY_RECT" || fail "the tray icon is still there"
  img wallpaper --shot "$after" --rect "$SEATED_X,226,62,74" || fail "END left the sprite on screen"
}

tray_differs_from() {
  local now
  now=$(screenshot tray) && img differ "$1" "$now" --rect "$TRAY_RECT"
}

# dialog_centred DESCRIPTION: the window is in the middle of the screen
# (to a pixel, as the halves of an odd size round).
dialog_centred() {
  local rect l t r b
  rect=$(field "$1" rect)
  IFS=, read -r l t r b <<<"$rect"
  local cx=$((l + r)) cy=$((t + b))
  ((cx >= 1022 && cx <= 1026 && cy >= 766 && cy <= 770)) || fail "not centred on the screen: $rect"
  log "ok: centred at $rect"
}

# shot_dialog DESCRIPTION NAME: a screenshot once the dialog is on screen.
shot_dialog() {
  local l t r b
  IFS=, read -r l t r b <<<"$(field "$1" rect)"
  wait_for "the dialog on screen" 5 region_changed "$WINDOW_BG" "$l,$t,$((r - l)),$((b - t))" "$2" >/dev/null ||
    fail "the dialog does not show"
}

region_changed() {
  local now
  now=$(screenshot "$3") && img differ "$1" "$now" --rect "$2"
}

case_option_dialog() {
  seated
  open_tray_menu >/dev/null
  h menu-pick 1 >/dev/null
  local dialog
  dialog=$(h texts --title OPTION --visible --timeout 5000) || fail "no OPTION dialog"
  shot_dialog "$(head -n1 <<<"$dialog")" option
  dialog_centred "$(head -n1 <<<"$dialog")"
  # With nothing stored, both boxes are ticked.
  grep -q 'checked=1 .*text=タイトルの無いウインドウには現れない$' <<<"$dialog" ||
    fail "no ticked box for untitled windows: $dialog"
  grep -q 'checked=1 .*text=ダイアログウインドウには現れない$' <<<"$dialog" ||
    fail "no ticked box for dialogs: $dialog"
  # Resting the pointer on a box shows its tooltip, a window of nuppel's own
  # (the common controls are loaded with the first dialog).
  local box
  box=$(grep 'text=タイトルの無いウインドウには現れない$' <<<"$dialog")
  IFS=, read -r l t r b <<<"$(field "$box" rect)"
  xdo mousemove $(((l + r) / 2)) $(((t + b) / 2)) sleep 0.1 mousemove $(((l + r) / 2 + 2)) $(((t + b) / 2))
  wait_for "a tooltip" 5 h find-window --class tooltips_class32 --process nuppel.exe --visible >/dev/null ||
    fail "no tooltip over the box"
  local button
  button=$(grep 'text=これでいい？$' <<<"$dialog") || fail "no confirm button: $dialog"
  # The button stores both options and closes the dialog.
  IFS=, read -r l t r b <<<"$(field "$button" rect)"
  # A hand's click: the pointer rests on the button before the press, and the
  # release follows a moment later (a click at once was sometimes lost by
  # Wine on a loaded machine).
  xdo mousemove $(((l + r) / 2)) $(((t + b) / 2)) sleep 0.2 mousedown 1 sleep 0.1 mouseup 1
  h wait-window --title OPTION --visible --gone --timeout 5000 >/dev/null || fail "the dialog stayed open"
  expect_eq "stored option2" 1 "$(reg_get option2)"
  expect_eq "stored option3" 1 "$(reg_get option3)"
}

case_about_dialog() {
  seated
  open_tray_menu >/dev/null
  h menu-pick 2 >/dev/null
  local dialog
  dialog=$(h texts --title "何かご用？" --visible --timeout 5000) || fail "no profile dialog"
  shot_dialog "$(head -n1 <<<"$dialog")" about
  dialog_centred "$(head -n1 <<<"$dialog")"
  local text
  for text in "ヌプ丸" "Ver. 1.92" "ぼくのプロフィールだよ" "お名前：ヌッペル" "お国：ドイツ" \
    "作者のHP、遊びに来てね" "メールアドレス、メールしてね" "もういいの？"; do
    grep -q "text=$text\$" <<<"$dialog" || fail "the profile dialog lacks '$text': $dialog"
  done
  log "ok: the profile dialog has its texts"
  nuppel_running || fail "nuppel ended"
}
