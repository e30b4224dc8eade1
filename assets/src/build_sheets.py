"""Builds the four sprite sheets pic1.gif .. pic4.gif from rendered frames.

A sheet is n frames of w x h side by side, n*w wide and 2*h high: the
colour band on top, and below each frame its mask, black on the figure and
white elsewhere.  Outside the figure the colour band is white as well; the
masked composite relies on it to let the background through untouched.

Usage: build_sheets.py RENDER_DIR OUT_DIR
"""

import pathlib
import sys

from PIL import Image

from raster import BLACK, WHITE, Figure, adaptive_palette, save_gif, to_indices
from sheet_poses import sheets

SHEET_COLOURS = 32
# White and black are fixed entries of every sheet's table: the mask band
# needs them exactly, whatever the figure's colours come out as.
FIXED = [WHITE, BLACK]


def build_sheet(frames, frame_w, frame_h, path):
    count = len(frames)
    colour_band = Image.new("RGB", (count * frame_w, frame_h), WHITE)
    for k, figure in enumerate(frames):
        for y in range(frame_h):
            for x in range(frame_w):
                if figure.pixels[y][x] is not None:
                    colour_band.putpixel((k * frame_w + x, y), figure.pixels[y][x])
    figure_colours = [c for figure in frames for c in figure.colours()]
    palette = FIXED + adaptive_palette(figure_colours, SHEET_COLOURS - len(FIXED))

    sheet = Image.new("P", (count * frame_w, 2 * frame_h), FIXED.index(WHITE))
    sheet.paste(to_indices(colour_band, palette), (0, 0))
    for k, figure in enumerate(frames):
        for y in range(frame_h):
            for x in range(frame_w):
                if figure.pixels[y][x] is not None:
                    sheet.putpixel((k * frame_w + x, frame_h + y), FIXED.index(BLACK))
    # The colour band was mapped on its own, so a figure colour near white
    # may have landed on the white entry; that is allowed (opaque white).
    save_gif(sheet, palette, path)


def main(render_dir, out_dir):
    render, out = pathlib.Path(render_dir), pathlib.Path(out_dir)
    for name, frame_w, frame_h, frame_svgs in sheets():
        frames = [Figure.from_png(render / f"{name}_{k}.png").with_outline()
                  for k in range(len(frame_svgs))]
        for figure in frames:
            if (figure.width, figure.height) != (frame_w, frame_h):
                sys.exit(f"{name}: rendered frame is {figure.width}x{figure.height}, "
                         f"expected {frame_w}x{frame_h}")
        build_sheet(frames, frame_w, frame_h, out / f"{name}.gif")


if __name__ == "__main__":
    main(*sys.argv[1:3])
