#!/usr/bin/env bash
# Weeks of use in minutes: nuppel.exe built with a 20 ms main tick (the
# mingw-soak preset) runs under Wine for at least 10,000 ticks while the
# harness keeps changing the desktop under it, and its GDI objects, windows
# and private memory must be where they were before.
#
#   bench/soak.sh [--ticks N] [--only "PART..."] [--no-build]
#
# PARTS of a round: windows menu away option about (all by default).
#
# A long test, not part of scripts/test.sh's normal run.
#
# What goes on in every round: titled, untitled, dialog and maximized windows
# take turns in front (the character climbs on, passes over, or goes to the
# perch), the titled window moves, the untitled and the maximized windows are
# closed and opened again, the tray menu opens and is dismissed, the
# character is sent away and called back, and the OPTION and ABOUT dialogs are
# opened from the menu and closed, by their buttons and by their close boxes
# in turn.
#
# The ticks are counted, not estimated: nuppel runs with Wine's relay trace
# limited to the one call each tick makes exactly once (GetWindowLongPtrA for
# the foreground window's dialog procedure); the trace also shows the calls
# of its window procedures, and Wine's error messages are left on, so that a
# run that ends early says what nuppel was doing last.
#
# Before and after: warm-up rounds first, until the GDI objects stay put
# (the dialogs, the menu and the perch are made once, and what Wine caches
# on first use is in place), then the same desktop (the titled window in front, no menu, no dialog) and a
# settle of 100 ticks; five probes a second apart, of which the smallest
# counts (a leak raises every sample, a draw in flight only some).
# Thresholds, growth from before to after:
#   GDI objects  at most 3: the handle count is exact, and a leak of one
#                object per round would add about 50, one per tick 10,000;
#                3 leaves room for a cache that Wine fills on its own time.
#   windows      at most 1, for the same reason.
#   private      at most 256 KB: Wine's heaps grow in steps of 64 KB and
#                more, so smaller changes are noise; a leak of 26 bytes per
#                tick over 10,000 ticks is already more.
# Exit status 0 when nothing grew, 3 when something did, 1 on an error.
set -uo pipefail

bench_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo=$(cd "$bench_dir/.." && pwd)
# The measuring helpers (unix_pids, private_kb, probe, key).
# shellcheck source=frugality.sh
source "$bench_dir/frugality.sh"

MENU_RETRIES=0

GDI_SLACK=3
USER_SLACK=1
PRIVATE_SLACK_KB=256

TICK_TRACE=

# ticks: how many ticks nuppel has run so far.
ticks() {
  local n
  n=$(grep -c ':Call user32.GetWindowLongPtrA(.*,00000008) ret=1400' "$TICK_TRACE" 2>/dev/null) || true
  echo "${n:-0}"
}

ticks_at_least() { (($(ticks) >= $1)); }

# soak_fail WHY: fails, saying also whether nuppel is still there and what
# its trace ends with.
soak_fail() {
  if kill -0 "$UNIX_PID" 2>/dev/null; then
    fail "$1 (nuppel still runs, $(ticks) ticks)"
  fi
  log "nuppel's process is gone after $(ticks) ticks; its trace ends with:"
  tail -n 5 "$TICK_TRACE" >&2
  fail "$1"
}

# wait_ticks N: waits until N more ticks have run (a deadline of ten times
# their time, and at least 10 s).
wait_ticks() {
  local want=$(($(ticks) + $1)) seconds=$(($1 * INTERVAL_MS * 10 / 1000))
  ((seconds < 10)) && seconds=10
  wait_for "$1 ticks" "$seconds" ticks_at_least "$want" >/dev/null || soak_fail "nuppel stopped ticking at $(ticks)"
}

perch_shown() { h find-window --title Form1 --process nuppel.exe --visible >/dev/null 2>&1; }

menu_open() { h find-window --class '#32768' --visible >/dev/null 2>&1; }
menu_closed() { ! menu_open; }

