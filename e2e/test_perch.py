"""The perch: the character's own always-on-top window, used when no edge of
the window in front fits (here a maximized window)."""

import logging
import re
import time

import pytest

from nuppel_e2e import images, nuppel
from nuppel_e2e.harness import HarnessError, rect_arg
from nuppel_e2e.polling import Miss, holds_for, wait_for
from nuppel_e2e.sprites import PERCH_FRAME, PERCH_SHEET, SEATED

log = logging.getLogger("e2e")

MAXIMIZED = "最大化"
TALK_TITLE = "ヌッペル"
# What a click on the perch may make it say (date, time and resources vary).
TALKS = [
    "ぼくヌッペル！面白そうだから君のデスクトップで遊んであげるよ\\nOPTIONで使いやすいように設定しておくといいよ",
    "なーに？ぼくと話したいの？でも仕事の邪魔しちゃ悪いしなぁ",
    "ねーねー、今何してるの？あんまり根を詰めちゃ駄目だよっ",
    "あのねっ、姉妹品の「ボコ丸」ではボッコに会えるよ\\nでも、性格悪いし口も悪いし・・・行った先でメーワクかけてるんじゃないかなぁ",
]
TALK_PATTERNS = [
    r"今日はねー、.*月.*日、\\n時刻は.*時.*分だよ！",
    r"リソースの残りは.*% なんだって！\\nところで、「りそーす」って何だろうね？",
]


def perch_up(d):
    """A maximized window in front, the screen with it, then nuppel; the
    background shot and nuppel's process."""
    d.h("open", title=MAXIMIZED, maximized=True)
    bg = d.screenshot("background")
    return bg, nuppel.start(d)


def wait_perch_at(d, place, seconds=6):
    return wait_for(f"the perch at {place}, its full size", seconds, lambda: nuppel.perch_at(d, place))


def taskbar_top(d):
    return d.h.record("find-window", class_="Shell_TrayWnd", visible=True).rect[1]


def perched_at_the_default(d):
    """The perch up at its default place, showing the figure over the screen
    behind it (its rows over the taskbar left out); the background shot and
    that place."""
    bg, _ = perch_up(d)
    want = nuppel.default_perch_position(d)
    wait_perch_at(d, want)
    wait_figure(d, 4, bg.image, want, only_above=taskbar_top(d))
    return bg, want


def wait_figure(d, seconds, bg, place, only_above=None):
    """The perch at PLACE shows the seated figure over the screen behind it."""
    return nuppel.wait_sprite(d, seconds, PERCH_SHEET, bg, (place[0],) * 2, (place[1],) * 2, (PERCH_FRAME,), only_above)


def test_maximized_window_sends_it_to_the_perch(desktop):
    d = desktop
    bg, _ = perch_up(d)
    want = nuppel.default_perch_position(d)
    perch = wait_perch_at(d, want)
    assert perch.int("topmost") == 1
    # It took no activation: the user's window stays in front.
    assert d.h.record("foreground")["title"] == MAXIMIZED
    # It shows the screen behind it with the seated figure over it. Its
    # lowest rows lie over the taskbar, whose notification area has gained
    # nuppel's icon since the background was taken: those rows are left out.
    wait_figure(d, 4, bg.image, want, only_above=taskbar_top(d))
    d.screenshot("perch")


def said_in(box):
    """The message box's text: its Static children's non-empty texts."""
    texts = [c["text"] for c in box[1:] if c.get("class") == "Static" and c["text"]]
    return "\n".join(texts)


def test_click_on_perch_talks(desktop):
    d = desktop
    perch_up(d)
    want = nuppel.default_perch_position(d)
    wait_perch_at(d, want)
    d.xdotool("mousemove", want[0] + 54, want[1] + 46, "click", 1)
    box = d.h.records("texts", title=TALK_TITLE, visible=True, timeout=5000)
    d.screenshot("talk")
    said = said_in(box)
    known = said in TALKS or any(re.fullmatch(p, said, re.DOTALL) for p in TALK_PATTERNS)
    assert known, f"it says something else: {said!r}"
    assert any(c.get("class") == "Button" and c["text"] == "OK" for c in box[1:]), f"no OK button: {box}"
    nuppel.close_window(d, TALK_TITLE)
    assert nuppel.running(d), "nuppel ended"


