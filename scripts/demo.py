"""Plays a short scene with nuppel.exe on a virtual X server under Wine and
records it for the documentation:

  1. ヌッペル waits above the taskbar; a window titled メモ帳 opens and he
     climbs onto it, sitting on its top edge and swinging his legs;
  2. the window goes up near the top of the screen: no room to sit, so he
     lies on the edge;
  3. the window is maximized: no edge fits, so he goes back to his perch
     above the taskbar;
  4. a click on the perch, and he talks.

Then the OPTION and ABOUT dialogs are opened from the tray menu. Every step
waits (with a deadline) for the screen to show what it should before the
scene is held for the viewer.

Makes demo.gif, a still of each scene (scene-edge.png, scene-lying.png,
scene-perch.png, scene-talk.png), options.png and about.png in
build/demo/media; DEMO_OUT=DIR copies them into DIR once all are made
(scripts/run.sh --docs: into docs/media, the README's pictures). Needs
nuppel.exe and the harness built (scripts/run.sh builds them and then runs
this).
"""

import hashlib
import logging
import os
import shutil
import subprocess
import sys
import time
from pathlib import Path

from nuppel_e2e import logs, nuppel, recording, screen
from nuppel_e2e.desktop import Desktop
from nuppel_e2e.harness import rect_arg
from nuppel_e2e.locations import REPO, Build
from nuppel_e2e.polling import wait_for
from nuppel_e2e.sprites import LYING, PERCH_FRAME, PERCH_SHEET, SEATED

log = logging.getLogger("e2e")

ARTIFACTS = REPO / "build" / "demo"
FRAMES = ARTIFACTS / "frames"
# The pictures are made here, and go to OUT only when all of them are done.
STAGE = ARTIFACTS / "media"
OUT = Path(os.environ.get("DEMO_OUT") or STAGE).resolve()
MEDIA = [
    "demo.gif",
    "scene-edge.png",
    "scene-lying.png",
    "scene-perch.png",
    "scene-talk.png",
    "options.png",
    "about.png",
]

# A smaller stage than the tests' keeps the animation small.
SCREEN = (800, 600)
# The desktop's own colour (R G B) is the backdrop: a soft sky blue. (Wine's
# desktop wallpaper bitmap is no use here: Wine 8 paints it over every window.)
DESKTOP_COLOR = "170 215 240"
# Frames are grabbed this often while the scene plays.
FRAME_SECONDS = 0.25
GIF_LIMIT = 500 * 1024

# The window of the scene: seated on it first, then lying on it when it is up
# near the top of the screen (its top between 51 and 73).
WIN_TITLE = "メモ帳"
WIN_COLOR = "fdfdf8"
SEAT_RECT = (190, 250, 610, 480)
LIE_TOP = 62

# Seconds from seeing a tick to a change of the scene that the next tick, a
# second after the last, should find at once.
BEFORE_NEXT_TICK = 0.7


def hold(seconds):
    """The scene stays as it is for the viewer."""
    time.sleep(seconds)


