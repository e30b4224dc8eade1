# shellcheck shell=bash disable=SC2034 # its settings are read by the scripts that source it
# Helpers for the end-to-end tests: a desktop of the test's own (Xvfb, a Wine
# prefix copy, a virtual desktop), the harness that opens windows and looks at
# nuppel's, polling with deadlines, screenshots and assertions that say what
# they expected and what they saw.
#
# Sourced by the benchmarks and the demo in shell (the end-to-end cases use
# the Python package in e2e/nuppel_e2e); they call start_desktop, and
# stop_desktop on every exit path.

E2E_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
E2E_REPO=$(cd "$E2E_DIR/.." && pwd)
# shellcheck source=prefix.sh
source "$E2E_DIR/prefix.sh"

E2E_BUILD=${NUPPEL_BUILD_DIR:-$E2E_REPO/build/mingw}
NUPPEL_EXE=${NUPPEL_EXE:-$E2E_BUILD/platform/win32/nuppel.exe}
HARNESS_EXE=${HARNESS_EXE:-$E2E_BUILD/e2e/nuppel_harness.exe}
E2E_ASSETS=${NUPPEL_ASSETS:-$E2E_REPO/assets}
PY=/usr/bin/python3
SCREEN_W=1024
SCREEN_H=768
# Nuppel's settings key under HKEY_CURRENT_USER.
SETTINGS_KEY='Software\nuppel\setting'

E2E_RUN_DIR=
XVFB_PID=
HARNESS_PID=
NUPPEL_PID=
H_IN=
H_OUT=

log() { printf '[%s] %s\n' "$(date +%T.%3N)" "$*" >&2; }

fail() {
  trap - ERR
  log "FAIL: $*"
  exit 1
}

# ---- desktop -------------------------------------------------------------

# Starts an X server on a display it picks itself, a prefix copy, and the
# harness; opens the full-screen wallpaper unless told --bare.
start_desktop() {
  local bare=0
  [[ ${1:-} == --bare ]] && bare=1
  e2e_prepare || fail "no Wine prefix"
  mkdir -p "$ARTIFACTS" "$E2E_CACHE/runs"
  E2E_RUN_DIR=$(mktemp -d "$E2E_CACHE/runs/${E2E_CASE:-run}.XXXXXX")
  # shellcheck disable=SC2031 # prefix.sh's template is made under a WINEPREFIX of its own, in a subshell
  export WINEPREFIX=$E2E_RUN_DIR/pfx
  e2e_copy_prefix "$WINEPREFIX"

  # -displayfd: the server takes a free display number and reports it, so
  # parallel runs never race for one.
  Xvfb -displayfd 7 -screen 0 "${SCREEN_W}x${SCREEN_H}x24" -nolisten tcp \
    7>"$E2E_RUN_DIR/display" >"$ARTIFACTS/xvfb.log" 2>&1 &
  XVFB_PID=$!
  wait_for "the X server" 20 test -s "$E2E_RUN_DIR/display" || fail "Xvfb did not start"
  DISPLAY=:$(head -n1 "$E2E_RUN_DIR/display")
  export DISPLAY
  log "desktop on $DISPLAY, prefix $WINEPREFIX"

  mkfifo "$E2E_RUN_DIR/h.in" "$E2E_RUN_DIR/h.out"
  e2e_wine "$HARNESS_EXE" serve <"$E2E_RUN_DIR/h.in" >"$E2E_RUN_DIR/h.out" 2>"$ARTIFACTS/harness.err" &
  HARNESS_PID=$!
  exec {H_IN}>"$E2E_RUN_DIR/h.in"
  exec {H_OUT}<"$E2E_RUN_DIR/h.out"
  local line
  read -r -t 60 -u "$H_OUT" line || fail "the harness did not start"
  [[ $line == @ready ]] || fail "the harness said '$line' instead of @ready"

  wait_for "Wine's taskbar" 30 h find-window --class Shell_TrayWnd --visible >/dev/null || fail "no taskbar"
  if ((bare == 0)); then
    h open --wallpaper --title wallpaper >/dev/null || fail "no wallpaper"
  fi
}

stop_desktop() {
  local rc=$?
  trap - ERR
  set +e
  if [[ -n $H_IN ]]; then
    { printf 'quit\n' >&"$H_IN"; } 2>/dev/null
    exec {H_IN}>&- {H_OUT}<&-
    H_IN=
  fi
  if [[ -n $WINEPREFIX && -d $WINEPREFIX ]]; then
    "$E2E_WINESERVER" -k >/dev/null 2>&1
    # -k asks; -w waits until this prefix's server is gone.
    timeout 10 "$E2E_WINESERVER" -w >/dev/null 2>&1
  fi
  [[ -n $HARNESS_PID ]] && kill "$HARNESS_PID" 2>/dev/null
  [[ -n $NUPPEL_PID ]] && kill "$NUPPEL_PID" 2>/dev/null
  if [[ -n $XVFB_PID ]]; then
    kill "$XVFB_PID" 2>/dev/null
    wait "$XVFB_PID" 2>/dev/null
  fi
  wait 2>/dev/null
  if [[ -n $E2E_RUN_DIR && -z ${E2E_KEEP:-} ]]; then
    rm -rf "$E2E_RUN_DIR"
  fi
  return "$rc"
}

