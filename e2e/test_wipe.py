"""The wipe beside other programs: it waits for none of them, and damages
none of them. A program that stops responding holds nothing up, and Wine's
notepad keeps its text however often it is moved under the character."""

import time

import pytest

from nuppel_e2e import images, nuppel
from nuppel_e2e.harness import rect_arg
from nuppel_e2e.polling import Miss, wait_for
from nuppel_e2e.sprites import SEATED

HUNG = "固まる窓"
OTHER = "別の窓"
HUNG_RECT = (200, 300, 600, 600)
OTHER_RECT = (650, 300, 950, 600)
HANG_MS = 30000


def responds(d, hwnd):
    return d.h.record("responds", hwnd=hwnd, timeout=300)["responds"] == "1"


def sprite_block(seen):
    return (seen.x, seen.y, SEATED.sheet.w, SEATED.sheet.h)


def in_front(d, **query):
    """The foreground window, once it is the one QUERY names."""
    front = d.h.record("foreground")
    wanted = d.h.record("find-window", **query)
    return front if front["hwnd"] == wanted["hwnd"] else Miss(f"{front['title']} in front")


def test_a_program_that_stops_responding_holds_nothing_up(desktop):
    """The character sits on a window whose program then stops responding,
    and the user turns to another window: the character is on it within a
    tick or two, nothing of it stays on the hung window, and END works while
    the other program still hangs."""
    d = desktop
    d.h("open", title=OTHER, rect=rect_arg(OTHER_RECT))
    other_bg = d.screenshot("other-in-front")
    # The window that will hang belongs to a harness process of its own.
    d.wine([d.build.harness_exe, "open", "--title", HUNG, "--rect", rect_arg(HUNG_RECT)], output="hung.out")
    hung = wait_for(HUNG, 30, lambda: in_front(d, title=HUNG))
    hung_bg = d.screenshot("hung-in-front")
    process = nuppel.start(d)
    seen, _ = nuppel.wait_pose(d, 8, SEATED, hung_bg.image, HUNG_RECT)

    d.h("post", "HARNESS_HANG", HANG_MS, 0, hwnd=hung["hwnd"])
    wait_for("the program to stop responding", 5, lambda: not responds(d, hung["hwnd"]) or Miss("it responds"))
    hang_began = time.monotonic()
    d.h("front", title=OTHER)
    moved, shot = nuppel.wait_pose(d, 4, SEATED, other_bg.image, OTHER_RECT)
    d.screenshot("moved-on")
    clean = images.same_in(hung_bg.image, shot.image, sprite_block(seen))
    assert clean, f"the sprite left a piece on the hung window: {clean!r}"

    nuppel.pick(d, nuppel.END)
    nuppel.wait_exit(d, process, 10)
    hung_for = time.monotonic() - hang_began
    assert hung_for < HANG_MS / 1000 - 5, f"END took until the hang was nearly over ({hung_for:.1f} s)"
    assert not responds(d, hung["hwnd"]), "the other program no longer hangs"
    wiped = wait_for(
        "the sprite to be wiped", 5, lambda: images.same_in(other_bg.image, d.screenshot().image, sprite_block(moved))
    )
    assert wiped
    d.screenshot("ended")


MOVES = 30
TEXT = "\r\n".join(
    [
        "ヌッペルの窓",
        "The quick brown fox jumps over the lazy dog.",
        "0123456789 ABCDEFGHIJKLMNOPQRSTUVWXYZ",
        "いろはにほへと ちりぬるを わかよたれそ",
        "abcdefghijklmnopqrstuvwxyz !#$%&()*+-/",
        "つねならむ うゐのおくやま けふこえて",
        "The five boxing wizards jump quickly.",
        "あさきゆめみし ゑひもせす",
    ]
)


def text_area(place):
    """Rows of notepad's text below its caption, menu and first line (the
    caret blinks there) and left of its scroll bar."""
    left, top, right, bottom = place
    return (left + 8, top + 70, right - left - 40, bottom - top - 100)


