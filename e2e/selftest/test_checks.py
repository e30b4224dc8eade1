"""The end-to-end stage's own checks on made-up pictures and lines, without
Wine: a check that cannot fail would let every case pass."""

import pytest
from PIL import Image

from nuppel_e2e import images, nuppel, sprites
from nuppel_e2e.harness import HarnessError, Record, fields_of
from nuppel_e2e.polling import Timeout
from nuppel_e2e.ticks import TickCounter


def wallpaper(w, h):
    image = Image.new("RGB", (w, h))
    px = image.load()
    for y in range(h):
        for x in range(w):
            px[x, y] = images.wallpaper_at(x, y)
    return image


def composite(sheet, frame, bg, x0, y0):
    """The frame drawn over BG at (x0, y0) as the program draws it: colour
    XOR (mask AND NOT background), worked out here pixel by pixel."""
    shot = bg.copy()
    sheet_px, px = sprites.pixels(sheet).load(), shot.load()
    for dy in range(sheet.h):
        for dx in range(sheet.w):
            c = sheet_px[frame * sheet.w + dx, dy]
            m = sheet_px[frame * sheet.w + dx, sheet.h + dy]
            b = px[x0 + dx, y0 + dy]
            px[x0 + dx, y0 + dy] = tuple((c[i] ^ (m[i] & ~b[i])) & 0xFF for i in range(3))
    return shot


BG = wallpaper(300, 200)
SHEET = sprites.PIC1


def test_find_sprite_finds_the_frame_and_its_place():
    shot = composite(SHEET, 1, BG, 40, 30)
    assert images.find_sprite(SHEET, BG, shot, (0, 200), (30, 30)) == images.Seen(1, 40, 30)
    # Only the frames asked for: the other picture is no match.
    miss = images.find_sprite(SHEET, BG, shot, (0, 200), (30, 30), frames=(0, 2))
    assert not miss and "no frame of pic1.gif" in repr(miss)
    # A place outside the range asked for is no match either.
    assert not images.find_sprite(SHEET, BG, shot, (41, 200), (30, 30))
    assert not images.find_sprite(SHEET, BG, shot, (0, 200), (31, 31))


def test_find_sprite_names_a_single_wrong_pixel():
    shot = composite(SHEET, 1, BG, 40, 30)
    x, y = 40 + 30, 30 + 60
    shot.putpixel((x, y), tuple(255 - v for v in shot.getpixel((x, y))))
    miss = images.find_sprite(SHEET, BG, shot, (0, 200), (30, 30))
    assert not miss
    assert f"closest: frame 1 at (40,30) with 1 pixels off, first at ({x},{y})" in repr(miss)
    # Rows from only_above down are not compared.
    assert images.find_sprite(SHEET, BG, shot, (0, 200), (30, 30), (1,), only_above=y) == images.Seen(1, 40, 30)


def test_find_sprite_sees_nothing_on_an_unchanged_screen():
    miss = images.find_sprite(SHEET, BG, BG.copy(), (0, 200), (30, 30))
    assert not miss and "shows nothing new" in repr(miss)


def test_find_sprite_over_unknown_compares_what_the_frame_covers():
    # Drawn over the wallpaper, looked for without knowing it.
    shot = composite(SHEET, 1, BG, 40, 30)

    def find(picture, xs=(0, 200), ys=(30, 30), frames=(1,)):
        return images.find_sprite_over_unknown(SHEET, picture, xs, ys, frames)

    assert find(shot, frames=(0, 1)) == images.Seen(1, 40, 30)
    assert not find(shot, frames=(0, 2))
    assert not find(shot, xs=(41, 200))
    # One pixel the frame covers, wrong: no match. One it lets through,
    # changed: still a match.
    mask = sprites.pixels(SHEET).load()
    pixels = [(dx, dy) for dy in range(SHEET.h) for dx in range(SHEET.w)]
    covered = next(p for p in pixels if mask[SHEET.w + p[0], SHEET.h + p[1]] == (0, 0, 0))
    through = next(p for p in pixels if mask[SHEET.w + p[0], SHEET.h + p[1]] != (0, 0, 0))
    for (dx, dy), found in ((through, True), (covered, False)):
        changed = shot.copy()
        changed.putpixel((40 + dx, 30 + dy), tuple(255 - v for v in shot.getpixel((40 + dx, 30 + dy))))
        assert bool(find(changed)) == found
    # Partly off the screen: no match.
    assert not find(shot.crop((0, 0, 300, 100)))


def test_wallpaper_and_region_checks():
    shot = BG.copy()
    assert images.shows_wallpaper(shot, (0, 0, 300, 200))
    shot.putpixel((100, 50), (1, 2, 3))
    miss = images.shows_wallpaper(shot, (0, 0, 300, 200))
    assert not miss and "1 pixels" in repr(miss) and "(100,50)" in repr(miss)
    assert images.shows_wallpaper(shot, (0, 0, 300, 200), exclude=[(100, 50, 1, 1)])
    for beside in ((101, 50), (99, 50), (100, 51), (100, 49)):
        assert not images.shows_wallpaper(shot, (0, 0, 300, 200), exclude=[(*beside, 1, 1)])
    # Regions reaching past the picture are clipped to it.
    assert images.shows_wallpaper(shot, (-50, -50, 100, 100))
    assert images.same_in(BG, shot, (101, 0, 199, 200))
    assert not images.same_in(BG, shot, (0, 0, 300, 200))
    assert images.differ_in(BG, shot, (0, 0, 300, 200)) == 1
    assert not images.differ_in(BG, shot, (101, 0, 199, 200))


