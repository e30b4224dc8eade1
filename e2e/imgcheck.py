#!/usr/bin/python3
"""Picture checks for the end-to-end tests, on screenshots of the real screen.

  sprite    find the frame of a sprite sheet, composited over a background
            shot, at the place a screenshot shows it
  wallpaper check that a region shows the harness's wallpaper pattern
  same      check that two shots agree in a region
  differ    check that two shots differ in a region

A sheet is n frames of w x h side by side: the colour band on top, the masks
below. The program composites a frame as colour XOR (mask AND NOT background),
channel by channel, so that is what is expected here, for any sheet.
Exit status 0 when the check holds, 1 when it does not (with what was
expected and what was seen), 2 on bad arguments.
"""

import argparse
import sys

from PIL import Image


def load_rgb(path):
    return Image.open(path).convert("RGB")


def parse_ints(text, count):
    values = [int(v) for v in text.split(",")]
    if len(values) != count:
        raise argparse.ArgumentTypeError(f"want {count} numbers, got {text!r}")
    return values


def wallpaper_at(x, y):
    """The wallpaper of e2e/harness/own_windows.cpp (pattern_at), pixel by pixel."""
    if (x // 16 + 3 * (y // 16)) % 7 == 0:
        return (0, 0, 0) if (x + y) & 1 else (255, 255, 255)
    return (190 + x % 37, 200 + y % 31, 235 - (x + 2 * y) % 29)


class Sheet:
    def __init__(self, path, frame_w, frame_h):
        image = load_rgb(path)
        self.frames = image.width // frame_w
        if image.height != 2 * frame_h or self.frames * frame_w != image.width:
            raise SystemExit(f"{path}: {image.size} is not n x {frame_w} by 2 x {frame_h}")
        self.w, self.h = frame_w, frame_h
        self.px = image.load()

    def expected(self, frame, bg, x, y):
        """The pixel (x, y) of the frame over the background pixel bg."""
        c = self.px[frame * self.w + x, y]
        m = self.px[frame * self.w + x, self.h + y]
        return tuple((c[i] ^ (m[i] & ~bg[i])) & 0xFF for i in range(3))


def on_screen(image, x, y):
    return 0 <= x < image.width and 0 <= y < image.height


ROW_LIMIT = None  # --only-above: rows from here down are not compared


def compare_sprite(sheet, frame, bg, shot, x0, y0, limit=None):
    """Counts the on-screen pixels of the sprite's block at (x0, y0) where the
    shot differs from the frame composited over bg; stops early past limit.
    Returns (count, first difference or None)."""
    differ = 0
    first = None
    bpx, spx = bg.load(), shot.load()
    for dy in range(sheet.h):
        y = y0 + dy
        if not 0 <= y < shot.height or (ROW_LIMIT is not None and y >= ROW_LIMIT):
            continue
        for dx in range(sheet.w):
            x = x0 + dx
            if not 0 <= x < shot.width:
                continue
            want = sheet.expected(frame, bpx[x, y], dx, dy)
            got = spx[x, y]
            if got != want:
                differ += 1
                if first is None:
                    first = (x, y, want, got)
                if limit is not None and differ > limit:
                    return differ, first
    return differ, first


def sampled_difference(sheet, frame, bg, shot, x0, y0, step):
    bpx, spx = bg.load(), shot.load()
    differ = 0
    for dy in range(0, sheet.h, step):
        y = y0 + dy
        if not 0 <= y < shot.height or (ROW_LIMIT is not None and y >= ROW_LIMIT):
            continue
        for dx in range(sheet.w):
            x = x0 + dx
            if 0 <= x < shot.width and spx[x, y] != sheet.expected(frame, bpx[x, y], dx, dy):
                differ += 1
    return differ


def changed_columns(a, b, x0, y0, x1, y1):
    """The leftmost column in [x0, x1) x [y0, y1) where a and b differ, or None."""
    pa, pb = a.load(), b.load()
    for x in range(max(0, x0), min(a.width, x1)):
        for y in range(max(0, y0), min(a.height, y1)):
            if pa[x, y] != pb[x, y]:
                return x
    return None


def describe(first):
    x, y, want, got = first
    return f"first at ({x},{y}): expected #{want[0]:02x}{want[1]:02x}{want[2]:02x}, saw #{got[0]:02x}{got[1]:02x}{got[2]:02x}"


def background(args):
    """The background shot, or one made for a window that has moved since:
    the shot moved by --bg-shift, and the wallpaper above --wallpaper-above."""
    bg = load_rgb(args.bg)
    if args.bg_shift is None and args.wallpaper_above is None:
        return bg
    dx, dy = args.bg_shift or (0, 0)
    made = Image.new("RGB", bg.size)
    made.paste(bg, (dx, dy))
    if args.wallpaper_above is not None:
        px = made.load()
        for y in range(min(args.wallpaper_above, made.height)):
            for x in range(made.width):
                px[x, y] = wallpaper_at(x, y)
    return made


def cmd_sprite(args):
    global ROW_LIMIT
    ROW_LIMIT = args.only_above
    sheet = Sheet(args.sheet, *args.size)
    bg = background(args)
    shot = load_rgb(args.shot)
    x_lo, x_hi = args.x
    y_lo, y_hi = args.y
    frames = args.frames if args.frames is not None else list(range(sheet.frames))
    # The sprite's leftmost changed column lies at most a frame's width right
    # of its left edge, which narrows the places worth trying.
    left = changed_columns(bg, shot, x_lo, y_lo, x_hi + sheet.w, y_hi + sheet.h)
    if left is None:
        print(f"the screen shows nothing new in x {x_lo}..{x_hi + sheet.w - 1}, "
              f"y {y_lo}..{y_hi + sheet.h - 1}", file=sys.stderr)
        return 1
    xs = range(max(x_lo, left - sheet.w + 1), min(x_hi, left) + 1)
    places = [(x, y, f) for y in range(y_lo, y_hi + 1) for x in xs for f in frames]
    for x, y, f in places:
        if compare_sprite(sheet, f, bg, shot, x, y, limit=0)[0] == 0:
            print(f"frame={f} x={x} y={y}")
            return 0
    # For the report, the closest place: ranked on every third row, then
    # counted in full.
    best = None
    for x, y, f in places:
        differ = sampled_difference(sheet, f, bg, shot, x, y, step=3)
        if best is None or differ < best[0]:
            best = (differ, f, x, y)
    if best is not None:
        _, f, x, y = best
        differ, first = compare_sprite(sheet, f, bg, shot, x, y)
        best = (differ, f, x, y, first)
    if best is None:
        print(f"no place to try: x {x_lo}..{x_hi} and the change at column {left} do not meet", file=sys.stderr)
        return 1
    differ, f, x, y, first = best
    print(
        f"no frame of {args.sheet} at x {x_lo}..{x_hi}, y {y_lo}..{y_hi} matches the screen; "
        f"closest: frame {f} at ({x},{y}) with {differ} pixels off, {describe(first)}",
        file=sys.stderr,
    )
    return 1


def cmd_wallpaper(args):
    shot = load_rgb(args.shot)
    x0, y0, w, h = args.rect
    excluded = [tuple(r) for r in args.exclude or []]
    px = shot.load()
    differ = 0
    first = None
    for y in range(y0, y0 + h):
        for x in range(x0, x0 + w):
            if not on_screen(shot, x, y):
                continue
            if any(ex <= x < ex + ew and ey <= y < ey + eh for ex, ey, ew, eh in excluded):
                continue
            want = wallpaper_at(x, y)
            if px[x, y] != want:
                differ += 1
                first = first or (x, y, want, px[x, y])
    if differ:
        print(f"{differ} pixels of {x0},{y0} {w}x{h} are not the wallpaper; {describe(first)}", file=sys.stderr)
        return 1
    print("wallpaper")
    return 0


def region_diff(args):
    a = load_rgb(args.a)
    b = load_rgb(args.b)
    x0, y0, w, h = args.rect
    pa, pb = a.load(), b.load()
    differ = 0
    first = None
    for y in range(max(0, y0), min(a.height, y0 + h)):
        for x in range(max(0, x0), min(a.width, x0 + w)):
            if pa[x, y] != pb[x, y]:
                differ += 1
                first = first or (x, y, pa[x, y], pb[x, y])
    return differ, first


def cmd_same(args):
    differ, first = region_diff(args)
    if differ:
        print(f"{differ} pixels differ; {describe(first)}", file=sys.stderr)
        return 1
    print("same")
    return 0


def cmd_differ(args):
    differ, _ = region_diff(args)
    if not differ:
        print("the two shots are the same there", file=sys.stderr)
        return 1
    print(f"{differ} pixels differ")
    return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    sub = parser.add_subparsers(dest="command", required=True)

    p = sub.add_parser("sprite")
    p.add_argument("--sheet", required=True)
    p.add_argument("--size", type=lambda t: [int(v) for v in t.split("x")], required=True, help="WxH of a frame")
    p.add_argument("--frames", type=lambda t: [int(v) for v in t.split(",")], help="frame numbers to try")
    p.add_argument("--bg", required=True, help="the screen before the sprite was drawn")
    p.add_argument("--bg-shift", type=lambda t: parse_ints(t, 2), help="dx,dy the window moved since --bg")
    p.add_argument("--wallpaper-above", type=int, help="rows above this show the wallpaper")
    p.add_argument("--only-above", type=int, help="compare only the rows above this one")
    p.add_argument("--shot", required=True)
    p.add_argument("--x", type=lambda t: parse_ints(t, 2), required=True, help="lowest,highest left edge")
    p.add_argument("--y", type=lambda t: parse_ints(t, 2), required=True, help="lowest,highest top edge")
    p.set_defaults(run=cmd_sprite)

    p = sub.add_parser("wallpaper")
    p.add_argument("--shot", required=True)
    p.add_argument("--rect", type=lambda t: parse_ints(t, 4), required=True, help="x,y,w,h")
    p.add_argument("--exclude", type=lambda t: parse_ints(t, 4), action="append", help="x,y,w,h to leave out")
    p.set_defaults(run=cmd_wallpaper)

    for name, run in (("same", cmd_same), ("differ", cmd_differ)):
        p = sub.add_parser(name)
        p.add_argument("a")
        p.add_argument("b")
        p.add_argument("--rect", type=lambda t: parse_ints(t, 4), required=True, help="x,y,w,h")
        p.set_defaults(run=run)

    args = parser.parse_args()
    return args.run(args)


if __name__ == "__main__":
    sys.exit(main())
