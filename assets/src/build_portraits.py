"""Builds portrait0.gif .. portrait3.gif for the profile dialog's blink.

0 and 1 are the open eyes, 2 half closed, 3 closed.  The dialog blinks by
swapping whole pictures, so 2 and 3 are the open picture with only the eye
box replaced, and all four share one palette: a pixel outside the box has
the same colour in every picture, bit for bit.

Usage: build_portraits.py RENDER_DIR OUT_DIR
"""

import pathlib
import sys

from PIL import Image

from bust_poses import EYE_BOX, PORTRAIT_H, PORTRAIT_W
from raster import adaptive_palette, save_gif, to_indices

PORTRAIT_COLOURS = 128


def main(render_dir, out_dir):
    render, out = pathlib.Path(render_dir), pathlib.Path(out_dir)
    opened = Image.open(render / "portrait_open.png").convert("RGB")
    if opened.size != (PORTRAIT_W, PORTRAIT_H):
        sys.exit(f"portrait rendered at {opened.size}, expected {PORTRAIT_W}x{PORTRAIT_H}")
    left, top, right, bottom = EYE_BOX
    box = (left, top, right + 1, bottom + 1)
    pictures = [opened]
    for name in ("portrait_half", "portrait_closed"):
        picture = opened.copy()
        picture.paste(Image.open(render / f"{name}.png").convert("RGB").crop(box), box[:2])
        pictures.append(picture)

    colours = [c for picture in pictures for c in picture.getdata()]
    palette = adaptive_palette(colours, PORTRAIT_COLOURS)
    opened_gif, half_gif, closed_gif = (to_indices(p, palette) for p in pictures)
    for k, indexed in enumerate((opened_gif, opened_gif, half_gif, closed_gif)):
        save_gif(indexed, palette, out / f"portrait{k}.gif")


if __name__ == "__main__":
    main(*sys.argv[1:3])