# ---- harness -------------------------------------------------------------

# h COMMAND [--key value ...]: runs one harness command in the serving
# harness; prints its output lines; fails (with the harness's reason on
# stderr) when the command failed.
h() {
  local IFS=$'\t'
  printf '%s\n' "$*" >&"$H_IN" || fail "the harness is gone"
  local line
  while :; do
    if ! read -r -t 120 -u "$H_OUT" line; then
      fail "no answer from the harness to: $*"
    fi
    case $line in
      @ok) return 0 ;;
      @err*)
        printf 'harness: %s\n' "${line#@err }" >&2
        return 1
        ;;
      *) printf '%s\n' "$line" ;;
    esac
  done
}

# field LINE KEY: the value of key=value in a line of window description;
# title= takes the rest of the line.
field() {
  local line=$1 key=$2
  if [[ $key == title ]]; then
    printf '%s\n' "${line#* title=}"
    return
  fi
  local word
  for word in $line; do
    if [[ $word == "$key="* ]]; then
      printf '%s\n' "${word#*=}"
      return
    fi
  done
  return 1
}

# ---- nuppel --------------------------------------------------------------

start_nuppel() {
  [[ -f $NUPPEL_EXE ]] || fail "no $NUPPEL_EXE"
  e2e_wine "$NUPPEL_EXE" >>"$ARTIFACTS/nuppel.out" 2>&1 &
  NUPPEL_PID=$!
  wait_for "nuppel's main window" 30 nuppel_main_window >/dev/null || fail "nuppel did not start"
  log "nuppel started"
}

# nuppel_over_window L,T,R,B: a titled window (メモ帳) opened in front,
# WINDOW_BG the screen with it before nuppel draws, then nuppel started.
nuppel_over_window() {
  h open --title "メモ帳" --rect "$1" >/dev/null
  WINDOW_BG=$(screenshot background)
  start_nuppel
}

nuppel_main_window() {
  local w
  w=$(h post --main-of nuppel.exe WM_NULL 0 0 2>/dev/null) || return 1
  printf '%s\n' "$w"
}

nuppel_running() { h pids --process nuppel.exe >/dev/null 2>&1; }

wait_nuppel_exit() {
  local timeout=${1:-10}
  h wait-exit --process nuppel.exe --timeout $((timeout * 1000)) || return 1
  # The Unix side of the process ends with it.
  wait_for "nuppel's loader to end" 5 not_alive "$NUPPEL_PID"
}

not_alive() { ! kill -0 "$1" 2>/dev/null; }

# Asks nuppel's main window to close, as Windows does at log-off.
close_nuppel() {
  h post --main-of nuppel.exe WM_CLOSE 0 0 >/dev/null
}

# Opens the tray menu as the shell does on a right-button release over the
# icon, and waits for it to be on screen.
open_tray_menu() {
  h post --main-of nuppel.exe WM_MOUSEMOVE 0 517 >/dev/null || fail "cannot reach nuppel's main window"
  h wait-menu --timeout 5000 || fail "the tray menu did not open"
}

# reg_get NAME: nuppel's stored setting NAME (fails when it is missing).
reg_get() { h reg-get --key "$SETTINGS_KEY" --value "$1"; }
reg_set() { h reg-set --key "$SETTINGS_KEY" --value "$1" --data "$2"; }

# ---- waiting and looking -------------------------------------------------

# wait_for WHAT SECONDS COMMAND...: runs COMMAND until it succeeds or the
# deadline passes; the last run's output is printed.
wait_for() {
  local what=$1 seconds=$2
  shift 2
  local start_ns end_ns out
  start_ns=$(date +%s%N)
  end_ns=$((start_ns + seconds * 1000000000))
  while :; do
    if out=$("$@" 2>&1); then
      [[ -n $out ]] && printf '%s\n' "$out"
      return 0
    fi
    if (($(date +%s%N) >= end_ns)); then
      log "timed out after ${seconds}s waiting for $what; last: ${out:-(nothing)}"
      [[ -n $out ]] && printf '%s\n' "$out"
      return 1
    fi
    sleep 0.1
  done
}

# screenshot NAME: the whole screen as a user sees it, into the artifacts.
screenshot() {
  local path=$ARTIFACTS/$1.png
  import -display "$DISPLAY" -window root "$path" 2>>"$ARTIFACTS/import.log" || return 1
  printf '%s\n' "$path"
}

# img ARGS...: the picture checks of imgcheck.py.
img() { "$PY" "$E2E_DIR/imgcheck.py" "$@"; }

