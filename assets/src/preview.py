"""Writes enlarged previews of the built assets for a person to look at.

For every sheet: the sheet itself, its frames laid over a dark, a light and
a checked background through the mask (a pale or dark halo shows at once),
and each pose against a mock window placed where the engine puts it.

Usage: preview.py ASSET_DIR OUT_DIR
"""

import pathlib
import sys

from PIL import Image, ImageDraw

from sheet_poses import sheets

BACKGROUNDS = {"dark": (24, 30, 40), "light": (236, 236, 236)}
WINDOW_FACE, WINDOW_FRAME, TITLE = (250, 250, 250), (60, 90, 160), (90, 130, 210)


def enlarged(image, factor):
    return image.resize((image.width * factor, image.height * factor), Image.NEAREST)


def checked(size, square=4):
    board = Image.new("RGB", size, (200, 200, 200))
    draw = ImageDraw.Draw(board)
    for y in range(0, size[1], square):
        for x in range(0, size[0], square):
            if (x // square + y // square) % 2:
                draw.rectangle([x, y, x + square - 1, y + square - 1], fill=(120, 120, 120))
    return board


def laid_over(sheet, frame_w, frame_h, count, background):
    colour = sheet.crop((0, 0, frame_w * count, frame_h))
    mask = sheet.crop((0, frame_h, frame_w * count, 2 * frame_h)).convert("L")
    # Figure pixels are black in the mask; Image.composite takes the first
    # picture where the mask is white, so invert it.
    return Image.composite(colour, background, mask.point(lambda v: 255 - v))


def mock_window(size, rect):
    scene = Image.new("RGB", size, (120, 170, 140))
    draw = ImageDraw.Draw(scene)
    x0, y0, x1, y1 = rect
    draw.rectangle([x0, y0, x1, y1], fill=WINDOW_FACE, outline=WINDOW_FRAME)
    draw.rectangle([x0 + 1, y0 + 1, x1 - 1, y0 + 6], fill=TITLE)
    return scene


# Where the window lies in a frame of each pose, as the engine places it.
WINDOWS = {
    "pic1": lambda w, h: [(-20, 74, w + 20, h + 20)] * 4,
    "pic2": lambda w, h: [(-20, 51, w + 20, h + 20)] * 4,
    "pic3": lambda w, h: [(39, -10, w + 60, h + 10)] * 2 + [(-60, -10, 7, h + 10)] * 2,
    "pic4": lambda w, h: [(-10, h, w + 10, h + 30)] * 2,
}


def main(asset_dir, out_dir):
    assets, out = pathlib.Path(asset_dir), pathlib.Path(out_dir)
    out.mkdir(parents=True, exist_ok=True)
    for name, frame_w, frame_h, frames in sheets():
        sheet = Image.open(assets / f"{name}.gif").convert("RGB")
        count = len(frames)
        enlarged(sheet, 4).save(out / f"{name}.png")
        strip_size = (frame_w * count, frame_h)
        backs = {k: Image.new("RGB", strip_size, v) for k, v in BACKGROUNDS.items()}
        backs["checked"] = checked(strip_size)
        for label, back in backs.items():
            enlarged(laid_over(sheet, frame_w, frame_h, count, back), 4).save(
                out / f"{name}_on_{label}.png")
        margin = 12
        scene = Image.new("RGB", ((frame_w + 2 * margin) * count, frame_h + 2 * margin))
        for k, (x0, y0, x1, y1) in enumerate(WINDOWS[name](frame_w, frame_h)):
            cell = mock_window((frame_w + 2 * margin, frame_h + 2 * margin),
                               (x0 + margin, y0 + margin, x1 + margin, y1 + margin))
            frame = sheet.crop((k * frame_w, 0, (k + 1) * frame_w, 2 * frame_h))
            cell.paste(laid_over(frame, frame_w, frame_h, 1,
                                 cell.crop((margin, margin, margin + frame_w, margin + frame_h))),
                       (margin, margin))
            scene.paste(cell, (k * (frame_w + 2 * margin), 0))
        enlarged(scene, 4).save(out / f"{name}_scene.png")
    portraits = [Image.open(assets / f"portrait{k}.gif").convert("RGB") for k in range(4)]
    row = Image.new("RGB", (sum(p.width for p in portraits) + 6 * 3, portraits[0].height), "white")
    for k, p in enumerate(portraits):
        row.paste(p, (k * (p.width + 6), 0))
    enlarged(row, 4).save(out / "portraits.png")
    icon = Image.open(assets / "nuppel.ico")
    for size in icon.info.get("sizes", []):
        icon.size = size
        picture = icon.convert("RGBA")
        for label, back in BACKGROUNDS.items():
            plate = Image.new("RGBA", picture.size, back + (255,))
            enlarged(Image.alpha_composite(plate, picture), 8).save(
                out / f"icon{size[0]}_on_{label}.png")


if __name__ == "__main__":
    main(*sys.argv[1:3])