def perch_dropped(d, start, dx, dy):
    """The perch at rest at least DX left of and DY above START (the same
    place at two looks half a second apart: on a loaded machine the move
    loop may still be working through the drag's moves when xdotool is
    done); its top-left."""
    left, top, _, _ = nuppel.perch_window(d).rect
    if not (left <= start[0] - dx and top <= start[1] - dy):
        return Miss(f"perch at {left},{top}")
    time.sleep(0.5)
    again = nuppel.perch_window(d).rect[:2]
    return (left, top) if again == (left, top) else Miss(f"perch moving: {left},{top} then {again}")


def stored_position_is(d, place):
    got = f'{nuppel.reg_get(d, "mleft5")},{nuppel.reg_get(d, "mtop5")}'
    return True if got == "%d,%d" % place else Miss(f"stored {got}")


def perch_still_at(d, place):
    """The perch window at PLACE and the store holding it."""
    rect = nuppel.perch_window(d).rect
    return stored_position_is(d, place) if rect[:2] == place else Miss(f"perch at {rect}")


def perch_parked(d):
    """Hidden, and moved off the screen's bottom right corner."""
    w = nuppel.perch_window(d)
    if w.int("visible") != 0:
        return Miss("the perch is visible")
    screen = tuple(int(v) for v in d.h.record("screen")["screen"].split(","))
    return True if w.rect[:2] == screen else Miss(f"hidden at {w['rect']}")


def test_drag_saves_and_restart_restores(desktop):
    """A drag moves the perch, the autosave stores where it was dropped, a
    window in front parks it, and the next start brings it back to the same
    place."""
    d = desktop
    bg, process = perch_up(d)
    want = nuppel.default_perch_position(d)
    wait_perch_at(d, want)
    # A hand's drag: the first move with the button down starts the system's
    # move loop, the pointer then goes on in steps at a hand's pace
    # (xdotool's own pauses between its events; all of it at once would leave
    # the loop only the last position, or none).
    x, y = want[0] + 50, want[1] + 40
    steps = []
    for i in range(1, 21):
        steps += ["mousemove", x - 20 * i, y - 15 * i, "sleep", "0.12"]
    d.xdotool("mousemove", x, y, "sleep", "0.05", "mousedown", 1, "sleep", "0.05", *steps, "sleep", "0.3", "mouseup", 1)
    # Where it was dropped, well up and left; the ticks that come after the
    # drop must leave it there, and the autosave stores that very place.
    moved = wait_for("the perch to rest after the drag", 5, lambda: perch_dropped(d, want, 200, 150))
    log.info("the perch was dropped at %s", moved)
    # Under the pointer where the user let go, not one step short: the move
    # loop starts from the first motion, the program moves it the way from
    # the press there.
    assert moved == (want[0] - 400, want[1] - 300), f"dropped at {moved}, the pointer let go 400, 300 up and left"
    wait_for(f"the store to hold {moved}", 4, lambda: stored_position_is(d, moved))
    holds_for("the perch where it was dropped", 2.5, lambda: perch_still_at(d, moved))
    wait_figure(d, 3, bg.image, moved)
    try:
        talk = d.h.record("find-window", title=TALK_TITLE, visible=True)
    except HarnessError:
        talk = None
    assert talk is None, "a drag showed the talk box"
    d.screenshot("dropped")

    # A normal window in front: to its edge, the perch hidden and parked.
    d.h("open", title="メモ帳", rect="200,300,600,600")
    wait_for("the perch to be parked", 4, lambda: perch_parked(d))
    assert stored_position_is(d, moved), "parking changed the stored position"

    nuppel.close(d)
    nuppel.wait_exit(d, process, 10)
    d.h("front", title=MAXIMIZED)
    nuppel.start(d)
    wait_perch_at(d, moved)
    d.screenshot("restored")


def test_stored_position_is_checked_per_axis(desktop):
    """Stored positions are used when they lie on the screen, each axis on
    its own; one out of range gives way to the default."""
    d = desktop
    nuppel.reg_set(d, "mleft5", "300")
    nuppel.reg_set(d, "mtop5", "-5")
    d.h("open", title=MAXIMIZED, maximized=True)
    nuppel.start(d)
    _, default_top = nuppel.default_perch_position(d)
    wait_perch_at(d, (300, default_top))


def test_new_resolution_moves_the_perch(desktop):
    """A new resolution: the maximized window follows the screen (Windows
    resizes it, Wine leaves that to the program, so the harness does), which
    places the perch afresh, at the smaller screen's default (the place
    stored on the larger one lies off it and gives way)."""
    d = desktop
    perch_up(d)
    want = nuppel.default_perch_position(d)
    wait_perch_at(d, want)
    wait_for(f"the store to hold {want}", 4, lambda: stored_position_is(d, want))
    d.h("display-mode", size="800x600")
    d.h("move", title=MAXIMIZED, rect="-4,-4,804,604")
    want = nuppel.default_perch_position(d)
    wait_perch_at(d, want)
    d.screenshot("new-resolution")