# dismiss_menu: Escape, which a tick can take away as it can the keys of
# pick; sent again then, and counted.
dismiss_menu() {
  local _
  for _ in 1 2 3 4; do
    h post --class '#32768' --visible WM_KEYDOWN 0x1b 0 >/dev/null || soak_fail "no menu to dismiss"
    wait_for "the menu to close" 3 menu_closed && return 0
    MENU_RETRIES=$((MENU_RETRIES + 1))
  done
  soak_fail "the menu stayed open after four Escapes"
}

tray_menu() {
  h post --main-of nuppel.exe WM_MOUSEMOVE 0 517 >/dev/null || soak_fail "cannot reach nuppel's main window"
  h wait-menu --timeout 5000 >/dev/null || soak_fail "the tray menu did not open"
}

# pick ITEM: opens the tray menu and picks an item (0 to 3). The menu's keys
# are posted, and a tick that falls while the menu is open and repaints
# (the target's rectangle changed) processes pending events itself: it takes
# the keys out of the queue before the menu's own loop sees them, and they
# are lost. With a 20 ms tick that happens now and then; the menu is then
# dismissed and opened again, up to three times, and the retries are counted.
pick() {
  local _
  for _ in 1 2 3 4; do
    tray_menu
    h menu-pick "$1" >/dev/null || soak_fail "could not pick item $1"
    if wait_for "the menu to close" 3 menu_closed; then
      return 0
    fi
    MENU_RETRIES=$((MENU_RETRIES + 1))
    log "the menu did not act on the keys for item $1; dismissed and opened again"
    dismiss_menu
  done
  soak_fail "the menu did not act on the keys for item $1, four times"
}

# click_button DIALOG_TITLE TEXT: a real click on a dialog's button.
click_button() {
  local dialog button l t r b
  dialog=$(h texts --title "$1" --visible --timeout 5000) || soak_fail "no dialog '$1'"
  button=$(grep "text=$2\$" <<<"$dialog") || soak_fail "no button '$2' in '$1'"
  IFS=, read -r l t r b <<<"$(field "$button" rect)"
  xdo mousemove $(((l + r) / 2)) $(((t + b) / 2)) click 1
}

# dialog_round TITLE BUTTON ITEM HOW: opens a dialog from the menu, lets it
# run a few ticks and closes it by its button or its close box.
dialog_round() {
  local title=$1 button=$2 item=$3 how=$4
  pick "$item"
  h wait-window --title "$title" --visible --timeout 5000 >/dev/null || soak_fail "no dialog '$title'"
  wait_ticks 5
  if [[ $how == button ]]; then
    click_button "$title" "$button"
  else
    h post --title "$title" --visible WM_CLOSE 0 0 >/dev/null || soak_fail "cannot close '$title'"
  fi
  h wait-window --title "$title" --visible --gone --timeout 5000 >/dev/null || soak_fail "the dialog '$title' stayed"
}

# to_front TITLE: the harness's window of that title to the front.
to_front() { h front --title "$1" >/dev/null || soak_fail "cannot bring '$1' to the front"; }

# The untitled window is known by its handle: an empty title does not pass
# through the harness's command line.
UNTITLED=
open_untitled() {
  UNTITLED=$(field "$(h open --untitled --rect 500,100,800,250 --noactivate)" hwnd) || soak_fail "no untitled window"
}

# The parts of a round; each ends with the titled window in front and no
# menu or dialog open. --only runs some of them after the warm-up, to find
# out which one a growth comes from.
PARTS="windows menu away option about"

