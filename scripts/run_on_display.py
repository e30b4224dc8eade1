"""Runs nuppel.exe on the X display in $DISPLAY, where it can be tried out:
in a Wine virtual desktop of nearly the display's size, with Wine's notepad
(showing what to try) and WineMine open beside it, so that ヌッペル climbs
onto them at once.

It runs until ヌプ丸 is ended from its tray menu (END), or this command with
Ctrl-C (or a SIGTERM or SIGHUP); either way everything it started ends with
it: the programs, Wine's processes and its server, and the prefix copy it ran
in (a copy of the end-to-end stage's template, so every run starts afresh).
Its logs go to a folder of its own under build/run/ (two runs at once do
not share one).
"""

import logging
import os
import re
import signal
import subprocess
import sys
import tempfile
import time
from pathlib import Path

from nuppel_e2e import logs, nuppel, processes
from nuppel_e2e.desktop import Desktop
from nuppel_e2e.harness import rect_arg
from nuppel_e2e.locations import REPO
from nuppel_e2e.polling import wait_for

RUNS = REPO / "build" / "run"
TRY = [
    "Click a window: ヌッペル climbs onto the one in front within a second.",
    "Maximize one: no edge fits, so he sits above the taskbar; drag him from there, click him and he talks.",
    "His tray icon, at the right end of Wine's taskbar, opens his menu: send him away, call him back,"
    " OPTION, ABOUT, END.",
]
# Under a window manager the desktop is a framed window among the display's
# panels: it takes this share of the work area's width and height.
FRAMED_SHARE = 0.9


def x_query(display, *command):
    done = subprocess.run([*command, "-display", display], capture_output=True, text=True, check=False)
    return done.stdout if done.returncode == 0 else ""


def desktop_size(display):
    """The display's size where no window manager runs (the desktop window
    then lies unframed at its top left), or a share of the work area the
    window manager reports."""
    area = re.search(r"_NET_WORKAREA\(CARDINAL\) = \d+, \d+, (\d+), (\d+)", x_query(display, "xprop", "-root"))
    if area:
        return tuple(int(int(v) * FRAMED_SHARE) for v in area.groups())
    screen = re.search(r"dimensions:\s+(\d+)x(\d+) pixels", x_query(display, "xdpyinfo"))
    if not screen:
        raise RuntimeError(f"xdpyinfo tells no size of the display {display}")
    return tuple(int(v) for v in screen.groups())


def layout(size):
    """Where the two programs go on a desktop of SIZE: notepad left of the
    middle and WineMine right of it, each with room above it to sit on
    (WineMine keeps the size of its board)."""
    w, h = size
    pad = (w // 12, h * 3 // 10, w // 12 + w * 45 // 100, h * 3 // 10 + h * 45 // 100)
    mine_corner = (w * 62 // 100, h // 4)
    return pad, mine_corner


def open_programs(d, size):
    """WineMine, then notepad with what to try (it comes in front), each at
    its place; waits for both windows."""
    tips = d.artifacts / "what-to-try.txt"
    tips.write_bytes(b"\xff\xfe" + "\r\n\r\n".join(TRY).encode("utf-16-le"))
    d.wine(["winemine"], output="winemine.out")
    mine = wait_for("WineMine", 30, lambda: d.h.record("find-window", class_="WineMine", visible=True))
    d.wine(["notepad", "Z:" + str(tips).replace("/", "\\")], output="notepad.out")
    pad = wait_for("notepad", 30, lambda: d.h.record("find-window", class_="Notepad", visible=True))
    pad_rect, (x, y) = layout(size)
    left, top, right, bottom = mine.rect
    d.h("move-any", hwnd=mine["hwnd"], rect=rect_arg((x, y, x + right - left, y + bottom - top)))
    d.h("move-any", hwnd=pad["hwnd"], rect=rect_arg(pad_rect))


def end_on(signum):
    """A signal that ends the run as Ctrl-C does."""
    signal.signal(signum, lambda *_: sys.exit(128 + signum))


def main():
    # Ctrl-C is a KeyboardInterrupt even where the shell that started us
    # ignored it (a job in the background of a script).
    signal.signal(signal.SIGINT, signal.default_int_handler)
    for signum in (signal.SIGTERM, signal.SIGHUP):
        end_on(signum)
    display = os.environ["DISPLAY"]
    size = desktop_size(display)
    RUNS.mkdir(parents=True, exist_ok=True)
    artifacts = Path(tempfile.mkdtemp(prefix=time.strftime("%Y%m%d-%H%M%S-"), dir=RUNS))
    root = logging.getLogger()
    root.addHandler(logs.file_handler(artifacts / "log.txt"))
    root.setLevel(logging.INFO)
    d = Desktop("run", artifacts, size=size, wallpaper=False, display=display)
    code = 0
    try:
        d.start()
        open_programs(d, size)
        program = nuppel.start(d)
        print(f"run: ヌプ丸 runs on {display} in a Wine desktop of {size[0]} x {size[1]}, beside notepad and WineMine.")
        for line in TRY:
            print(f"  - {line}")
        print("run: Ctrl-C here (or END in his menu) ends him, both programs and Wine; nothing it started stays.")
        sys.stdout.flush()
        code = program.wait()
    except KeyboardInterrupt:
        code = 130
    except SystemExit as end:
        code = end.code
    finally:
        # A second Ctrl-C must not cut the ending short.
        for signum in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP):
            signal.signal(signum, signal.SIG_IGN)
        prefix = d.prefix
        d.close()
    left = processes.of_prefix(prefix) if prefix else []
    if left:
        print(f"run: still running in {prefix}: {', '.join(str(p.pid) for p in left)}", file=sys.stderr)
        return 1
    print(f"run: ended; nothing it started runs any more (its logs: {artifacts}).")
    return code


if __name__ == "__main__":
    sys.exit(main())
