#!/usr/bin/env bash
# Rebuilds every picture in assets/ from the drawings in assets/src/:
# the four sprite sheets, the four portraits and the program icon.
#
#   assets/make_assets.sh [PREVIEW_DIR]
#
# With PREVIEW_DIR it also writes enlarged previews there (not part of the
# build). The output depends only on the sources and the tool versions.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
src=$here/src
# The system Python is the one with PIL; a Python from PATH may lack it.
python=(/usr/bin/python3 -B)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The SVGs are written by the pose scripts and kept beside them, so that the
# drawings can be opened in any vector editor.
rm -f "$src"/svg/*.svg
"${python[@]}" "$src/write_svgs.py" "$src/svg"
for svg in "$src"/svg/*.svg; do
  name=$(basename "$svg" .svg)
  rsvg-convert --format=png --output="$work/$name.png" "$svg"
done

"${python[@]}" "$src/build_sheets.py" "$work" "$here"
"${python[@]}" "$src/build_portraits.py" "$work" "$here"
"${python[@]}" "$src/build_icon.py" "$here"

if [ $# -ge 1 ]; then
  "${python[@]}" "$src/preview.py" "$here" "$1"
fi
