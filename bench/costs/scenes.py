"""What the desktop shows while a cost is measured, and the programs measured
on it.

The scene: Wine's bare desktop, a titled window in front (メモ帳, the window
the character sits on), and when asked a maximized window in front of it
(the character goes to the perch) or other titled windows behind it, laid
out over the whole screen so that a repaint of the screen reaches every one.
The bare desktop, painted by Wine's desktop process as Windows' is by
explorer.exe, is where the peers' toons show: a window of the harness as
wallpaper would hide them. A change of target is a move of the window in
front, 40 pixels to the right and back.

The programs: nuppel.exe as shipped; the floor (a hidden window with a
timer), the minimal edge tick and nuppel.exe of the fast-tick build; and the
peers (costs/peers.py). Each is started, given a moment to settle, and ended
by a close request to its window (a peer by SIGTERM).
"""

import logging
import time
from dataclasses import dataclass
from pathlib import Path

from nuppel_e2e import images, nuppel, sprites
from nuppel_e2e.harness import rect_arg
from nuppel_e2e.polling import wait_for

from . import peers
from .processes import DesktopProcesses

log = logging.getLogger("bench")

TARGET_TITLE = "メモ帳"
TARGET_RECT = (200, 300, 600, 600)
MOVED_TARGET_RECT = (240, 300, 640, 600)
MAXIMIZED_TITLE = "最大化"
# A window that covers the screen for a moment, so that everything below it
# paints itself afresh.
WIPE_TITLE = "wipe"

# The other windows: a grid of 8 x 5 places, each window a little larger than
# its place, so that they overlap and every one shows; the first ones open
# are the same whatever their number.
GRID_COLUMNS, GRID_ROWS = 8, 5
OTHER_SIZE = (180, 190)
TASKBAR_HEIGHT = 20

# Start-up's after-effects (first-use caches, the taskbar's update, the
# first draws) are left out of every measurement.
SETTLE_SECONDS = 1.0
# A peer's start is longer: the penguins drop in from the top of the
# screen, the cat runs to the pointer before it sleeps.
PEER_SETTLE_SECONDS = 10.0
# Every Wine program's start rewrites the display devices' keys in the
# registry, and wineserver writes a changed registry out every 30 s: some
# 30 ms of its time, once a start, that would fall into the next phase.
REGISTRY_WRITE_OUT_SECONDS = 35.0

# A change of target every two seconds: the shipped build's tick notices it
# within one, and what follows (the repaint, the windows' paints, the new
# place) is over well before the next.
CHANGE_PERIOD_SECONDS = 2.0
# The move comes just after a period begins, so that the last one's work
# ends within its period.
CHANGE_OFFSET_SECONDS = 0.1


@dataclass(frozen=True)
class Program:
    """A Windows program: its file, and the class of its window (none for
    nuppel.exe, which is found as nuppel.exe)."""

    exe: Path
    window_class: str = None

    @property
    def image(self):
        return self.exe.name.lower()


def programs_of(fast_build, shipped_build):
    fast, shipped = Path(fast_build), Path(shipped_build)
    return {
        "nuppel": Program(shipped / "platform/win32/nuppel.exe"),
        "fast floor": Program(fast / "bench/nuppel_floor.exe", "nuppel_floor"),
        "fast minimal": Program(fast / "bench/nuppel_minimal_tick.exe", "nuppel.minimal_tick"),
        "fast nuppel": Program(fast / "platform/win32/nuppel.exe"),
        **peers.PEERS,
    }