def press_and_drag(d, start, steps, dx, dy):
    """Presses the left button on the perch at START and moves the pointer by
    DX, DY that many times at a hand's pace, the button held."""
    x, y = start
    moves = []
    for i in range(1, steps + 1):
        moves += ["mousemove", x + dx * i, y + dy * i, "sleep", "0.12"]
    d.xdotool("mousemove", x, y, "sleep", "0.05", "mousedown", 1, "sleep", "0.05", *moves)


def perch_resting(d):
    """The perch's top-left, the same at two looks half a second apart."""
    place = nuppel.perch_window(d).rect[:2]
    time.sleep(0.5)
    again = nuppel.perch_window(d).rect[:2]
    return place if again == place else Miss(f"perch moving: {place} then {again}")


def test_window_in_front_during_a_drag_keeps_the_users_place(desktop):
    """A window comes to the front while the user holds the perch: the
    character goes to its edge in the middle of the drag, and the perch is
    parked there. The store keeps the last place the user had the perch at,
    not the parked one, and the character on the edge goes on moving."""
    d = desktop
    _, process = perch_up(d)
    want = nuppel.default_perch_position(d)
    wait_perch_at(d, want)
    grip = (want[0] + 50, want[1] + 40)
    press_and_drag(d, grip, 10, -20, -15)
    held = wait_for("the perch to rest under the pointer", 5, lambda: perch_resting(d))
    assert held[0] <= want[0] - 150 and held[1] <= want[1] - 100, f"the drag did not move the perch: {held}"
    wait_for(f"the store to hold {held}", 4, lambda: stored_position_is(d, held))

    window = (200, 300, 600, 600)
    d.h("open", title="メモ帳", rect=rect_arg(window))
    wait_for("the perch to be parked", 4, lambda: perch_parked(d))
    # The hand goes on and lets go.
    d.xdotool(*[a for i in range(1, 6) for a in ("mousemove", grip[0] - 200 - 20 * i, grip[1] - 150, "sleep", "0.12")])
    d.xdotool("mouseup", 1)
    holds_for(f"the store holding {held}", 2.5, lambda: stored_position_is(d, held))

    # On the window's top edge the figure keeps changing: every tick erases
    # and draws it again at its place, a new frame each time.
    xs, ys = SEATED.places(window)
    region = (xs[0], ys[0], xs[1] - xs[0] + SEATED.sheet.w, SEATED.sheet.h)
    shot = d.screenshot("on-the-edge")
    for look in range(2):
        shot = wait_for(
            f"the figure on the edge to move ({look + 1})",
            3,
            lambda before=shot: nuppel.region_changed(d, before.image, region, f"on-the-edge-{look + 1}"),
        )

    # Back on the maximized window, the perch comes back where the user had it.
    d.h("front", title=MAXIMIZED)
    wait_perch_at(d, held)
    assert nuppel.running(d) and process.poll() is None


def perch_look(d, bg, place, only_above):
    """What the perch's place shows in a new screenshot: "frame 0" or
    "frame 1" of the figure over BG, "bare" for BG alone (the moment of a
    draw when the window is shrunk and the windows below have repainted), or
    a Miss, the shot kept."""
    shot = d.screenshot()
    xs, ys = (place[0],) * 2, (place[1],) * 2
    seen = images.find_sprite(PERCH_SHEET, bg, shot.image, xs, ys, (0, 1), only_above)
    region = (place[0], place[1], PERCH_SHEET.w, min(PERCH_SHEET.h, only_above - place[1]))
    if seen:
        look = f"frame {seen.frame}"
    elif images.same_in(bg, shot.image, region):
        look = "bare"
    else:
        shot.keep_as("off-%d" % time.time_ns())
        return seen
    shot.path.unlink()
    return look


