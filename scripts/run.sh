#!/usr/bin/env bash
# Builds nuppel.exe and runs it under Wine.
#
# With $DISPLAY set, scripts/run_on_display.py runs the mascot on that
# display, in a Wine desktop of nearly its size beside Wine's notepad and
# WineMine, until it is ended from its tray menu or with Ctrl-C. Without a
# display, scripts/demo.py plays a short scene on a virtual X server and
# records it: an animated GIF and pictures of each scene and of the two
# dialogs, in docs/media; their paths are printed.
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
cd "$repo"

build() {
  bash scripts/setup.sh
  cmake --preset mingw >/dev/null
  cmake --build --preset mingw -j "$(nproc)" >/dev/null
}

build
if [[ -n ${DISPLAY:-} ]]; then
  exec bash scripts/python.sh scripts/run_on_display.py
else
  exec bash scripts/python.sh scripts/demo.py
fi
