"""What the mascot shows, and where: the sprite sheets and each pose's
geometry, in one table that the cases compute their expectations from.

A sheet is n frames of w x h side by side: the colour band on top, the
masks below (assets/make_assets.sh draws them).

The four edge poses meet the window of their target at one row or column of
their frame:
  seated          row 74 on the window's top row, anywhere along it
  lying           row 51 on the window's top row (a window too near the
                  screen's top to sit on)
  holding left    column 39 on the window's left column, facing right
  holding right   column 8 on the first column right of the window, facing
                  left
and along the edge they start at a random offset in [0, edge - size). The
perch is a window of its frame's size above the taskbar.
"""

from dataclasses import dataclass
from functools import lru_cache

from PIL import Image

from .locations import ASSETS


@dataclass(frozen=True)
class Sheet:
    file: str
    w: int
    h: int

    @property
    def path(self):
        return ASSETS / self.file


PIC1 = Sheet("pic1.gif", 62, 124)
PIC2 = Sheet("pic2.gif", 129, 52)
PIC3 = Sheet("pic3.gif", 46, 91)
PIC4 = Sheet("pic4.gif", 108, 92)


@dataclass(frozen=True)
class Pose:
    name: str
    sheet: Sheet
    # The frames the pose shows, grouped by picture (frames that look alike
    # together), in the order they come.
    pictures: tuple
    # Ticks each frame stays.
    ticks_per_frame: int
    # Where it meets the edge: the frame's row on the window's top row, or
    # the frame's column on the window's left column ("left") or on the
    # first column right of it ("right").
    edge: str
    at: int

    @property
    def frames(self):
        return tuple(f for picture in self.pictures for f in picture)

    def other_picture(self, frame):
        """The frames that look different from FRAME."""
        return tuple(f for picture in self.pictures if frame not in picture for f in picture)

    def places(self, rect):
        """The sprite's possible top-left corners on window RECT (left, top,
        right, bottom): ((x_lo, x_hi), (y_lo, y_hi)), inclusive."""
        left, top, right, bottom = rect
        w, h = self.sheet.w, self.sheet.h
        if self.edge == "top":
            return (left, right - w - 1), (top - self.at, top - self.at)
        x = left - self.at if self.edge == "left" else right - self.at
        return (x, x), (top, bottom - h - 1)


SEATED = Pose("seated", PIC1, ((0, 2), (1, 3)), 1, "top", 74)
LYING = Pose("lying", PIC2, ((0, 2), (1, 3)), 1, "top", 51)
HOLDING_LEFT = Pose("holding left", PIC3, ((0,), (1,)), 2, "left", 39)
HOLDING_RIGHT = Pose("holding right", PIC3, ((2,), (3,)), 2, "right", 8)

# The perch window is as large as a frame of its sheet and shows the seated
# figure, frame 0.
PERCH_SHEET = PIC4
PERCH_FRAME = 0


def strip_of(answer, window):
    """Whether the taskbar rectangle ANSWER is a mere strip of the taskbar
    window's WINDOW along the same edge: as long, flush with one of its
    sides, and thinner."""
    al, at, ar, ab = answer
    wl, wt, wr, wb = window
    along_a_row = (al, ar) == (wl, wr) and (at == wt or ab == wb) and ab - at < wb - wt
    along_a_column = (at, ab) == (wt, wb) and (al == wl or ar == wr) and ar - al < wr - wl
    return along_a_row or along_a_column


def perch_default(screen, appbar, taskbar_window=None):
    """The perch's default top-left on a screen of SCREEN (w, h), above the
    taskbar the user sees: the rectangle APPBAR the shell reports, or the
    taskbar window's TASKBAR_WINDOW where APPBAR is a mere strip of it (Wine
    reports a one-pixel strip at the bottom). In the bottom right corner,
    left of a bar narrower than the screen and above one lower than it."""
    sw, sh = screen
    if taskbar_window is not None and strip_of(appbar, taskbar_window):
        appbar = taskbar_window
    left, top, right, bottom = appbar
    tw, th = right - left, bottom - top
    x = sw - PERCH_SHEET.w - tw if tw < sw else sw - PERCH_SHEET.w
    y = sh - PERCH_SHEET.h - th if th < sh else sh - PERCH_SHEET.h
    return x, y


@lru_cache(maxsize=None)
def pixels(sheet):
    """The sheet's pixels: an RGB picture and its size, read once."""
    image = Image.open(sheet.path).convert("RGB")
    frames = image.width // sheet.w
    if image.height != 2 * sheet.h or frames * sheet.w != image.width:
        raise ValueError(f"{sheet.path}: {image.size} is not n x {sheet.w} by 2 x {sheet.h}")
    return image
