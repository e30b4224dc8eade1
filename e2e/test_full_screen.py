"""A program in full screen (a game, a film) is left alone: a borderless
window covering the whole screen, taskbar included, comes to the front, and
nothing of nuppel's is on the screen within a tick or two; once it closes,
nuppel comes back where it was. Under Wine the shell always says it accepts
notifications, so the window's geometry is what counts here."""

import pytest

from nuppel_e2e import nuppel
from nuppel_e2e.harness import rect_arg
from nuppel_e2e.polling import Miss, holds_for, wait_for
from nuppel_e2e.sprites import SEATED

MAXIMIZED = "最大化"
NOTEPAD = "メモ帳"
WINDOW = (200, 300, 600, 600)
FILM = "Film"
FILM_COLOUR = (16, 32, 48)
SCREEN = (0, 0, 1024, 768)


def only_the_film(d):
    """The whole screen shows the film's colour and nothing else, and the
    perch window is hidden."""
    shot = d.screenshot()
    colours = shot.image.getcolors(16)
    if colours is None or [c for _, c in colours] != [FILM_COLOUR]:
        shot.keep_as("last-poll")
        return Miss(f"the screen shows {sorted(colours or [], reverse=True)[:4]} (count, colour)")
    perch = nuppel.perch_window(d)
    if perch.int("visible") != 0:
        shot.keep_as("last-poll")
        return Miss(f"the perch window is visible: {perch}")
    return True


def perched(d):
    """The maximized window in front, its taskbar visible: the character on
    the perch at its default place."""
    d.h("open", title=MAXIMIZED, maximized=True)
    nuppel.start(d)
    want = nuppel.default_perch_position(d)
    wait_for("the perch", 6, lambda: nuppel.perch_at(d, want))
    return lambda: wait_for("the perch back", 4, lambda: nuppel.perch_at(d, want))


def seated(d):
    """A titled window in front: the character on its top edge."""
    d.h("open", title=NOTEPAD, rect=rect_arg(WINDOW))
    bg = d.screenshot("background").image
    nuppel.start(d)
    nuppel.wait_pose(d, 6, SEATED, bg, WINDOW)
    return lambda: nuppel.wait_pose(d, 4, SEATED, bg, WINDOW)


@pytest.mark.parametrize(
    "start, work",
    [
        pytest.param(perched, MAXIMIZED, id="full_screen_program_over_the_perch"),
        pytest.param(seated, NOTEPAD, id="full_screen_program_over_a_seated_sprite"),
    ],
)
def test_full_screen_program(desktop, start, work):
    d = desktop
    back = start(d)
    d.screenshot("before")
    colour = "%02x%02x%02x" % FILM_COLOUR
    d.h("open", title=FILM, popup=True, rect=rect_arg(SCREEN), color=colour)
    wait_for("nothing but the film on the screen", 3, lambda: only_the_film(d))
    d.screenshot("film")
    holds_for("nothing but the film on the screen", 2.5, lambda: only_the_film(d))
    d.h("close", title=FILM)
    d.h("front", title=work)
    back()
    d.screenshot("back")