part_windows() {
  to_front "メモ帳" && wait_ticks 10
  h front --hwnd "$UNTITLED" >/dev/null || soak_fail "cannot bring the untitled window to the front"
  wait_ticks 5
  to_front "ダイアログ" && wait_ticks 5
  to_front "最大化" && wait_ticks 10
  wait_for "the perch" 5 perch_shown || soak_fail "no perch with the maximized window in front"
  # The titled window moves and moves back: placed afresh each time, the
  # screen repainted.
  h move --title "メモ帳" --rect 300,250,700,550 >/dev/null || soak_fail "cannot move the titled window"
  to_front "メモ帳" && wait_ticks 10
  h move --title "メモ帳" --rect 200,300,600,600 >/dev/null || soak_fail "cannot move the titled window"
  wait_ticks 5
  # The untitled and the maximized windows go and come back.
  h close --hwnd "$UNTITLED" >/dev/null || soak_fail "cannot close the untitled window"
  open_untitled
  h close --title "最大化" >/dev/null || soak_fail "cannot close the maximized window"
  wait_ticks 5
  h open --title "最大化" --maximized >/dev/null || soak_fail "cannot open the maximized window"
  wait_ticks 10
  to_front "メモ帳" && wait_ticks 5
}

part_menu() {
  tray_menu
  wait_ticks 3
  dismiss_menu
}

# Sent away and called back: no ticks in between.
part_away() {
  pick 0
  local away
  away=$(ticks)
  h pump --ms 200 >/dev/null
  (($(ticks) <= away + 1)) || soak_fail "nuppel ticked while away ($away, then $(ticks))"
  pick 0
  wait_ticks 5
}

# The dialogs close by their buttons and by their close boxes in turn.
closing() { if ((ROUND % 2)); then echo button; else echo close; fi; }

part_option() {
  dialog_round OPTION "これでいい？" 1 "$(closing)"
  to_front "メモ帳" && wait_ticks 5
}

part_about() {
  dialog_round "何かご用？" "もういいの？" 2 "$(closing)"
  to_front "メモ帳" && wait_ticks 5
}

# round [PARTS]: one round of the parts named, all by default.
ROUND=0
round() {
  ROUND=$((ROUND + 1))
  local part
  for part in ${1:-$PARTS}; do
    "part_$part"
  done
}

# settle: the desktop of the measurements: the titled window in front, the
# character drawn on it, then 100 ticks.
settle() {
  to_front "メモ帳"
  wait_for "the titled window in front" 5 foreground_is "メモ帳" >/dev/null ||
    soak_fail "the titled window does not come to the front"
  wait_sprite 5 "$BG" "${PIC1[@]}" 200,537 226,226 >/dev/null || soak_fail "no character on the titled window"
  wait_ticks 100
}

foreground_is() { [[ $(field "$(h foreground)" title) == "$1" ]]; }

# warm_up: full rounds until nuppel's GDI objects stay the same for three
# rounds in a row. Wine keeps up to 64 cached window DCs per process (each
# with its region and surface) and makes a new one whenever a window asks for
# a DC and none is free; the ABOUT dialog alone adds one per opening, so the
# first rounds fill that cache. At most 40 rounds.
warm_up() {
  local last='' same=0 now gdi
  while ((same < 3)); do
    if ((ROUND >= 40)); then
      log "the GDI objects did not settle in 40 rounds: $last at the end"
      echo "soak: GREW (GDI objects, during the warm-up)"
      exit 3
    fi
    round
    now=$(probe "$WIN_PID")
    gdi=$(key gdi_table_objects "$now")
    [[ -n $gdi ]] || soak_fail "the probe said: $now"
    log "warm-up round $ROUND: gdi=$gdi gdi_types=$(key gdi_table_types "$now")"
    if [[ $gdi == "$last" ]]; then same=$((same + 1)); else same=0; fi
    last=$gdi
  done
  WARM_ROUNDS=$ROUND
}

