"""Picture checks on screenshots of the real screen.

The program composites a frame as colour XOR (mask AND NOT background),
channel by channel, so that is what is expected here, for any sheet.
Regions are (x, y, w, h). A check answers with something truthy when it
holds and with a Miss that says what was expected and what was seen when it
does not.
"""

from dataclasses import dataclass

from PIL import Image

from . import sprites
from .polling import Miss


def wallpaper_at(x, y):
    """The harness's wallpaper (pattern_at in e2e/harness/own_windows.cpp),
    pixel by pixel."""
    if (x // 16 + 3 * (y // 16)) % 7 == 0:
        return (0, 0, 0) if (x + y) & 1 else (255, 255, 255)
    return (190 + x % 37, 200 + y % 31, 235 - (x + 2 * y) % 29)


def _hex(c):
    return "#%02x%02x%02x" % c


def _describe(first):
    x, y, want, got = first
    return f"first at ({x},{y}): expected {_hex(want)}, saw {_hex(got)}"


def _clip(image, x0, y0, w, h):
    """The columns and rows of a region that lie on the picture."""
    return range(max(0, x0), min(image.width, x0 + w)), range(max(0, y0), min(image.height, y0 + h))


@dataclass(frozen=True)
class Seen:
    """A sprite found on the screen: its frame and top-left corner."""

    frame: int
    x: int
    y: int


class _Compositor:
    """The pixels a frame of SHEET shows over a background, row limit
    included: rows from ONLY_ABOVE down are not compared."""

    def __init__(self, sheet, bg, shot, only_above):
        self.sheet = sheet
        self.spx = sprites.pixels(sheet).load()
        self.bpx, self.px = bg.load(), shot.load()
        self.width, self.height = shot.width, shot.height
        self.rows_end = self.height if only_above is None else min(self.height, only_above)

    def expected(self, frame, bg, dx, dy):
        c = self.spx[frame * self.sheet.w + dx, dy]
        m = self.spx[frame * self.sheet.w + dx, self.sheet.h + dy]
        return tuple((c[i] ^ (m[i] & ~bg[i])) & 0xFF for i in range(3))

    def differences(self, frame, x0, y0, limit=None, row_step=1):
        """The on-screen pixels of the block at (x0, y0) where the shot
        differs from the frame over the background, on every ROW_STEP-th row;
        stops past LIMIT. Returns (count, first difference or None)."""
        count, first = 0, None
        for dy in range(0, self.sheet.h, row_step):
            y = y0 + dy
            if not 0 <= y < self.rows_end:
                continue
            for dx in range(self.sheet.w):
                x = x0 + dx
                if not 0 <= x < self.width:
                    continue
                want = self.expected(frame, self.bpx[x, y], dx, dy)
                got = self.px[x, y]
                if got != want:
                    count += 1
                    first = first or (x, y, want, got)
                    if limit is not None and count > limit:
                        return count, first
        return count, first


def _leftmost_change(a, b, x0, y0, x1, y1):
    """The leftmost column in [x0, x1) x [y0, y1) where a and b differ, or None."""
    pa, pb = a.load(), b.load()
    columns, rows = _clip(a, x0, y0, x1 - x0, y1 - y0)
    for x in columns:
        for y in rows:
            if pa[x, y] != pb[x, y]:
                return x
    return None


def find_sprite(sheet, bg, shot, xs, ys, frames=None, only_above=None):
    """Looks for a frame of SHEET composited over BG in SHOT, its left edge
    in XS (lo, hi) and its top in YS (lo, hi), both inclusive; FRAMES limits
    the frames tried, ONLY_ABOVE the rows compared. Returns the Seen of the
    first exact match, or a Miss naming the closest place."""
    x_lo, x_hi = xs
    y_lo, y_hi = ys
    if frames is None:
        frames = range(sprites.pixels(sheet).width // sheet.w)
    # The sprite's leftmost changed column lies at most a frame's width right
    # of its left edge, which narrows the places worth trying.
    bottom = y_hi + sheet.h if only_above is None else min(y_hi + sheet.h, only_above)
    left = _leftmost_change(bg, shot, x_lo, y_lo, x_hi + sheet.w, bottom)
    if left is None:
        return Miss(f"the screen shows nothing new in x {x_lo}..{x_hi + sheet.w - 1}, y {y_lo}..{y_hi + sheet.h - 1}")
    columns = range(max(x_lo, left - sheet.w + 1), min(x_hi, left) + 1)
    places = [(x, y, f) for y in range(y_lo, y_hi + 1) for x in columns for f in frames]
    look = _Compositor(sheet, bg, shot, only_above)
    for x, y, f in places:
        if look.differences(f, x, y, limit=0)[0] == 0:
            return Seen(f, x, y)
    if not places:
        return Miss(f"no place to try: x {x_lo}..{x_hi} and the change at column {left} do not meet")
    # For the report, the closest place: ranked on every third row, then
    # counted in full.
    _, x, y, f = min((look.differences(f, x, y, row_step=3)[0], x, y, f) for x, y, f in places)
    count, first = look.differences(f, x, y)
    return Miss(
        f"no frame of {sheet.file} at x {x_lo}..{x_hi}, y {y_lo}..{y_hi} matches the screen; "
        f"closest: frame {f} at ({x},{y}) with {count} pixels off, {_describe(first)}"
    )


def _covered_pixels(sheet, frame):
    """The pixels of FRAME that hide what lies under them (mask black: the
    colour alone shows), as (dx, dy, colour)."""
    spx = sprites.pixels(sheet).load()
    left = frame * sheet.w
    return [
        (dx, dy, spx[left + dx, dy])
        for dy in range(sheet.h)
        for dx in range(sheet.w)
        if spx[left + dx, sheet.h + dy] == (0, 0, 0)
    ]


def find_sprite_over_unknown(sheet, shot, xs, ys, frames):
    """find_sprite where what lies under the sprite is not known (a window
    of another program): only the pixels the frame covers fully are
    compared, and all of them must be on the screen and match."""
    covered = {f: _covered_pixels(sheet, f) for f in frames}
    px = shot.load()

    def matches(f, x, y):
        for dx, dy, colour in covered[f]:
            if not (0 <= x + dx < shot.width and 0 <= y + dy < shot.height) or px[x + dx, y + dy] != colour:
                return False
        return True

    for y in range(ys[0], ys[1] + 1):
        for x in range(xs[0], xs[1] + 1):
            for f in frames:
                if matches(f, x, y):
                    return Seen(f, x, y)
    return Miss(f"no frame {tuple(frames)} of {sheet.file} at x {xs[0]}..{xs[1]}, y {ys[0]}..{ys[1]}")


def moved_background(bg, shift=(0, 0), wallpaper_above=None):
    """The background for a window that has moved since BG was taken: BG
    moved by SHIFT (dx, dy), and the wallpaper on the rows above
    WALLPAPER_ABOVE."""
    made = Image.new("RGB", bg.size)
    made.paste(bg, shift)
    if wallpaper_above is not None:
        px = made.load()
        for y in range(min(wallpaper_above, made.height)):
            for x in range(made.width):
                px[x, y] = wallpaper_at(x, y)
    return made


def shows_wallpaper(shot, region, exclude=()):
    """The region shows the harness's wallpaper, but for the EXCLUDE regions."""
    x0, y0, w, h = region
    px = shot.load()
    count, first = 0, None
    columns, rows = _clip(shot, x0, y0, w, h)
    for y in rows:
        for x in columns:
            if any(ex <= x < ex + ew and ey <= y < ey + eh for ex, ey, ew, eh in exclude):
                continue
            want = wallpaper_at(x, y)
            if px[x, y] != want:
                count += 1
                first = first or (x, y, want, px[x, y])
    if count:
        return Miss(f"{count} pixels of {x0},{y0} {w}x{h} are not the wallpaper; {_describe(first)}")
    return True


def _region_diff(a, b, region):
    pa, pb = a.load(), b.load()
    count, first = 0, None
    columns, rows = _clip(a, *region)
    for y in rows:
        for x in columns:
            if pa[x, y] != pb[x, y]:
                count += 1
                first = first or (x, y, pa[x, y], pb[x, y])
    return count, first


def same_in(a, b, region):
    """The two pictures agree in the region."""
    count, first = _region_diff(a, b, region)
    if count:
        return Miss(f"{count} pixels differ in {region}; {_describe(first)}")
    return True


def differ_in(a, b, region):
    """The two pictures differ in the region; answers how many pixels do."""
    count, _ = _region_diff(a, b, region)
    return count or Miss(f"the two pictures are the same in {region}")


def changed_blocks(before, now, region):
    """The blocks of the region where NOW differs from BEFORE, left to right:
    runs of changed columns, each with the rows that changed in it, as
    (x, y, w, h)."""
    pa, pb = before.load(), now.load()
    columns, rows = _clip(before, *region)
    changed = [x for x in columns if any(pa[x, y] != pb[x, y] for y in rows)]
    runs = []
    for x in changed:
        if runs and x == runs[-1][1] + 1:
            runs[-1][1] = x
        else:
            runs.append([x, x])
    blocks = []
    for left, right in runs:
        ys = [y for y in rows if any(pa[x, y] != pb[x, y] for x in range(left, right + 1))]
        blocks.append((left, ys[0], right - left + 1, ys[-1] - ys[0] + 1))
    return blocks
