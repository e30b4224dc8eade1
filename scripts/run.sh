#!/usr/bin/env bash
# Builds nuppel.exe and runs it under Wine.
#
#   scripts/run.sh                with $DISPLAY set: the mascot on that
#                                 display, in a Wine desktop of nearly its
#                                 size beside Wine's notepad and WineMine
#                                 (scripts/run_on_display.py), until Ctrl-C
#                                 or END in its tray menu; without a display:
#                                 a short scene played on a virtual X server
#                                 and recorded (scripts/demo.py) into
#                                 build/demo/media
#   DEMO_OUT=DIR scripts/run.sh   records the scene into DIR, display or not
#   scripts/run.sh --docs         records it into docs/media, the README's
#                                 pictures
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
cd "$repo"

case ${1:-} in
  "") ;;
  --docs) export DEMO_OUT=$repo/docs/media ;;
  *)
    echo "usage: scripts/run.sh [--docs]" >&2
    exit 2
    ;;
esac

build() {
  bash scripts/setup.sh
  mkdir -p build
  # Two runs at once build one after the other.
  (
    flock 9
    cmake --preset mingw >/dev/null
    cmake --build --preset mingw -j "$(nproc)" >/dev/null
  ) 9>build/run.lock
}

build
if [[ -n ${DISPLAY:-} && -z ${DEMO_OUT:-} ]]; then
  exec bash scripts/python.sh scripts/run_on_display.py
else
  exec bash scripts/python.sh scripts/demo.py
fi