# snapshot LABEL: the smallest of five samples, a second apart, of nuppel's
# GDI objects, windows and private memory; sets S_LABEL_*.
snapshot() {
  local label=$1 i out gdi user priv
  local min_gdi='' min_user='' min_priv='' min_win=''
  for i in 1 2 3 4 5; do
    out=$(probe "$WIN_PID")
    gdi=$(key gdi_table_objects "$out") user=$(key user_windows "$out")
    priv=$(private_kb "$UNIX_PID")
    local win=$(($(key pagefile_usage "$out") / 1024))
    [[ -n $gdi && -n $user && -n $priv ]] || soak_fail "the probe said: $out"
    [[ -z $min_gdi || $gdi -lt $min_gdi ]] && min_gdi=$gdi
    [[ -z $min_user || $user -lt $min_user ]] && min_user=$user
    [[ -z $min_priv || $priv -lt $min_priv ]] && min_priv=$priv
    [[ -z $min_win || $win -lt $min_win ]] && min_win=$win
    log "$label sample $i: gdi=$gdi user_windows=$user linux_private_kb=$priv win_pagefile_kb=$win"
    printf '%s\n\n' "$out" >>"$ARTIFACTS/$label.probe"
    ((i < 5)) && sleep 1
  done
  declare -g "S_${label}_gdi=$min_gdi" "S_${label}_user=$min_user" "S_${label}_priv=$min_priv"
  declare -g "S_${label}_win=$min_win" "S_${label}_types=$(key gdi_table_types "$out")"
  declare -g "S_${label}_ticks=$(ticks)" "S_${label}_time=$SECONDS" "S_${label}_fds=$(find "/proc/$UNIX_PID/fd" -mindepth 1 | wc -l)"
  declare -g "S_${label}_threads=$(awk '/^Threads:/ { print $2 }' "/proc/$UNIX_PID/status")"
}

s() {
  local name="S_$1_$2"
  echo "${!name}"
}

