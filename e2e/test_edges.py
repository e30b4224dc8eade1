"""The character on window edges, checked pixel for pixel on the real screen:
every frame is the sheet's frame composited over what the screen showed
before, at the place the window's edge gives."""

import logging

import pytest

from nuppel_e2e import images, nuppel
from nuppel_e2e.harness import rect_arg
from nuppel_e2e.polling import Miss, wait_for
from nuppel_e2e.sprites import HOLDING_LEFT, HOLDING_RIGHT, LYING, SEATED

log = logging.getLogger("e2e")

NOTEPAD = "メモ帳"
WINDOW = (200, 300, 600, 600)


def over_window(d, rect, **options):
    """A titled window opened in front and the screen with it, then nuppel
    started; the background shot."""
    d.h("open", title=NOTEPAD, rect=rect_arg(rect), **options)
    bg = d.screenshot("background")
    nuppel.start(d)
    return bg


POSES = [
    # Room to sit on the top edge.
    pytest.param(SEATED, (200, 300, 600, 600), "seated", id="seated_on_top_edge"),
    # A top of 60 leaves no room to sit: lying.
    pytest.param(LYING, (200, 60, 600, 400), "lying", id="lying_on_window_near_screen_top"),
    # Too near the top to sit or lie: holding the left edge, facing right.
    pytest.param(HOLDING_LEFT, (300, 20, 600, 400), "left-edge", id="holding_left_edge"),
    # No room left of the window either: holding its right edge, facing left.
    pytest.param(HOLDING_RIGHT, (10, 20, 500, 400), "right-edge", id="holding_right_edge"),
]


@pytest.mark.parametrize("pose, rect, shot_name", POSES)
def test_pose_on_window_edge(desktop, pose, rect, shot_name):
    d = desktop
    bg = over_window(d, rect)
    seen, shot = nuppel.wait_pose(d, 6, pose, bg.image, rect)
    # Nothing else was drawn above the window.
    left, top, right, _ = rect
    above = (left - 100, top - 200, right - left + 200, 200)
    sprite = (seen.x, seen.y, pose.sheet.w, pose.sheet.h)
    clean = images.shows_wallpaper(shot.image, above, exclude=[sprite])
    assert clean, f"the screen above the window shows more than the sprite: {clean!r}"
    # Each picture stays its ticks, then the other one shows at the same
    # place, and then the first one again.
    other, _ = nuppel.wait_next_picture(d, pose, bg.image, seen)
    nuppel.wait_next_picture(d, pose, bg.image, other)
    d.screenshot(shot_name)


# Windows partly off the screen. Only the sprite's part on the screen is
# drawn, over what lay there, and each erase puts that back: under Wine a
# copy from the screen that reaches past its edge comes back black, and the
# sprite would sit in a black box that every erase restored.
PARTLY_OFF_SCREEN = [
    # The sprite's rows 666 to 789, the lowest 22 below the screen.
    pytest.param((300, 740, 416, 1000), id="window_near_the_bottom"),
    # 116 wide from -58: the sprite's left edge at -58 to -5, always partly
    # off the left edge.
    pytest.param((-58, 300, 58, 600), id="window_partly_off_the_left_edge"),
]


@pytest.mark.parametrize("rect", PARTLY_OFF_SCREEN)
def test_sprite_partly_off_the_screen(desktop, rect):
    d = desktop
    bg = over_window(d, rect)
    assert d.h.record("find-window", title=NOTEPAD).rect == rect
    seen, _ = nuppel.wait_pose(d, 6, SEATED, bg.image, rect)
    # Two more pictures at the same place, each drawn after an erase.
    other, _ = nuppel.wait_next_picture(d, SEATED, bg.image, seen)
    nuppel.wait_next_picture(d, SEATED, bg.image, other)
    d.screenshot("partly-off")


def test_moving_window_leaves_no_trace(desktop):
    d = desktop
    bg = over_window(d, WINDOW)
    seen, _ = nuppel.wait_pose(d, 6, SEATED, bg.image, WINDOW)
    moved = (350, 420, 750, 720)
    d.h("move", title=NOTEPAD, rect=rect_arg(moved))
    # Placed afresh on the moved window; the background there is the window
    # as it was, moved, with the wallpaper above it.
    moved_bg = images.moved_background(bg.image, shift=(150, 120), wallpaper_above=moved[1])
    again, shot = nuppel.wait_pose(d, 6, SEATED, moved_bg, moved)
    # Where the sprite was is wallpaper again (the moved window covers rows
    # 420 and below, the new sprite its own block).
    w, h = SEATED.sheet.w, SEATED.sheet.h
    clean = images.shows_wallpaper(shot.image, (seen.x, seen.y, w, h), exclude=[(again.x, again.y, w, h)])
    assert clean, f"the old sprite left a trace: {clean!r}"
    d.screenshot("moved")


def foreground(d):
    return d.h.record("foreground")