def test_notepad_keeps_its_text_when_moved_under_the_character(desktop, artifacts):
    """Wine's notepad (a program nobody here wrote) with text in it, moved
    again and again while the character climbs onto it: its text is on the
    screen after every move, never a blank text area."""
    d = desktop
    text_file = artifacts / "text.txt"
    text_file.write_bytes(b"\xff\xfe" + TEXT.encode("utf-16-le"))
    d.wine(["notepad", "Z:" + str(text_file).replace("/", "\\")], output="notepad.out")
    pad = wait_for("notepad in front", 30, lambda: in_front(d, class_="Notepad"))
    # Four places on the screen at its own size, each with room above it
    # to sit.
    left, top, right, bottom = pad.rect
    w, h = right - left, bottom - top
    xs, ys = (0, 1024 - w - 20), (80, 748 - h - 10)
    places = [(x, y, x + w, y + h) for x, y in ((xs[0], ys[0]), (xs[1], ys[1]), (xs[1], ys[0]), (xs[0], ys[1]))]
    place = places[0]
    d.h("move-any", hwnd=pad["hwnd"], rect=rect_arg(place))
    bg = wait_for("notepad at rest", 10, lambda: nuppel.at_rest(d, name="notepad")).image
    nuppel.start(d)
    nuppel.wait_pose(d, 8, SEATED, bg, place)

    for move in range(1, MOVES + 1):
        new = places[move % len(places)]
        d.h("move-any", hwnd=pad["hwnd"], rect=rect_arg(new))
        # What the screen shows without the sprite: notepad moved, the
        # wallpaper above it.
        bg = images.moved_background(bg, shift=(new[0] - place[0], new[1] - place[1]), wallpaper_above=new[1])
        place = new
        _, shot = nuppel.wait_pose(d, 6, SEATED, bg, place)
        shot.keep_as(f"move-{move}")
        wait_for(
            f"notepad's text after move {move}", 3, lambda: images.same_in(bg, d.screenshot().image, text_area(place))
        )


# A window behind the target, under the sprite's upper rows, and where it is
# moved to: 200 to the right, still behind the target and still showing
# above it, where the piece of the sprite it carries lands.
BEHIND_FROM = (100, 50, 700, 450)
BEHIND_TO = (300, 50, 900, 450)
TARGET = (150, 300, 650, 600)

# The window behind: one of the harness's, or a program nobody here wrote.
BEHIND = [
    pytest.param(None, id="a_harness_window_moved_behind_the_target_leaves_no_copy_of_the_sprite"),
    pytest.param(("notepad", "Notepad"), id="notepad_moved_behind_the_target_leaves_no_copy_of_the_sprite"),
    pytest.param(("regedit", "RegEdit_RegEdit"), id="regedit_moved_behind_the_target_leaves_no_copy_of_the_sprite"),
    pytest.param(("wineconsole", "WineConsoleClass"), id="cmd_moved_behind_the_target_leaves_no_copy_of_the_sprite"),
]


def behind_window(d, program):
    """The window behind, at BEHIND_FROM; its query for the harness."""
    if program is None:
        d.h("open", title="後ろ", rect=rect_arg(BEHIND_FROM), color="c08030")
        return {"title": "後ろ"}
    command, klass = program
    d.wine([command] + (["cmd"] if command == "wineconsole" else []), output=f"{command}.out")
    wait_for(f"{command}'s window in front", 30, lambda: in_front(d, class_=klass))
    d.h("move-any", class_=klass, rect=rect_arg(BEHIND_FROM))
    return {"class_": klass}


@pytest.mark.parametrize("program", BEHIND)
def test_window_moved_behind_the_target(desktop, program):
    """Another program moves the window behind the target without bringing it
    to the front, while the character sits on the target with its upper
    rows over that window. Under Wine the window takes the screen's pixels
    over it along, a piece of the sprite with them: within a tick or two the
    place where the piece went shows the window's own pixels again."""
    d = desktop
    query = behind_window(d, program)
    # What the window looks like at its new place, behind the target.
    d.h("open", title=OTHER, rect=rect_arg(TARGET))
    d.h("move-any", rect=rect_arg(BEHIND_TO), **query)
    moved = wait_for("the windows at rest, moved", 10, lambda: nuppel.at_rest(d, name="moved")).image
    d.h("move-any", rect=rect_arg(BEHIND_FROM), **query)
    d.h("front", title=OTHER)
    bg = wait_for("the windows at rest", 10, lambda: nuppel.at_rest(d, name="background")).image
    nuppel.start(d)
    seen, _ = nuppel.wait_pose(d, 8, SEATED, bg, TARGET)

    d.h("move-any", rect=rect_arg(BEHIND_TO), **query)
    # The sprite's rows above the target, 200 to the right.
    piece = (seen.x + 200, seen.y + 4, SEATED.sheet.w, TARGET[1] - seen.y - 6)
    cleaned = wait_for(
        "no copy of the sprite where the window went", 4, lambda: images.same_in(moved, d.screenshot().image, piece)
    )
    assert cleaned
    d.screenshot("moved")
