#!/usr/bin/env bash
# Builds nuppel.exe and runs it under Wine.
#
# With $DISPLAY set, the mascot runs on that display (in a Wine virtual
# desktop of its own prefix) until it is ended from its tray menu or with
# Ctrl-C. Without a display, it runs on a virtual X server: a window is
# opened, the mascot climbs onto it, and a screenshot is saved; its path is
# printed.
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
cd "$repo"

build() {
  bash scripts/setup.sh
  cmake --preset mingw >/dev/null
  cmake --build --preset mingw -j "$(nproc)" >/dev/null
}

# Runs the mascot on the user's display, in a prefix kept between runs.
run_on_display() {
  source e2e/prefix.sh
  e2e_prepare
  export WINEPREFIX=$E2E_CACHE/desktop-prefix
  [[ -d $WINEPREFIX ]] || e2e_copy_prefix "$WINEPREFIX"
  echo "run: nuppel.exe on $DISPLAY (prefix $WINEPREFIX)"
  trap '"$E2E_WINESERVER" -k 2>/dev/null' EXIT
  e2e_wine "$repo/build/mingw/platform/win32/nuppel.exe"
}

# Runs the mascot on a virtual X server, lets it sit on a window, and saves
# what the screen shows.
run_headless() {
  ARTIFACTS=$repo/build/run
  E2E_CASE=run
  source e2e/lib.sh
  trap stop_desktop EXIT
  start_desktop
  demo_window
  local before
  before=$(screenshot before)
  start_nuppel
  # The sprite sits on the window's top edge: the strip above it changes.
  wait_for "the mascot on the window" 15 \
    shot_differs "$before" "$DEMO_LEFT,$((DEMO_TOP - 74)),$((DEMO_RIGHT - DEMO_LEFT)),74" >/dev/null ||
    fail "the mascot did not show up"
  local shot
  shot=$(screenshot nuppel)
  echo "run: screenshot saved to $shot"
}

DEMO_LEFT=200 DEMO_TOP=300 DEMO_RIGHT=600 DEMO_BOTTOM=600
demo_window() {
  h open --title "メモ帳" --rect "$DEMO_LEFT,$DEMO_TOP,$DEMO_RIGHT,$DEMO_BOTTOM" >/dev/null
}

shot_differs() {
  local now
  now=$(screenshot now) && img differ "$1" "$now" --rect "$2"
}

build
if [[ -n ${DISPLAY:-} ]]; then
  run_on_display
else
  run_headless
fi
