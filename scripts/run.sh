#!/usr/bin/env bash
# Builds nuppel.exe and runs it under Wine.
#
# With $DISPLAY set, the mascot runs on that display (in a Wine virtual
# desktop of its own prefix) until it is ended from its tray menu or with
# Ctrl-C. Without a display, scripts/demo.sh plays a short scene on a
# virtual X server and records it: an animated GIF and pictures of each
# scene and of the two dialogs, in docs/media; their paths are printed.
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

# Without a display: the recorded demo scene.
run_headless() {
  bash scripts/demo.sh
}

build
if [[ -n ${DISPLAY:-} ]]; then
  run_on_display
else
  run_headless
fi