class Scene:
    """The scene on desktop D (a nuppel_e2e Desktop, started without its
    wallpaper), with the programs of PROGRAMS."""

    def __init__(self, d, programs, xvfb_pid):
        self.d = d
        self.programs = programs
        self.procs = DesktopProcesses(d.prefix, xvfb_pid)
        self.others = []
        self.moves = 0
        self.running = None
        self._process = None
        d.h("open", title=TARGET_TITLE, rect=rect_arg(TARGET_RECT))
        # The screen before anything draws on it, for the sprite checks.
        self.background = d.screenshot("background").image

    # ---- the programs ---------------------------------------------------

    def start(self, name):
        """Starts program NAME and waits until it runs and has settled; the
        measured program of the desktop's processes is then this one."""
        program = self.programs[name]
        if not program.exe.is_file():
            raise FileNotFoundError(f"no {program.exe}")
        settle, stamp = SETTLE_SECONDS, self.procs.registry_stamp()
        if isinstance(program, peers.Peer):
            self._process = program.start(self.d.display, self.d.output_file(f"{name}.out"))
            self.procs.native = {self._process.pid: program.image}
            settle = PEER_SETTLE_SECONDS
        elif program.window_class is None:
            self._process = nuppel.start(self.d, program.exe, output=f"{name}.out")
        else:
            self._process = self.d.wine([program.exe], output=f"{name}.out")
            wait_for(f"{name}'s window", 30, lambda: self.d.h("find-window", class_=program.window_class))
        self.running = name
        self.procs.program_image = program.image
        time.sleep(settle)
        if not isinstance(program, peers.Peer):
            self.registry_written(f"{name}'s start", stamp)

    def registry_written(self, after, stamp=None):
        """Waits until wineserver has written the registry out since STAMP
        (a registry_stamp taken before, now by default) AFTER a Wine
        program's start, or REGISTRY_WRITE_OUT_SECONDS have passed: a start
        is paid once, not by the seconds measured after it."""
        stamp = stamp or self.procs.registry_stamp()
        deadline = time.monotonic() + REGISTRY_WRITE_OUT_SECONDS
        while self.procs.registry_stamp() == stamp and time.monotonic() < deadline:
            time.sleep(0.25)
        seen = self.procs.registry_stamp() != stamp
        log.info("the registry write-out after %s: %s", after, "done" if seen else "none seen")

    def stop(self):
        """Ends the running program and wipes what it left on the screen."""
        program = self.programs[self.running]
        if isinstance(program, peers.Peer):
            if self._process.poll() is not None:
                raise RuntimeError(f"{program.name} ended by itself (exit status {self._process.returncode})")
            self._process.terminate()
            # xpenguins lets its toons burst before it ends.
            self._process.wait(30)
            self.procs.native = {}
        else:
            if program.window_class is None:
                nuppel.close(self.d)
            else:
                self.d.h("post", "WM_CLOSE", 0, 0, class_=program.window_class)
            self.d.h("wait-exit", process=program.image, timeout=10000)
            wait_for(f"{program.image}'s loader to end", 10, lambda: self._process.poll() is not None)
        self.running = None
        self.procs.program_image = None
        self.wipe()

    def wipe(self):
        """Every window of the scene and the bare desktop paint themselves
        afresh: a sprite drawn straight onto the screen stays there after its
        program ended."""
        self.d.h("open", title=WIPE_TITLE, maximized=True)
        self.d.h("close", title=WIPE_TITLE)
        self.front_target()

    # ---- what the programs show -----------------------------------------

    def minimal_place(self):
        """Where the minimal program draws: over the middle of the target's
        top edge."""
        left, top, right, _ = TARGET_RECT
        return left + (right - left - sprites.PIC1.w) // 2, top - 74

    def check_minimal(self):
        x, y = self.minimal_place()
        shot = self.d.screenshot("minimal")
        seen = images.find_sprite(sprites.PIC1, self.background, shot.image, (x, x), (y, y))
        if not seen:
            raise AssertionError(f"the minimal program's sprite is not at {x},{y}: {seen!r}")

    def wait_seated(self, seconds=6):
        nuppel.wait_pose(self.d, seconds, sprites.SEATED, self.background, TARGET_RECT)

    def wait_perched(self, seconds=10):
        place = nuppel.default_perch_position(self.d)
        wait_for("the perch at its place", seconds, lambda: nuppel.perch_at(self.d, place))

    # ---- the windows ----------------------------------------------------

    def open_maximized(self):
        self.d.h("open", title=MAXIMIZED_TITLE, maximized=True)

    def close_maximized(self):
        self.d.h("close", title=MAXIMIZED_TITLE)
        self.front_target()

    def front_target(self):
        self.d.h("front", title=TARGET_TITLE)

    def other_rect(self, i):
        width, height = self.d.size
        column, row = i % GRID_COLUMNS, i // GRID_COLUMNS % GRID_ROWS
        x = column * (width - OTHER_SIZE[0]) // (GRID_COLUMNS - 1)
        y = row * (height - TASKBAR_HEIGHT - OTHER_SIZE[1]) // (GRID_ROWS - 1)
        return x, y, x + OTHER_SIZE[0], y + OTHER_SIZE[1]

    def set_others(self, count):
        """COUNT other titled windows open behind the target; with no program
        running, the screen as they show it is the sprite checks' background."""
        while len(self.others) < count:
            title = f"w{len(self.others) + 1:02d}"
            self.d.h("open", title=title, rect=rect_arg(self.other_rect(len(self.others))), noactivate=True)
            self.others.append(title)
        while len(self.others) > count:
            self.d.h("close", title=self.others.pop())
        self.front_target()
        if self.running is None:
            self.background = self.d.screenshot(f"background-{count}").image

    def move_target(self):
        """A change of target: the window in front moves to its other place."""
        self.moves += 1
        rect = MOVED_TARGET_RECT if self.moves % 2 else TARGET_RECT
        self.d.h("move", title=TARGET_TITLE, rect=rect_arg(rect))

    def change_events(self, changes):
        """The (offset, action) pairs of a phase of CHANGES changes; an even
        number leaves the window where it was."""
        if changes % 2:
            raise ValueError("an even number of changes, please")
        return [(i * CHANGE_PERIOD_SECONDS + CHANGE_OFFSET_SECONDS, self.move_target) for i in range(changes)]

    def change_phases(self, take, changes, other_counts):
        """The phases of the changes of target, each measured by TAKE(name,
        seconds, events): for each number of other windows, the desktop idle
        with them and their moves alone, with no nuppel.exe running; then
        under the shipped nuppel.exe, from the most windows down, a steady
        phase and one of CHANGES changes. {name: what TAKE returned}."""
        seconds = changes * CHANGE_PERIOD_SECONDS
        taken = {}

        def settled(name, events=()):
            time.sleep(SETTLE_SECONDS)
            taken[name] = take(name, seconds, events)

        for others in other_counts:
            self.set_others(others)
            settled(f"idle {others}")
            settled(f"moves {others}", self.change_events(changes))
        self.start("nuppel")
        self.wait_seated()
        for others in sorted(other_counts, reverse=True):
            self.set_others(others)
            settled(f"steady {others}")
            taken[f"changes {others}"] = take(f"changes {others}", seconds, self.change_events(changes))
        self.stop()
        self.set_others(0)
        return taken