def test_changed_blocks_are_runs_of_columns_with_their_rows():
    now = BG.copy()
    for x, y in ((10, 5), (11, 7), (20, 3)):
        now.putpixel((x, y), (0, 0, 1))
    assert images.changed_blocks(BG, now, (0, 0, 300, 20)) == [(10, 5, 2, 3), (20, 3, 1, 1)]


def test_moved_background():
    moved = images.moved_background(BG, shift=(10, 20), wallpaper_above=25)
    assert moved.getpixel((5, 24)) == images.wallpaper_at(5, 24)
    assert moved.getpixel((110, 120)) == BG.getpixel((100, 100))


@pytest.mark.parametrize(
    "pose, rect, xs, ys",
    [
        # The places the cases on 1024 x 768 were written against.
        (sprites.SEATED, (200, 300, 600, 600), (200, 537), (226, 226)),
        (sprites.LYING, (200, 60, 600, 400), (200, 470), (9, 9)),
        (sprites.HOLDING_LEFT, (300, 20, 600, 400), (261, 261), (20, 308)),
        (sprites.HOLDING_RIGHT, (10, 20, 500, 400), (492, 492), (20, 308)),
    ],
)
def test_pose_places(pose, rect, xs, ys):
    assert pose.places(rect) == (xs, ys)


@pytest.mark.parametrize(
    "appbar, window, place",
    [
        # Under Wine the shell reports a one-pixel strip at the bottom of its
        # 20-pixel taskbar: above the taskbar window.
        ((0, 767, 1024, 768), (0, 748, 1024, 768), (916, 656)),
        # Without a virtual desktop the taskbar window is hidden, of no size.
        ((0, 767, 1024, 768), (0, 0, 0, 0), (916, 675)),
        ((0, 767, 1024, 768), None, (916, 675)),
        # As on Windows: the two agree.
        ((0, 728, 1024, 768), (0, 728, 1024, 768), (916, 636)),
        # Along the right edge.
        ((1023, 0, 1024, 768), (964, 0, 1024, 768), (856, 676)),
    ],
)
def test_perch_default_above_the_taskbar_the_user_sees(appbar, window, place):
    assert sprites.perch_default((1024, 768), appbar, window) == place


def test_record_fields():
    w = Record("hwnd=0x1 pid=8 visible=1 exstyle=0x00000080 rect=-4,0,10,20 class=A title=メモ帳 a=b c")
    assert (w["hwnd"], w.int("pid"), w.int("exstyle"), w.rect) == ("0x1", 8, 0x80, (-4, 0, 10, 20))
    assert w["title"] == "メモ帳 a=b c"
    assert Record("child id=3 text=").get("text") == ""


def test_command_fields():
    assert fields_of("reg-set", (), {"key": "K", "data": ""}) == ["reg-set", "--key", "K", "--data", ""]
    assert fields_of("post", ("WM_NULL", 0, 0), {"class_": "#32768", "visible": True, "title": None}) == [
        "post",
        "WM_NULL",
        "0",
        "0",
        "--class",
        "#32768",
        "--visible",
    ]
    with pytest.raises(ValueError):
        fields_of("open", (), {"title": "a\tb"})


TICK = b"0024:Call user32.GetWindowLongPtrA(00010066,00000008) ret=140001234\n"
OTHER_CALL = b"0024:Call user32.GetWindowLongPtrA(00010066,fffffff0) ret=140001234\n"


def test_tick_counter_counts_each_tick_once_as_the_trace_grows(tmp_path):
    trace = tmp_path / "ticks.trace"
    trace.write_bytes(TICK + OTHER_CALL + TICK[:20])
    ticks = TickCounter(trace)
    assert ticks() == 1
    # The line cut off at the last read counts once it is whole.
    with open(trace, "ab") as f:
        f.write(TICK[20:] + b"0024:Ret  window proc\n")
    assert ticks() == 2
    assert ticks() == 2
    assert ticks.last_lines(1) == "0024:Ret  window proc"


class MenuDesktop:
    """A desktop whose tray menu ignores the keys of its first LOST picks and
    Escapes: the harness's commands, answered as such a menu would."""

    def __init__(self, lost):
        self.lost = lost
        self.sent = []

    def h(self, command, *words, **options):
        self.sent.append(command if command != "post" else words[0])
        if command == "wait-window" and options.get("gone"):
            if self.lost:
                self.lost -= 1
                raise HarnessError("wait-window: window still there")
        return []


PICK = ["WM_MOUSEMOVE", "wait-menu", "menu-pick", "wait-window"]
ESCAPE = ["WM_KEYDOWN", "wait-window"]


@pytest.mark.parametrize(
    "lost, again, sent",
    [
        (0, 0, PICK),
        # The pick's keys lost: dismissed by an Escape, then opened again.
        (1, 1, PICK + ESCAPE + PICK),
        # The pick's keys and the first Escape lost: one more Escape.
        (2, 2, PICK + ESCAPE + ESCAPE + PICK),
    ],
)
def test_pick_opens_the_menu_again_when_its_keys_are_lost(lost, again, sent):
    d = MenuDesktop(lost)
    assert nuppel.pick(d, nuppel.OPTION, tries=4) == again
    assert d.sent == sent


def test_pick_gives_up_after_its_tries():
    with pytest.raises(Timeout):
        nuppel.pick(MenuDesktop(lost=1), nuppel.OPTION)