def test_shows_only_its_two_frames_over_what_lies_below(desktop):
    """Watched over two changes of frame (ten draws each), the perch shows
    frame 0 or frame 1 of the seated figure over the unchanging screen
    behind it at every look, never a mix: its background grab never reads
    its own last picture back."""
    d = desktop
    d.h("open", title=MAXIMIZED, rect="-4,-4,1028,752", pattern=True)
    bg = d.screenshot("background")
    nuppel.start(d)
    want = nuppel.default_perch_position(d)
    wait_perch_at(d, want)
    bar_top = taskbar_top(d)
    looks = []

    def two_changes_seen():
        look = perch_look(d, bg.image, want, bar_top)
        if not look:
            raise AssertionError(f"look {len(looks) + 1}, after {looks}: {look!r}")
        looks.append(look)
        frames = [f for f in looks if f != "bare"]
        changes = sum(1 for a, b in zip(frames, frames[1:]) if a != b)
        return changes >= 2 or Miss(f"frames seen so far: {frames}")

    # Ten draws of one second each per frame, from the first one on.
    wait_for("two changes of the perch's frame", 45, two_changes_seen)
    log.info("looks: %s", looks)


WM_SYSCOMMAND, SC_MAXIMIZE = 0x112, 0xF030


def test_comes_back_over_another_programs_window(desktop):
    """Another program's window comes to the front and is maximized (no edge
    fits it, so the character stays perched), then the maximized window
    again. Wine's X server has stacked both over the perch, which it still
    counts as first of the always-on-top windows: within a tick or two the
    perch is on the screen again."""
    d = desktop
    bg, want = perched_at_the_default(d)
    bar_top = taskbar_top(d)

    d.wine(["notepad"], output="notepad.out")
    wait_for("Wine's notepad in front", 20, lambda: d.h.record("foreground")["class"] == "Notepad")
    d.h("post", WM_SYSCOMMAND, SC_MAXIMIZE, 0, class_="Notepad", visible=True)
    wait_for(
        "notepad maximized", 5, lambda: d.h.record("find-window", class_="Notepad", visible=True).rect[:2] == (-4, -4)
    )
    d.h("front", title=MAXIMIZED)
    wait_figure(d, 3, bg.image, want, only_above=bar_top)
    d.screenshot("back-on-top")


@pytest.mark.parametrize("goes", ["window_below_closed", "window_below_moved_away"])
def test_shows_what_lies_below_once_the_window_there_goes(desktop, goes):
    """A window under the perch, not the one in front, goes while the perch
    covers it: within a few draws the perch shows the wallpaper that was
    behind it, not the piece of the window that went. The window in front is
    a strip along the top of the screen, which no pose fits."""
    d = desktop
    strip = "帯"
    d.h("open", title=strip, rect="0,0,1024,200")
    bare = d.screenshot("without-the-window")
    want = nuppel.default_perch_position(d)
    bar_top = taskbar_top(d)
    below = "下のウィンドウ"
    below_rect = (want[0] - 40, want[1] - 40, want[0] + 150, bar_top)
    d.h("open", title=below, rect=rect_arg(below_rect), color="2060c0", noactivate=True)
    wait_for(f"{strip} still in front", 5, lambda: d.h.record("foreground")["title"] == strip)
    covered = d.screenshot("with-the-window")
    nuppel.start(d)
    wait_perch_at(d, want)
    xs, ys, both = (want[0],) * 2, (want[1],) * 2, (0, 1)
    nuppel.wait_sprite(d, 4, PERCH_SHEET, covered.image, xs, ys, both, bar_top)
    if goes == "window_below_closed":
        d.h("close", title=below)
    else:
        d.h("move", title=below, rect="100,300,290,500")
    nuppel.wait_sprite(d, 4, PERCH_SHEET, bare.image, xs, ys, both, bar_top)
    d.screenshot("after")


def test_stays_above_a_window_that_comes_to_the_front_while_it_talks(desktop):
    """The user clicks the perch, which talks, and while its box is open
    another window comes to the front, maximized. Under Wine that window is
    stacked over the perch; the perch is above it again at once, not only
    once the box is closed, and the box and the activation stay as they
    are."""
    d = desktop
    bg, want = perched_at_the_default(d)
    bar_top = taskbar_top(d)
    d.xdotool("mousemove", want[0] + 54, want[1] + 46, "click", 1)
    d.h("wait-window", title=TALK_TITLE, visible=True, timeout=5000)
    # Another maximized window of the same colour: the perch shows over it
    # as over the first.
    d.h("open", title="別の最大化", maximized=True)
    came_to_front = time.monotonic()
    wait_figure(d, 3, bg.image, want, only_above=bar_top)
    took = time.monotonic() - came_to_front
    log.info("the perch was on top again %.2f s after the window came to the front", took)
    assert took < 1.0, f"the perch was covered for {took:.2f} s"
    assert d.h.record("foreground")["title"] == "別の最大化"
    d.h("post", "WM_CLOSE", 0, 0, title=TALK_TITLE, visible=True)
    d.screenshot("on-top")
