"""The screen the character lives on: the default perch above the taskbar the
user sees, a screen that shrinks or grows (ChangeDisplaySettingsEx, which
resizes Wine's virtual desktop and sends WM_DISPLAYCHANGE), and a parked
perch that stores nothing whatever the screen did."""

import pytest

from nuppel_e2e import nuppel
from nuppel_e2e.harness import HarnessError
from nuppel_e2e.polling import Miss, holds_for, wait_for

MAXIMIZED = "最大化"
EDITOR = "メモ帳"
# The X server's screen, larger than the desktop, so that the desktop can grow.
GROWN = (1280, 1024)


def perch_at(d, place, seconds=6):
    return wait_for(f"the perch at {place}", seconds, lambda: nuppel.perch_at(d, place))


def nothing_stored(d):
    stored = []
    for name in ("mleft5", "mtop5"):
        try:
            stored.append(f"{name}={nuppel.reg_get(d, name)}")
        except HarnessError:
            pass
    return True if not stored else Miss("stored " + ", ".join(stored))


def perch_hidden(d):
    return nuppel.perch_window(d).int("visible") == 0 or Miss("the perch is shown")


def test_default_perch_leaves_the_tray_icon_free(desktop):
    """The shell answers a one-pixel strip for the taskbar under Wine: the
    perch stands above the taskbar Wine draws, and a real right click on the
    tray icon opens nuppel's menu."""
    d = desktop
    d.h("open", title=MAXIMIZED, maximized=True)
    before = d.screenshot("before")
    nuppel.start(d)
    bar = d.h.record("find-window", class_="Shell_TrayWnd", visible=True).rect
    want = nuppel.default_perch_position(d)
    perch = perch_at(d, want)
    assert perch.rect[3] <= bar[1], f"the perch {perch['rect']} reaches over the taskbar {bar}"
    (icon,) = wait_for("nuppel's tray icon", 5, lambda: nuppel.icons_are(d, before, 1))
    assert nuppel.menu_of_icon(d, icon) == nuppel.main_window(d).int("pid"), "the click did not reach the icon"
    d.screenshot("perch-and-icon")


@pytest.mark.desktop(x_size=GROWN)
def test_a_parked_perch_stores_nothing_when_the_screen_changes(desktop):
    """On a window's edge, the perch parked beyond the screen's corner and
    nothing stored: the screen shrinks, grows back and grows larger still,
    and nothing is stored at any time; the perch then comes to the larger
    screen's default, not to the old parking place."""
    d = desktop
    d.h("open", title=EDITOR, rect="200,300,600,600")
    nuppel.start(d)
    wait_for("the character on the window's edge", 6, lambda: perch_hidden(d))
    holds_for("nothing stored", 2.5, lambda: nothing_stored(d))
    for size in ("800x600", "1024x768", "%dx%d" % GROWN):
        d.h("display-mode", size=size)
        holds_for(f"nothing stored at {size}", 3, lambda: nothing_stored(d))
    d.h("open", title=MAXIMIZED, maximized=True)
    want = nuppel.default_perch_position(d)
    assert want[0] > 1024 - 108, f"the larger screen's default {want}"
    perch_at(d, want)
    d.screenshot("grown")


def test_a_smaller_screen_places_the_perch_afresh(desktop):
    """Perched where the user left it, the screen shrinks under it and
    nothing else changes (Wine leaves the maximized window as it was): the
    next ticks place the perch afresh, at the smaller screen's default, the
    stored place lying on no monitor any more."""
    d = desktop
    nuppel.reg_set(d, "mleft5", "900")
    nuppel.reg_set(d, "mtop5", "560")
    d.h("open", title=MAXIMIZED, maximized=True)
    nuppel.start(d)
    perch_at(d, (900, 560))
    d.h("display-mode", size="800x600")
    perch_at(d, nuppel.default_perch_position(d))
    d.screenshot("smaller")
