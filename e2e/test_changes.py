"""A change of target, timed: from the moment the user turns to another window
(or calls the character back, or restores a maximized window) until the
screen shows the character where it now belongs. The tick that sees a change
comes within a second; the character must show no later than that tick
would have put it there, not a second after it. The harness reads the
screen every few milliseconds (`watch`), so the times are the program's and
Wine's, not the screenshots'."""

import logging

from nuppel_e2e import images, nuppel
from nuppel_e2e.harness import rect_arg
from nuppel_e2e.polling import wait_for
from nuppel_e2e.sprites import PERCH_SHEET, SEATED

log = logging.getLogger("e2e")

# Two windows with a free top edge, each clear of the other's sprite.
LEFT = (50, 150, 450, 400)
RIGHT = (550, 450, 950, 700)
CHANGES = 6
WM_SYSCOMMAND, SC_MAXIMIZE, SC_RESTORE = 0x112, 0xF030, 0xF120
# The tick that sees a change comes within a second of it, and the
# character a moment after that tick: within 1.5 s on a loaded machine. When
# it came a tick after the one that saw the change, it took a second more
# (1.09 to 1.97 s, 1.5 s in the middle, after a change; 1.1 to 1.4 s after
# a restore; 2.1 s after a call back). A change here comes shortly after a
# draw, so the tick that sees it is most of a second away: a second later
# would be well past the bound.
WORST_MS = 1500


def band_above(rect):
    """Where the seated sprite's upper rows show: the wallpaper above the
    window's top edge, along the window."""
    left, top, right, _ = rect
    return (left, top - (SEATED.at - 4), right, top - 2)


def shows_in(d, region, timeout_ms=3000, **watch):
    """Milliseconds until the region of the screen changes (see the
    harness's watch)."""
    return d.h.record("watch", rect=rect_arg(region), timeout=timeout_ms, **watch).int("ms")


def test_the_character_is_on_the_window_in_front_within_the_tick(desktop):
    """The user turns from one window to the other, again and again: each
    time the character shows on the window in front within the tick that
    sees it."""
    d = desktop
    d.h("open", title="左", rect=rect_arg(LEFT))
    d.h("open", title="右", rect=rect_arg(RIGHT))
    bg = d.screenshot("background")
    nuppel.start(d)
    nuppel.wait_pose(d, 8, SEATED, bg.image, RIGHT)
    took = []
    for change in range(CHANGES):
        title, rect = ("左", LEFT) if change % 2 == 0 else ("右", RIGHT)
        # The band above the window shows the wallpaper until the sprite
        # comes; the front command returns once the window is in front.
        d.h("front", title=title)
        took.append(shows_in(d, band_above(rect)))
        # The seated figure, over the wallpaper above the window (the
        # window's caption below has turned active since the first shot).
        nuppel.wait_sprite(d, 3, SEATED.sheet, bg.image, *SEATED.places(rect), SEATED.frames, only_above=rect[1])
    log.info("ms from the change to the character on the window: %s", took)
    assert max(took) <= WORST_MS, f"a change took {max(took)} ms: {took}"


def test_called_back_it_shows_within_the_first_tick(desktop):
    """Sent away while the user turns to another window, then called back:
    the first tick after the call back sees the new window, and the
    character shows on it right after that tick, not a tick later."""
    d = desktop
    d.h("open", title="左", rect=rect_arg(LEFT))
    bg = d.screenshot("background")
    nuppel.start(d)
    nuppel.wait_pose(d, 8, SEATED, bg.image, LEFT)
    nuppel.open_tray_menu(d)
    d.h("menu-pick", nuppel.SEND_AWAY)
    wait_for("the sprite wiped", 5, lambda: images.same_in(bg.image, d.screenshot().image, band_above(LEFT)))
    d.h("open", title="右", rect=rect_arg(RIGHT))
    # The menu opens at the pointer: away from the window, so that its
    # closing repaints nothing there.
    d.xdotool("mousemove", 1000, 10)
    nuppel.open_tray_menu(d)
    d.h("menu-pick", nuppel.SEND_AWAY)  # the same item calls it back now
    took = shows_in(d, band_above(RIGHT))
    log.info("ms from the call back to the character on the window: %d", took)
    # The first tick comes a second after the call back.
    assert 900 <= took <= WORST_MS, f"it took {took} ms"


def test_a_restored_window_leaves_the_perch_at_once(desktop):
    """Perched over a maximized window, which the user restores: the perch
    stops showing the maximized window's colour within the tick that sees
    the change (it showed it for 1.1 to 1.4 s when the perch was drawn a
    tick later). Restored, the window has a free top edge, and the perch is
    put away."""
    d = desktop
    colour = "30a050"
    d.h("open", title="最大化", rect=rect_arg(LEFT), maximized=True, color=colour)
    nuppel.start(d)
    want = nuppel.default_perch_position(d)
    perch = (want[0], want[1], want[0] + PERCH_SHEET.w, want[1] + PERCH_SHEET.h)
    took = []
    for _ in range(3):
        wait_for("the perch over the maximized window", 8, lambda: nuppel.perch_at(d, want))
        d.h("post", WM_SYSCOMMAND, SC_RESTORE, 0, title="最大化")
        took.append(shows_in(d, perch, lacks=colour))
        d.h("post", WM_SYSCOMMAND, SC_MAXIMIZE, 0, title="最大化")
    log.info("ms from the restore to a perch without the maximized window's colour: %s", took)
    assert max(took) <= WORST_MS, f"a restore took {max(took)} ms: {took}"