def test_untitled_and_dialog_windows_are_passed_over(desktop):
    """An untitled window and a dialog in front are passed over: the
    character stays on the titled window and goes on drawing there."""
    d = desktop
    bg = over_window(d, WINDOW)
    seen, _ = nuppel.wait_pose(d, 6, SEATED, bg.image, WINDOW)
    d.h("open", untitled=True, rect="650,200,950,500")
    assert foreground(d)["title"] == ""
    # Two pictures later it is still on the titled window. Its caption has
    # turned inactive under the legs, which are drawn over it as it is now:
    # only the rows above the window are compared with the first screen.
    above = WINDOW[1]
    seen, _ = nuppel.wait_next_picture(d, SEATED, bg.image, seen, above)
    d.h("open", dialog=True, title="確認", rect="650,200,950,500")
    assert foreground(d).int("dialog") == 1
    nuppel.wait_next_picture(d, SEATED, bg.image, seen, above)
    d.screenshot("passed-over")


def test_options_off_allow_untitled_windows(desktop):
    """With both options off (stored as "0") it goes to the untitled window."""
    d = desktop
    nuppel.reg_set(d, "option2", "0")
    nuppel.reg_set(d, "option3", "0")
    bg = over_window(d, WINDOW)
    nuppel.wait_pose(d, 6, SEATED, bg.image, WINDOW)
    untitled = (500, 150, 900, 450)
    d.h("open", untitled=True, rect=rect_arg(untitled), color="208020")
    # The untitled window at 500,150 covers no part of the old sprite's
    # background rows above 150, and the wallpaper is all there is above it.
    front = d.screenshot("untitled-front")
    untitled_bg = images.moved_background(front.image, wallpaper_above=untitled[1])
    nuppel.wait_pose(d, 6, SEATED, untitled_bg, untitled)


DIALOG32 = (650, 200, 950, 500)


@pytest.mark.parametrize(
    "option3",
    [
        pytest.param("1", id="dialog_of_a_32_bit_program_is_passed_over"),
        pytest.param("0", id="dialog_of_a_32_bit_program_is_a_target_with_option3_off"),
    ],
)
def test_dialog_of_a_32_bit_program(desktop, option3):
    """A 32-bit program's dialog box beside the 64-bit nuppel.exe is a dialog
    too: option3 keeps the character off it, and with option3 off it climbs
    onto it."""
    d = desktop
    nuppel.reg_set(d, "option3", option3)
    bg = over_window(d, WINDOW)
    seen, _ = nuppel.wait_pose(d, 6, SEATED, bg.image, WINDOW)
    d.wine([d.build.dialog32_exe, "確認", rect_arg(DIALOG32)], output="dialog32.out")

    def dialog_in_front():
        w = foreground(d)
        return w if w["title"] == "確認" and w["class"] == "#32770" else Miss(f"in front: {w}")

    # The harness's dialog= is what a 64-bit read of DWLP_DLGPROC finds there.
    log.info("the 32-bit dialog in front: %s", wait_for("the 32-bit dialog in front", 10, dialog_in_front))
    if option3 == "1":
        # Two pictures later, both drawn with the dialog in front, it is
        # still on the titled window (above it: its caption turned inactive).
        seen, _ = nuppel.wait_next_picture(d, SEATED, bg.image, seen, WINDOW[1])
        nuppel.wait_next_picture(d, SEATED, bg.image, seen, WINDOW[1])
        d.screenshot("passed-over")
    else:
        # Seated on the dialog's top edge: its rows above the dialog show
        # over the wallpaper.
        wallpaper = images.moved_background(d.screenshot("dialog-front").image, wallpaper_above=DIALOG32[1])
        xs, ys = SEATED.places(DIALOG32)
        nuppel.wait_sprite(d, 6, SEATED.sheet, wallpaper, xs, ys, SEATED.frames, only_above=DIALOG32[1])
        d.screenshot("on-the-dialog")


def test_a_window_that_turns_another_colour_shows_it_around_the_character(desktop):
    """The window under the character repaints all its pixels in another
    colour, green to pink: from the next tick on the character is drawn over
    the pink, with no box of the old green around its legs."""
    d = desktop
    d.h("open", title=NOTEPAD, rect=rect_arg(WINDOW), color="ff80c0")
    pink = d.screenshot("pink")
    d.h("recolor", title=NOTEPAD, color="20a040")
    green = d.screenshot("green")
    nuppel.start(d)
    seen, _ = nuppel.wait_pose(d, 6, SEATED, green.image, WINDOW)
    d.h("recolor", title=NOTEPAD, color="ff80c0")
    # The next two pictures at the same place, each over the pink.
    seen, _ = nuppel.wait_next_picture(d, SEATED, pink.image, seen)
    nuppel.wait_next_picture(d, SEATED, pink.image, seen)
    d.screenshot("over-the-new-colour")


def test_a_target_closed_behind_an_excluded_window_is_left(desktop):
    """The character sits on a window; an untitled window comes to the front
    (option2 keeps the character off it) and the first window closes: the
    character leaves the place where the window was, nothing of it left over
    the wallpaper there, and goes to the perch, as without a target."""
    d = desktop
    bg = over_window(d, WINDOW)
    seen, _ = nuppel.wait_pose(d, 6, SEATED, bg.image, WINDOW)
    d.h("open", untitled=True, rect="650,100,950,300")
    d.h("close", title=NOTEPAD)
    want = nuppel.default_perch_position(d)
    wait_for("the perch", 4, lambda: nuppel.perch_at(d, want))
    sprite = (seen.x, seen.y, SEATED.sheet.w, SEATED.sheet.h)
    wait_for("the wallpaper where the sprite was", 3, lambda: images.shows_wallpaper(d.screenshot().image, sprite))
    d.screenshot("left")