soak_main() {
  local want_ticks=10000 build=1 only=''
  while (($# > 0)); do
    case $1 in
      --ticks) want_ticks=$2; shift 2 ;;
      --only) only=$2; shift 2 ;;
      --no-build) build=0; shift ;;
      *) echo "usage: bench/soak.sh [--ticks N] [--only \"PART...\"] [--no-build]" >&2; return 1 ;;
    esac
  done
  local part
  for part in $only; do
    [[ " $PARTS " == *" $part "* ]] || { echo "soak: no part '$part' (parts: $PARTS)" >&2; return 1; }
  done
  cd "$repo" || return 1
  if ((build)); then
    if ! { cmake --preset mingw-soak >/dev/null && cmake --build --preset mingw-soak -j "$(nproc)" >/dev/null; }; then
      echo "soak: the mingw-soak build failed" >&2
      return 1
    fi
  fi
  export NUPPEL_BUILD_DIR=${NUPPEL_BUILD_DIR:-$repo/build/mingw-soak}
  INTERVAL_MS=$(sed -n 's/^NUPPEL_MAIN_TIMER_MS:STRING=//p' "$NUPPEL_BUILD_DIR/CMakeCache.txt")
  [[ -n $INTERVAL_MS ]] || { echo "soak: $NUPPEL_BUILD_DIR has no NUPPEL_MAIN_TIMER_MS" >&2; return 1; }
  PROBE_EXE=$NUPPEL_BUILD_DIR/e2e/probe/nuppel_probe.exe
  [[ -f $PROBE_EXE ]] || { echo "soak: no $PROBE_EXE" >&2; return 1; }

  source "$repo/e2e/lib.sh"
  E2E_CASE=soak
  bench_artifacts soak
  trap stop_desktop EXIT
  trap 'exit 143' TERM INT HUP
  local started=$SECONDS

  start_desktop
  h open --title "ダイアログ" --dialog >/dev/null
  open_untitled
  h open --title "最大化" --maximized >/dev/null
  h open --title "メモ帳" --rect 200,300,600,600 >/dev/null
  BG=$(screenshot background)

  # Relay traces only the calls named in the registry, and only of a
  # process started with +relay.
  h reg-set --key 'Software\Wine\Debug' --value RelayInclude --data 'user32.GetWindowLongPtrA' ||
    fail "cannot set the relay filter"
  TICK_TRACE=$ARTIFACTS/ticks.trace
  (
    export WINEDEBUG=+relay
    exec >>"$ARTIFACTS/nuppel.out" 2>"$TICK_TRACE"
    e2e_wine "$NUPPEL_EXE"
  ) &
  NUPPEL_PID=$!
  wait_for "nuppel's main window" 30 nuppel_main_window >/dev/null || fail "nuppel did not start"
  WIN_PID=$(h pids --process nuppel.exe) UNIX_PID=$(unix_pids nuppel.exe)
  [[ $WIN_PID =~ ^[0-9]+$ && $UNIX_PID =~ ^[0-9]+$ ]] || fail "not one nuppel process: '$WIN_PID' / '$UNIX_PID'"
  wait_sprite 6 "$BG" "${PIC1[@]}" 200,537 226,226 >/dev/null || fail "no sprite on the window"
  log "nuppel ticks every ${INTERVAL_MS} ms (Windows pid $WIN_PID, Unix pid $UNIX_PID)"

  warm_up
  settle
  snapshot before
  screenshot before >/dev/null
  local from=$(($(s before ticks)))
  while (($(ticks) - from < want_ticks)); do
    round "$only"
    if ((ROUND % ${SOAK_REPORT_EVERY:-10} == 0)); then
      local now
      now=$(probe "$WIN_PID")
      log "round $ROUND: $(($(ticks) - from)) ticks, gdi=$(key gdi_table_objects "$now")" \
        "user_windows=$(key user_windows "$now") linux_private_kb=$(private_kb "$UNIX_PID")" \
        "gdi_types=$(key gdi_table_types "$now")"
    fi
  done
  settle
  snapshot after
  screenshot after >/dev/null
  nuppel_running || fail "nuppel ended"

  local ran=$(($(s after ticks) - from)) soak_seconds=$(($(s after time) - $(s before time)))
  local d_gdi=$(($(s after gdi) - $(s before gdi)))
  local d_user=$(($(s after user) - $(s before user)))
  local d_priv=$(($(s after priv) - $(s before priv)))
  local d_win=$(($(s after win) - $(s before win)))
  local verdict=ok
  ((d_gdi > GDI_SLACK || d_user > USER_SLACK || d_priv > PRIVATE_SLACK_KB)) && verdict=GREW

  echo
  echo "== soak${only:+ of $only}: $ran ticks of ${INTERVAL_MS} ms in ${soak_seconds}s ($((ROUND - WARM_ROUNDS)) rounds after $WARM_ROUNDS of warm-up;" \
    "$((SECONDS - started)) s in all)"
  printf '%-34s %12s %12s %10s %s\n' "" before after growth allowed
  printf '%-34s %12s %12s %+10d %s\n' "GDI objects (handle table)" "$(s before gdi)" "$(s after gdi)" "$d_gdi" "$GDI_SLACK"
  printf '%-34s %12s %12s %+10d %s\n' "windows" "$(s before user)" "$(s after user)" "$d_user" "$USER_SLACK"
  printf '%-34s %12s %12s %+10d %s\n' "linux private KB (RssAnon)" "$(s before priv)" "$(s after priv)" \
    "$d_priv" "$PRIVATE_SLACK_KB"
  printf '%-34s %12s %12s %+10d %s\n' "win PagefileUsage KB" "$(s before win)" "$(s after win)" "$d_win" "-"
  printf '%-34s %12s %12s\n' "Unix fds" "$(s before fds)" "$(s after fds)"
  printf '%-34s %12s %12s\n' "threads" "$(s before threads)" "$(s after threads)"
  echo "GDI by type before: $(s before types)"
  echo "GDI by type after:  $(s after types)"
  echo "GetGuiResources under Wine: $(key gui_gdi_objects_ok "$(cat "$ARTIFACTS/after.probe")") (1 = answered)"
  echo "menu keys a tick took away, sent again: $MENU_RETRIES"
  echo "soak: $verdict"
  [[ $verdict == ok ]] || return 3
}

soak_main "$@"
