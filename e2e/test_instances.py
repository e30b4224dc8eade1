"""Two copies of nuppel on one desktop: nothing keeps a second copy from
starting, each draws its own character on the window in front and has its
own tray icon, and ending one leaves the other as it was."""

from dataclasses import dataclass

import pytest

from nuppel_e2e import images, nuppel
from nuppel_e2e.harness import rect_arg
from nuppel_e2e.polling import Miss, Timeout, wait_for
from nuppel_e2e.sprites import SEATED

NOTEPAD = "メモ帳"
W, H = SEATED.sheet.w, SEATED.sheet.h


def wide_rect(top):
    """A wide window, so that the two characters, each at a random column of
    its top edge, seldom land on each other."""
    return (20, top, 1004, top + 300)


@dataclass
class Copy:
    pid: int
    hwnd: str


def copies(d):
    """The copies' main windows, by pid."""
    found = [Copy(w.int("pid"), w["hwnd"]) for w in d.h.records("windows", class_=nuppel.MAIN_CLASS)]
    return sorted(found, key=lambda c: c.pid)


def copies_are(d, n):
    found = copies(d)
    return found if len(found) == n else Miss(f"{len(found)} copies")


class TwoCopies:
    """Both copies running on the wide window, each character drawn where
    the other is not. When they land on each other, the window moves between
    two places, which places both afresh; top is where its top edge is now,
    backgrounds the screen before any copy drew, with the window at each."""

    def __init__(self, d):
        self.d = d
        self.before = d.screenshot("before")
        self.backgrounds = {}
        for top in (320, 300):
            d.h("move" if self.backgrounds else "open", title=NOTEPAD, rect=rect_arg(wide_rect(top)))
            self.backgrounds[top] = d.screenshot(f"background-{top}").image
        self.top = 300
        nuppel.start(d)
        # The first copy's column, as long as the window has not moved since
        # it was seen alone.
        self.first_x, _ = wait_for("one character", 10, self.one_sprite)
        (self.first,) = copies(d)
        d.wine([d.build.nuppel_exe], output="nuppel-2.out")
        wait_for("a second main window", 30, lambda: copies_are(d, 2))
        (self.second,) = [c for c in copies(d) if c != self.first]
        for _ in range(5):
            try:
                self.pair = wait_for("two characters", 5, self.two_sprites)
                return
            except Timeout:
                self.top = 320 if self.top == 300 else 300
                self.first_x = None
                d.h("move", title=NOTEPAD, rect=rect_arg(wide_rect(self.top)))
        pytest.fail("the two copies never showed two characters side by side")

    @property
    def bg(self):
        return self.backgrounds[self.top]

    def seated_at(self, shot, xs):
        """The character seated on the edge, pixel for pixel, leftmost in XS."""
        _, ys = SEATED.places(wide_rect(self.top))
        return images.find_sprite(SEATED.sheet, self.bg, shot.image, xs, ys)

    def x_range(self):
        xs, _ = SEATED.places(wide_rect(self.top))
        return xs

    def two_sprites(self):
        """In one screenshot, two characters seated side by side on the edge:
        (x1, x2, shot)."""
        shot = self.d.screenshot()
        lo, hi = self.x_range()
        first = self.seated_at(shot, (lo, hi))
        second = first and first.x + W <= hi and self.seated_at(shot, (first.x + W, hi))
        if second:
            return first.x, second.x, shot
        shot.keep_as("last-pair")
        return Miss(f"not two characters: {first!r}, then {second!r}")

    def one_sprite(self):
        """Exactly one character on the edge, and the rest of its rows as
        they were: (x, shot)."""
        shot = self.d.screenshot()
        seen = self.seated_at(shot, self.x_range())
        if seen:
            left = images.same_in(self.bg, shot.image, (0, seen.y, seen.x, H))
            right = images.same_in(self.bg, shot.image, (seen.x + W, seen.y, 1024 - seen.x - W, H))
            if left and right:
                return seen.x, shot
            seen = Miss(f"more than one character: {left!r} {right!r}")
        shot.keep_as("last-one")
        return seen

    def keeps_drawing(self, x, shot):
        """The character at X shows another picture than in SHOT within its
        next tick."""
        seen = self.seated_at(shot, (x, x))
        assert seen, f"no character at x={x} in {shot.path}: {seen!r}"
        nuppel.wait_next_picture(self.d, SEATED, self.bg, seen)


def test_two_copies_draw_and_have_an_icon_each(desktop):
    d = desktop
    two = TwoCopies(d)
    d.screenshot("two-copies")
    # Two icons, alike, and a right click on each opens a different copy's menu.
    icons = wait_for("two tray icons", 5, lambda: nuppel.icons_are(d, two.before, 2))
    pids = [nuppel.menu_of_icon(d, icon) for icon in icons]
    assert sorted(pids) == sorted([two.first.pid, two.second.pid]), "the icons' menus are not the two copies'"
    assert icons[0][1:] == icons[1][1:], f"the two icons differ in size or row: {icons}"
    # Both go on drawing: each character changes its picture at its place.
    x1, x2, shot = two.pair
    two.keeps_drawing(x1, shot)
    two.keeps_drawing(x2, shot)


def end_by_its_menu(d, copy):
    d.h("post", "WM_MOUSEMOVE", 0, nuppel.WM_RBUTTONUP, hwnd=copy.hwnd)
    menu = d.h.record("wait-menu", timeout=5000)
    assert menu.int("pid") == copy.pid, "the menu that opened is another process's"
    d.h("menu-pick", nuppel.END)


def end_by_a_close_request(d, copy):
    d.h("post", "WM_CLOSE", 0, 0, hwnd=copy.hwnd)


@pytest.mark.parametrize(
    "end",
    [
        pytest.param(end_by_its_menu, id="end_of_one_copy_leaves_the_other"),
        pytest.param(end_by_a_close_request, id="close_request_to_one_copy_leaves_the_other"),
    ],
)
def test_ending_one_copy_leaves_the_other(desktop, end):
    """The first copy ends by its END item or by a close request; the second
    one goes on drawing with its icon."""
    d = desktop
    two = TwoCopies(d)
    end(d, two.first)
    wait_for("one copy left", 10, lambda: copies_are(d, 1))
    assert copies(d) == [two.second]
    # One character, at one of the two places, drawing on.
    x, shot = wait_for("one character", 6, two.one_sprite)
    x1, x2, _ = two.pair
    assert x in (x1, x2), f"the character left is at x={x}, not at {x1} or {x2}"
    if two.first_x is not None:
        assert x != two.first_x, f"the character left is the ended copy's, at x={x}"
    two.keeps_drawing(x, shot)
    # One icon, the second copy's.
    (icon,) = wait_for("one tray icon", 5, lambda: nuppel.icons_are(d, two.before, 1))
    assert nuppel.menu_of_icon(d, icon) == two.second.pid
    d.screenshot("one-left")
    assert str(two.second.pid) in d.h("pids", process=nuppel.IMAGE), "the second copy ended"
