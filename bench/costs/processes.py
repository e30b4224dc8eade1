"""The processes that make up one Wine desktop, seen from Linux, and the
processor time each has spent.

A desktop's processes are its X server (known by its pid), its prefix's
wineserver, the Wine programs running in that prefix (found with psutil
by the WINEPREFIX in their environment, so that other desktops on the machine
never mix in) and the native X programs started on its display (known by
their pids). Each gets a role for the tables: the program being measured,
wineserver, the X server, the desktop (Wine's explorer.exe: the virtual
desktop and its taskbar), the harness (which owns the windows the scenarios
open, so it stands for the other programs) or another of Wine's own
processes (services, device drivers, plug and play).

Processor time is read per thread from /proc/PID/task/*/schedstat, in
nanoseconds, user and kernel time together; /proc/PID/stat counts in clock
ticks of 10 ms, too coarse for a phase of a few seconds. The same line counts
the times the thread was given a processor: how often a program wakes up, a
figure that needs no idle taken out. A thread that ends
between two readings takes its time with it, which is why a measured phase
never spans a program's start or end; a thread that begins in between counts
from nothing.
"""

import os
import time
from dataclasses import dataclass, field

import psutil

PROGRAM = "program"
WINESERVER = "wineserver"
X_SERVER = "X server"
DESKTOP = "desktop"
HARNESS = "harness"
OTHER_WINE = "other Wine"

# The order of the tables' columns.
ROLES = (PROGRAM, WINESERVER, X_SERVER, DESKTOP, HARNESS, OTHER_WINE)

DESKTOP_IMAGE = "explorer.exe"
HARNESS_IMAGE = "nuppel_harness.exe"


def image_name(cmdline):
    """The program's file name, lower case: Wine names a process after its
    .exe, as a Unix or a Windows path."""
    if not cmdline:
        return ""
    first = cmdline[0]
    return first.replace("\\", "/").rsplit("/", 1)[-1].lower()


def thread_stats(pid):
    """{thread id: (processor time so far in ns, times run)} of the process's
    threads, or None when it is gone."""
    try:
        tasks = os.listdir(f"/proc/{pid}/task")
    except OSError:
        return None
    ns = {}
    for tid in tasks:
        try:
            with open(f"/proc/{pid}/task/{tid}/schedstat") as f:
                fields = f.read().split()
                ns[int(tid)] = (int(fields[0]), int(fields[2]))
        except (OSError, ValueError, IndexError):
            continue
    return ns


@dataclass
class Snapshot:
    """Processor time per thread at one moment: {pid: (role, image, {tid: (ns, runs)})},
    and when the prefix's registry files were last written."""

    at: float
    processes: dict = field(default_factory=dict)
    registry: tuple = ()


@dataclass
class Spent:
    """What the processes spent between two snapshots, per role."""

    seconds: float
    ns: dict
    # Times the role's threads were given a processor.
    runs: dict
    # Images of processes that ended in between; their last part is lost.
    ended: list
    # wineserver wrote the registry out in between: some 30 ms of its time,
    # which a user's machine pays as well, so the phase keeps them.
    registry_saved: bool


class DesktopProcesses:
    """The processes of the desktop whose prefix is PREFIX and whose X server
    runs as XVFB_PID; the program under measurement is the process whose
    image is PROGRAM_IMAGE (none for an idle phase), a Wine program or one of
    NATIVE ({pid: image}, the X programs started on the display)."""

    def __init__(self, prefix, xvfb_pid):
        self.prefix = str(prefix)
        self.xvfb_pid = xvfb_pid
        self.program_image = None
        self.native = {}

    def role_of(self, image):
        if image == (self.program_image or "").lower():
            return PROGRAM
        if image.startswith("wineserver"):
            return WINESERVER
        if image == DESKTOP_IMAGE:
            return DESKTOP
        if image == HARNESS_IMAGE:
            return HARNESS
        return OTHER_WINE

    def find(self):
        """{pid: (role, image)} of every process of the desktop now."""
        found = {self.xvfb_pid: (X_SERVER, "Xvfb")}
        for pid, image in self.native.items():
            found[pid] = (self.role_of(image), image)
        for p in psutil.process_iter(["cmdline"]):
            try:
                if p.environ().get("WINEPREFIX") != self.prefix:
                    continue
            except (psutil.NoSuchProcess, psutil.AccessDenied, psutil.ZombieProcess):
                continue
            image = image_name(p.info["cmdline"])
            found[p.pid] = (self.role_of(image), image)
        return found

    def pids_of(self, image):
        return [pid for pid, (_, name) in self.find().items() if name == image.lower()]

    def registry_stamp(self):
        """The modification times of the prefix's registry files. wineserver
        writes them out 30 s after a change to the registry, each time."""
        stamps = []
        for name in ("system.reg", "user.reg", "userdef.reg"):
            try:
                stamps.append(os.stat(os.path.join(self.prefix, name)).st_mtime_ns)
            except OSError:
                stamps.append(None)
        return tuple(stamps)

    def snapshot(self):
        snap = Snapshot(time.monotonic(), registry=self.registry_stamp())
        for pid, (role, image) in self.find().items():
            threads = thread_stats(pid)
            if threads is not None:
                snap.processes[pid] = (role, image, threads)
        return snap


def spent(start, end):
    """Per role, the processor time spent and the times run from snapshot
    START to END, thread by thread."""
    ns = {role: 0 for role in ROLES}
    runs = {role: 0 for role in ROLES}
    for pid, (role, _, threads) in end.processes.items():
        before = start.processes.get(pid, (None, None, {}))[2]
        for tid, (later_ns, later_runs) in threads.items():
            earlier_ns, earlier_runs = before.get(tid, (0, 0))
            ns[role] += later_ns - earlier_ns
            runs[role] += later_runs - earlier_runs
    ended = [image for pid, (_, image, _) in start.processes.items() if pid not in end.processes]
    return Spent(end.at - start.at, ns, runs, ended, start.registry != end.registry)
