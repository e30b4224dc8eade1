"""Builds nuppel.ico: a 32x32 image of 256 colours and a 16x16 of 16 colours.

At icon sizes a rendering of the vector drawing turns eyes and mouth to
mush, so both images are drawn pixel by pixel, one character a pixel, in
icon32.txt and icon16.txt, with the legend below ('.' is transparent).

Usage: build_icon.py OUT_DIR
"""

import pathlib
import sys

import nuppel_parts as colours
from ico_file import IconImage, write_ico
from raster import BLACK, hex_rgb

HERE = pathlib.Path(__file__).resolve().parent

LEGEND = {
    "o": colours.OUTLINE, "f": colours.FUR, "l": colours.FUR_LIGHT,
    "c": colours.CREAM, "e": colours.EYE, "w": colours.WHITE, "p": colours.CHEEK,
    "m": colours.MOUTH, "t": colours.TONGUE,
    "k": colours.SCARF_BLACK, "r": colours.SCARF_RED, "g": colours.SCARF_GOLD,
}


def drawn_icon(size, bits):
    lines = (HERE / f"icon{size}.txt").read_text(encoding="utf-8").split()
    if len(lines) != size or any(len(line) != size for line in lines):
        sys.exit(f"icon{size}.txt must hold {size} rows of {size} pixels")
    # Entry 0 stays black for the transparent pixels (see ico_file).
    keys = sorted(LEGEND)
    palette = [BLACK] + [hex_rgb(LEGEND[k]) for k in keys]
    rows = [[None if ch == "." else 1 + keys.index(ch) for ch in line] for line in lines]
    return IconImage(size, bits, palette, rows)


def main(out_dir):
    write_ico(pathlib.Path(out_dir) / "nuppel.ico", [drawn_icon(32, 8), drawn_icon(16, 4)])


if __name__ == "__main__":
    main(sys.argv[1])
