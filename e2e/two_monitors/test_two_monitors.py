"""Two monitors side by side, the second right of the primary. Wine draws
nothing the program copies to the second one, so places there are checked
through the perch window's rectangle and the program's own BitBlt calls."""

import re

import pytest

from nuppel_e2e import nuppel
from nuppel_e2e.polling import Miss, wait_for
from nuppel_e2e.sprites import SEATED
from nuppel_e2e.two_monitors import PRIMARY, SECOND, TwoMonitorDesktop

pytestmark = pytest.mark.desktop(kind=TwoMonitorDesktop)

MAXIMIZED = "最大化"
EDITOR = "メモ帳"
# Maximized windows' rectangles: without a window manager, Wine moves a window
# shown maximized to its monitor's corner but leaves its size, so the cases
# give them these rectangles, the monitor and the borders beyond it.
FILLS_PRIMARY = "-4,-4,1028,772"
FILLS_SECOND = "1020,-4,2052,772"
# Where the perch waits while the character is on a window's edge: beyond the
# bottom-right corner of the virtual screen, clear of both monitors.
PARKED = (SECOND[2], SECOND[3])


def perch_at(d, place, seconds=6):
    return wait_for(f"the perch at {place}", seconds, lambda: nuppel.perch_at(d, place))


def perch_parked(d):
    w = nuppel.perch_window(d)
    if w.int("visible") != 0:
        return Miss(f"the perch is shown at {w['rect']}")
    return True if w.rect[:2] == PARKED else Miss(f"hidden at {w['rect']}")


def stored_is(d, place):
    got = (nuppel.reg_get(d, "mleft5"), nuppel.reg_get(d, "mtop5"))
    return True if got == tuple(map(str, place)) else Miss(f"stored {got}")


def test_a_window_maximized_on_the_second_monitor_gets_the_perch(desktop):
    d = desktop
    d.h("open", title=MAXIMIZED, rect=FILLS_SECOND)
    nuppel.start(d)
    perch_at(d, nuppel.default_perch_position(d))


def test_a_place_stored_on_the_second_monitor_stands(desktop):
    d = desktop
    nuppel.reg_set(d, "mleft5", "1500")
    nuppel.reg_set(d, "mtop5", "300")
    d.h("open", title=MAXIMIZED, rect=FILLS_PRIMARY)
    nuppel.start(d)
    perch_at(d, (1500, 300))


def test_a_perch_moved_to_the_second_monitor_comes_back_there(desktop):
    """The user puts the perch on the second monitor (moved as the move loop
    moves it; real drags without a virtual desktop are erratic), a window
    comes to the front and parks it, and back on the maximized window the
    perch comes back where the user left it."""
    d = desktop
    d.h("open", title=MAXIMIZED, rect=FILLS_PRIMARY)
    nuppel.start(d)
    perch_at(d, nuppel.default_perch_position(d))
    d.h("move-any", title="Form1", process=nuppel.IMAGE, rect="1500,300,1608,392")
    wait_for("the store to hold the new place", 4, lambda: stored_is(d, (1500, 300)))
    d.h("open", title=EDITOR, rect="200,300,600,600")
    wait_for("the perch to be parked", 4, lambda: perch_parked(d))
    assert stored_is(d, (1500, 300)), "parking changed the stored place"
    d.h("front", title=MAXIMIZED)
    perch_at(d, (1500, 300))


# A relayed call in Wine's trace: "...:Call gdi32.BitBlt(dst,x,y,w,h,src,sx,sy,rop) ret=...".
BITBLT = re.compile(r"Call gdi32\.BitBlt\(([0-9a-f,]+)\)")


def seated_blits(trace):
    """The (x, y) of every seated-sized block the program copied to or from
    the screen, as its BitBlt calls name them."""
    places = set()
    for match in BITBLT.finditer(trace):
        args = [int(a, 16) for a in match.group(1).split(",")]
        if len(args) != 9 or (args[3], args[4]) != (SEATED.sheet.w, SEATED.sheet.h):
            continue
        for x, y in ((args[1], args[2]), (args[6], args[7])):
            if (x, y) != (0, 0):
                places.add((x, y))
    return places


def test_a_window_on_the_second_monitor_gets_its_edge_poses(desktop):
    """A window on the second monitor: the perch is parked and the program
    draws the seated sprite on the window's top edge there, as its own
    BitBlt calls show."""
    d = desktop
    # Only BitBlt is relayed, so the trace stays small and the program fast.
    d.h("reg-set", key=r"Software\Wine\Debug", value="RelayInclude", data="gdi32.BitBlt")
    window = (1300, 300, 1700, 600)
    d.h("open", title=EDITOR, rect="%d,%d,%d,%d" % window)
    nuppel.start(d, output="nuppel.trace", env={"WINEDEBUG": "+relay"})
    wait_for("the perch to be parked", 6, lambda: perch_parked(d))
    xs, ys = SEATED.places(window)
    trace = d.artifacts / "nuppel.trace"

    def drawn_on_the_edge():
        places = seated_blits(trace.read_text(errors="replace"))
        on_edge = {(x, y) for x, y in places if xs[0] <= x <= xs[1] and y == ys[0]}
        return on_edge or Miss(f"seated blocks at {sorted(places)}")

    on_edge = wait_for("the seated sprite on the window's top edge", 6, drawn_on_the_edge)
    assert len(on_edge) == 1, f"the sprite moved along the edge: {sorted(on_edge)}"


@pytest.mark.parametrize(
    "pointer, monitor",
    [
        pytest.param((300, 300), PRIMARY, id="dialogs_open_on_the_primary_with_the_pointer"),
        pytest.param((1500, 300), SECOND, id="dialogs_open_on_the_second_monitor_with_the_pointer"),
    ],
)
def test_dialogs_open_where_the_pointer_is(desktop, pointer, monitor):
    """Each dialog opens in the middle of the monitor the pointer is on,
    where the tray menu that opens it pops up (to a pixel, as the halves of
    an odd size round)."""
    d = desktop
    d.xdotool("mousemove", *pointer)
    nuppel.start(d)
    for item, title in ((nuppel.OPTION, "OPTION"), (nuppel.ABOUT, "何かご用？")):
        nuppel.pick(d, item)
        rect = d.h.record("wait-window", title=title, visible=True, timeout=5000).rect
        left, top, right, bottom = rect
        inside = monitor[0] <= left and right <= monitor[2] and monitor[1] <= top and bottom <= monitor[3]
        off_centre = (left + right - monitor[0] - monitor[2], top + bottom - monitor[1] - monitor[3])
        assert inside and max(map(abs, off_centre)) <= 1, f"{title} at {rect}, not centred on {monitor}"
        nuppel.close_window(d, title)