expect_eq() {
  local what=$1 want=$2 got=$3
  [[ $want == "$got" ]] || fail "$what: expected '$want', saw '$got'"
  log "ok: $what = '$got'"
}

expect_contains() {
  local what=$1 want=$2 text=$3
  [[ $text == *"$want"* ]] || fail "$what: expected to contain '$want', saw: $text"
  log "ok: $what contains '$want'"
}

# ---- what the mascot shows ----------------------------------------------

# The sheets: name, frame size.
PIC1=("$E2E_ASSETS/pic1.gif" 62x124)
PIC2=("$E2E_ASSETS/pic2.gif" 129x52)
PIC3=("$E2E_ASSETS/pic3.gif" 46x91)
PIC4=("$E2E_ASSETS/pic4.gif" 108x92)

# sprite_on_screen BG SHEET SIZE XLO,XHI YLO,YHI [FRAMES [IMGCHECK OPTIONS]]:
# takes a screenshot and looks for a frame of the sheet composited over BG
# there; prints "frame=F x=X y=Y shot=PATH".
sprite_on_screen() {
  local bg=$1 sheet=$2 size=$3 xs=$4 ys=$5 frames=${6:-}
  shift 5
  if (($# > 0)); then shift; fi
  local shot found
  # Runs in a subshell of wait_for, so the shots are told apart by time.
  shot=$(screenshot "poll-$(date +%s%N)") || return 1
  found=$(img sprite --sheet "$sheet" --size "$size" --bg "$bg" --shot "$shot" --x "$xs" --y "$ys" \
    ${frames:+--frames "$frames"} "$@") || { mv -f "$shot" "$ARTIFACTS/last-poll.png"; return 1; }
  printf '%s shot=%s\n' "$found" "$shot"
}

# wait_sprite SECONDS ARGS...: polls sprite_on_screen until it finds the sprite.
wait_sprite() {
  local seconds=$1
  shift
  wait_for "the sprite ($2 in x $4, y $5)" "$seconds" sprite_on_screen "$@"
}

# The taskbar's visible buttons (the start button among them).
taskbar_buttons() {
  h taskbar | grep -c '^child visible=1' || true
}

# The notification area at the right end of the taskbar, and the task
# buttons left of it.
TRAY_RECT="824,748,200,20"
TASKBAR_BUTTONS_RECT="0,748,824,20"

# user_reg_value NAME: the value of nuppel's setting NAME as the prefix's
# user.reg holds it on disk; only valid once the prefix's wineserver is gone.
user_reg_value() {
  "$PY" - "$WINEPREFIX/user.reg" "$1" <<'PYEOF'
import sys
path, name = sys.argv[1], sys.argv[2]
section = None
for line in open(path, encoding="utf-8", errors="replace"):
    line = line.rstrip("\n")
    if line.startswith("["):
        section = line[1:line.index("]")]
    elif section == "Software\\\\nuppel\\\\setting" and line.startswith(f'"{name}"='):
        print(line.split("=", 1)[1].strip('"'))
        sys.exit(0)
sys.exit(1)
PYEOF
}

# stop_wine: ends this run's Wine (nuppel, the harness, the desktop) so that
# the registry is on disk; the X server stays.
stop_wine() {
  { printf 'quit\n' >&"$H_IN"; } 2>/dev/null || true
  exec {H_IN}>&- {H_OUT}<&-
  H_IN=
  "$E2E_WINESERVER" -k >/dev/null 2>&1 || true
  timeout 10 "$E2E_WINESERVER" -w >/dev/null 2>&1 || true
}

# ---- the perch window ----------------------------------------------------

perch_window() { h find-window --title Form1 --process nuppel.exe; }

# The perch's default place, from the taskbar rectangle the shell reports
# (under Wine a one-pixel strip at the bottom).
default_perch_position() {
  local screen bar
  screen=$(h screen)
  bar=$(field "$screen" appbar)
  local l t r b sw sh tw th x y
  IFS=, read -r l t r b <<<"$bar"
  IFS=, read -r sw sh <<<"$(field "$screen" screen)"
  tw=$((r - l)) th=$((b - t))
  x=$((tw < sw ? sw - 108 - tw : sw - 108))
  y=$((th < sh ? sh - 92 - th : sh - 92))
  echo "$x,$y"
}

# perch_at X,Y: the perch window shown at its full size (108 x 92) with its
# top-left there. Every draw shrinks it to nothing for a moment, so that the
# windows below repaint: a look at such a moment is no answer yet.
perch_at() {
  local want=$1 w
  w=$(perch_window) || return 1
  [[ $(field "$w" visible) == 1 ]] || return 1
  local rect
  rect=$(field "$w" rect)
  [[ $rect == "$want,$((${want%,*} + 108)),$((${want#*,} + 92))" ]] || { echo "perch at $rect"; return 1; }
  echo "$w"
}

xdo() { xdotool "$@"; }
