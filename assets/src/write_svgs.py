"""Writes every frame and bust as an SVG file into the directory given.

Frames are named <sheet>_<frame>.svg, busts <name>.svg.
"""

import pathlib
import sys

from bust_poses import busts
from sheet_poses import sheets


def main(out_dir):
    out = pathlib.Path(out_dir)
    out.mkdir(parents=True, exist_ok=True)
    for name, _, _, frames in sheets():
        for k, frame in enumerate(frames):
            (out / f"{name}_{k}.svg").write_text(frame, encoding="utf-8")
    for name, picture in busts():
        (out / f"{name}.svg").write_text(picture, encoding="utf-8")


if __name__ == "__main__":
    main(sys.argv[1])