class Demo:
    def __init__(self, d):
        self.d = d
        self.h = d.h
        self.recorder = recording.Recorder(d, FRAMES, FRAME_SECONDS)

    def wait_dialog(self, title, before, skip=0):
        """Waits for a visible window titled TITLE, for the screen to show it,
        and for its picture to settle (a dialog paints its controls one after
        another) below its top SKIP rows; its description and the last shot."""
        dialog = self.h.record("texts", title=title, visible=True, timeout=5000)
        left, top, right, bottom = dialog.rect
        region = (left, top, right - left, bottom - top)
        wait_for(f"{title} on screen", 5, lambda: nuppel.region_changed(self.d, before, region))
        below = (left, top + skip, right - left, bottom - top - skip)
        return dialog, wait_for(f"{title} to settle", 5, lambda: nuppel.at_rest(self.d, below, looks=3))

    def shoot_dialog(self, title, before, out):
        """A picture of nuppel's own window TITLE, which he climbs onto as onto
        any titled window: the window and him seated on it. His legs hang 50
        rows into it, and swing, so the settling is watched below them; his
        coming repaints the screen, so it is watched again after that."""
        legs = SEATED.sheet.h - SEATED.at
        dialog, _ = self.wait_dialog(title, before, legs)
        left, top, right, bottom = dialog.rect
        above = (left, top - SEATED.at, right - left, SEATED.at)
        wait_for(f"him on {title}", 5, lambda: nuppel.region_changed(self.d, before, above))
        below = (left, top + legs, right - left, bottom - top - legs)
        shot = wait_for(f"{title} to settle", 5, lambda: nuppel.at_rest(self.d, below, looks=3))
        crop = f"{right - left}x{bottom - top + SEATED.at}+{left}+{top - SEATED.at}"
        subprocess.run(["convert", str(shot.path), "-crop", crop, "+repage", str(out)], check=True)

    def sprite_in(self, bg, region, sheet, xs, ys, frames=None, only_above=None):
        """The sprite check of nuppel.sprite_on_screen, once the screen shows
        something new in the region (a cheap look first: a search that finds
        nothing takes seconds)."""
        if not nuppel.region_changed(self.d, bg, region):
            return False
        return nuppel.sprite_on_screen(self.d, sheet, bg, xs, ys, frames, only_above)

    def block_sum(self, region):
        grab = subprocess.run(
            screen.grab_command(self.d.display, "ppm:-", region),
            stdout=subprocess.PIPE,
            stderr=subprocess.DEVNULL,
            check=False,
        )
        return hashlib.md5(grab.stdout).digest()

    def wait_tick(self, region):
        """Returns as soon as the sprite there changes its picture, that is,
        just after one of nuppel's once-a-second ticks. (Only that block is
        compared, by checksum, to notice the change quickly.)"""
        first = self.block_sum(region)
        deadline = time.monotonic() + 4
        while time.monotonic() < deadline:
            if self.block_sum(region) != first:
                log.info("a tick")
                return
        raise AssertionError(f"the sprite at {region} did not change for 4 s")

    def maximize(self, title):
        """As the caption's maximize button does (WM_SYSCOMMAND, SC_MAXIMIZE);
        waits until the window covers the screen's width."""
        self.h("post", "0x0112", "0xF030", 0, title=title)

        def spans_screen():
            left, _, right, _ = self.h.record("find-window", title=title, visible=True).rect
            return left <= 0 and right >= SCREEN[0]

        wait_for(f"{title} maximized", 5, spans_screen)

    def still(self, what, name, seconds, look):
        """Polls LOOK until it finds him, keeps that shot as NAME on the
        stage, and lets the scene run on for 3 s; what was seen and the shot."""
        seen, shot = wait_for(what, seconds, look)
        shutil.copy(shot.path, STAGE / name)
        log.info("%s: %s", what, seen)
        hold(3)
        return seen, shot

    def play(self):
        d, h = self.d, self.h
        left, top, right, bottom = SEAT_RECT
        height = bottom - top
        lie_rect = (left, LIE_TOP, right, LIE_TOP + height)

        # What the screen shows under the sprite in the first two scenes: the
        # window at each place, taken before nuppel is there.
        h("open", title=WIN_TITLE, color=WIN_COLOR, rect=rect_arg(SEAT_RECT))
        bg_seat = d.screenshot("bg-seat").image
        h("move", title=WIN_TITLE, rect=rect_arg(lie_rect))
        bg_lie = d.screenshot("bg-lie").image
        self.maximize(WIN_TITLE)
        bg_max = d.screenshot("bg-max").image
        h("close", title=WIN_TITLE)

        # With no window in front he starts on the perch above the taskbar.
        nuppel.start(d)
        perch = nuppel.default_perch_position(d)
        wait_for(f"the perch at {perch}", 10, lambda: nuppel.perch_at(d, perch))
        self.recorder.start()
        hold(1.5)

        # 1. The window opens and takes the focus; he sits on its top edge.
        h("open", title=WIN_TITLE, color=WIN_COLOR, rect=rect_arg(SEAT_RECT))
        xs, ys = SEATED.places(SEAT_RECT)
        above = (left, top - SEATED.at, right - left, SEATED.at)
        seen, _ = self.still(
            "him on the window", "scene-edge.png", 6, lambda: self.sprite_in(bg_seat, above, SEATED.sheet, xs, ys)
        )

        # 2. The window glides up near the top of the screen; he lies on it.
        # Until his next tick places him afresh, what was drawn over the
        # window moves with it; the glide ends just before that tick, so that
        # this shows only for a moment.
        self.wait_tick((seen.x, seen.y, SEATED.sheet.w, SEATED.sheet.h))
        hold(BEFORE_NEXT_TICK)
        for step in range(1, 6):
            y = top + (LIE_TOP - top) * step // 5
            h("move", title=WIN_TITLE, rect=rect_arg((left, y, right, y + height)))
        log.info("glided")
        xs, ys = LYING.places(lie_rect)
        above = (left, LIE_TOP - LYING.at, right - left, LYING.at)
        seen, _ = self.still(
            "him lying on the window", "scene-lying.png", 6, lambda: self.sprite_in(bg_lie, above, LYING.sheet, xs, ys)
        )

        # 3. Maximized: no edge fits, so back to the perch, which shows him
        # over the screen behind it (its lowest rows lie over the taskbar,
        # where the tray icon has come since the background was taken: left
        # out).
        self.wait_tick((seen.x, seen.y, LYING.sheet.w, LYING.sheet.h))
        hold(BEFORE_NEXT_TICK)
        self.maximize(WIN_TITLE)
        wait_for(f"the perch at {perch}", 6, lambda: nuppel.perch_at(d, perch))
        bar_top = h.record("find-window", class_="Shell_TrayWnd", visible=True).rect[1]
        _, shot = self.still(
            "him on the perch",
            "scene-perch.png",
            4,
            lambda: nuppel.sprite_on_screen(
                d, PERCH_SHEET, bg_max, (perch[0],) * 2, (perch[1],) * 2, (PERCH_FRAME,), bar_top
            ),
        )

        # 4. A click on the perch, and he talks.
        d.xdotool("mousemove", perch[0] + PERCH_SHEET.w // 2, perch[1] + PERCH_SHEET.h // 2, "click", 1)
        talk, talk_shot = self.wait_dialog("ヌッペル", shot.image)
        shutil.copy(talk_shot.path, STAGE / "scene-talk.png")
        log.info("the message box: %s", talk)
        hold(1.5)
        self.recorder.stop()
        log.info("recorded")
        # The animation is put together while the dialogs are taken.
        gif = recording.make_gif(FRAMES, STAGE / "demo.gif", FRAME_SECONDS)
        try:
            nuppel.close_window(d, "ヌッペル")
            # The pointer out of the way of the dialogs, which are centred.
            d.xdotool("mousemove", 700, 500)

            # The tray menu's OPTION and ABOUT dialogs.
            for item, title, name in ((nuppel.OPTION, "OPTION", "options.png"), (nuppel.ABOUT, "何かご用？", "about.png")):
                before = d.screenshot(f"before-{name[:-4]}").image
                nuppel.pick(d, item)
                self.shoot_dialog(title, before, STAGE / name)
                log.info("%s taken", title)
                nuppel.close_window(d, title)
        finally:
            if gif.wait() != 0:
                raise RuntimeError("no animation was made")
        size = (STAGE / "demo.gif").stat().st_size
        log.info("demo.gif: %d KB", size // 1024)
        if size > GIF_LIMIT:
            raise RuntimeError(f"demo.gif is {size // 1024} KB, over {GIF_LIMIT // 1024} KB")


def main():
    build = Build.from_environment()
    if build.missing():
        print(
            "demo: build nuppel.exe and the harness first (cmake --preset mingw && cmake --build --preset mingw)",
            file=sys.stderr,
        )
        return 1
    shutil.rmtree(ARTIFACTS, ignore_errors=True)
    STAGE.mkdir(parents=True)
    logs.start(ARTIFACTS / "log.txt")
    with Desktop("demo", ARTIFACTS, build=build, size=SCREEN, wallpaper=False, desktop_color=DESKTOP_COLOR) as d:
        demo = Demo(d)
        try:
            demo.play()
        finally:
            demo.recorder.stop()
    # The frames (some 200 MB) were only the animation's makings.
    shutil.rmtree(FRAMES)
    OUT.mkdir(parents=True, exist_ok=True)
    print(f"demo: pictures in {OUT}:")
    for name in MEDIA:
        if OUT != STAGE:
            shutil.copy(STAGE / name, OUT / name)
        print(f"  {name:<15} {((OUT / name).stat().st_size + 1023) // 1024:4d} KB")
    return 0


if __name__ == "__main__":
    sys.exit(main())
