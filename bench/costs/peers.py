"""The peers: native X programs of nuppel.exe's kind (a character that lives
on the desktop), run on the same display at their default settings, so that
the tables say where nuppel.exe stands among them.

  oneko      a cat in a small shaped window of its own that runs after the
             mouse pointer and sleeps once it has caught it (the pointer does
             not move here, so it sleeps); a step every 125 ms, its manual's
             default -time, the pointer read at every step.
  xpenguins  penguins that drop in from the top and walk along the tops of
             the windows, climb and float; the default theme's toons and
             frame delay, read from its config file. By default it draws on
             the X root window, which Wine's virtual desktop covers whole, so
             it is given the desktop's own X window (--id): its toons then
             walk on the Wine windows in sight and over the bare desktop, as
             they do on the root window of a desktop without Wine; the
             number of toons and the delay stay its defaults. Wine paints
             that window itself and gives it no X background, so the toons'
             erase (XClearArea) paints nothing and they leave trails: that
             fill is the one part of its work the X server is spared here.

Everything a peer causes counts as for nuppel.exe: the X server's work, and
Wine's when the desktop repaints what a toon uncovered.
"""

import os
import re
import subprocess
from dataclasses import dataclass
from pathlib import Path


ONEKO = Path("/usr/games/oneko")
ONEKO_STEP_MS = 125
XPENGUINS = Path("/usr/bin/xpenguins")
XPENGUINS_THEME = Path("/usr/share/xpenguins/themes/Penguins")
# The name of Wine's virtual desktop window, as the X server knows it.
WINE_DESKTOP_NAME = '"Default - Wine desktop"'


@dataclass(frozen=True)
class Peer:
    """A native X program: its executable, the files it needs (for its size
    on disk), and what it does a second at its defaults, in words."""

    name: str
    exe: Path
    files: tuple

    @property
    def image(self):
        return self.exe.name.lower()

    def arguments(self, display):
        """The command line on DISPLAY; its defaults but for where it draws."""
        if self.name == "xpenguins":
            return [str(self.exe), "--id", wine_desktop_window(display)]
        return [str(self.exe)]

    def says(self):
        """What it does a second at its defaults."""
        if self.name == "xpenguins":
            delay, toons = theme_defaults((XPENGUINS_THEME / "config").read_text())
            return f"{1000 / delay:.1f} frames a second ({delay} ms, its theme's delay), {toons} penguins walking"
        return f"{1000 / ONEKO_STEP_MS:g} steps a second ({ONEKO_STEP_MS} ms, its default), a cat asleep"

    def size_bytes(self):
        return sum(tree_bytes(path) for path in self.files)

    def start(self, display, output):
        """Starts it on DISPLAY, its output going to the open file OUTPUT."""
        env = dict(os.environ, DISPLAY=display)
        return subprocess.Popen(self.arguments(display), env=env, stdout=output, stderr=subprocess.STDOUT)


PEERS = {
    "oneko": Peer("oneko", ONEKO, (ONEKO,)),
    "xpenguins": Peer("xpenguins", XPENGUINS, (XPENGUINS, XPENGUINS_THEME)),
}


def missing():
    """The peers' programs that are not installed."""
    return [str(p.exe) for p in PEERS.values() if not p.exe.is_file()]


def theme_defaults(config):
    """(frame delay in ms, number of toons) of an xpenguins theme's config
    text: its "delay" key and the sum of its toons' "number" keys."""
    delay, toons = None, 0
    for line in config.splitlines():
        words = line.split("#", 1)[0].split()
        for key, value in zip(words[::2], words[1::2]):
            if key.lower() == "delay":
                delay = int(value)
            elif key.lower() == "number":
                toons += int(value)
    if delay is None or not toons:
        raise ValueError("the theme's config names no delay or no toons")
    return delay, toons


def wine_desktop_window(display):
    """The X window id of Wine's virtual desktop on DISPLAY."""
    env = dict(os.environ, DISPLAY=display)
    tree = subprocess.run(["xwininfo", "-root", "-children"], env=env, capture_output=True, text=True, check=True)
    for line in tree.stdout.splitlines():
        if WINE_DESKTOP_NAME in line:
            return re.match(r"\s*(0x[0-9a-f]+)", line).group(1)
    raise RuntimeError(f"no window {WINE_DESKTOP_NAME} on {display}")


def tree_bytes(path):
    path = Path(path)
    if path.is_file():
        return path.stat().st_size
    return sum(p.stat().st_size for p in path.rglob("*") if p.is_file())
