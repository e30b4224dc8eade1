"""Reading wineserver's request trace: which process made how many requests,
of which kinds, and how many ticks its timer gave it, in a stretch of it.

A wineserver started with -d1 writes every request and its reply to its
standard error, one line each, prefixed with the Windows thread id:

    010c: get_window_text( handle=00010066 )
    010c: get_window_text() = 0 { length=3, text=L"..." }

A stretch is given as byte offsets into the file, taken while the desktop
runs. A thread is told apart by its id; which process it belongs to comes
from its first request (init_first_thread or init_thread names its Unix
thread id) and from /proc, so the threads must still run when the trace is
read. A tick is a WM_TIMER (0x113) that get_message hands to the process,
counted for the window that gets the most of them.
"""

import re
from collections import Counter, defaultdict
from dataclasses import dataclass, field

from .processes import image_name

REQUEST = re.compile(rb"^([0-9a-f]{4}): ([a-z0-9_]+)\( ")
THREAD_START = re.compile(rb"^([0-9a-f]{4}): init_(?:first_)?thread\( .*?unix_tid=(\d+)")
TIMER = re.compile(rb"^([0-9a-f]{4}): get_message\(\) = 0 \{ win=([0-9a-f]+), msg=00000113,")


def unix_process_of(tid):
    """(Unix pid, image) of the process that Unix thread TID belongs to, or
    None when it is gone."""
    try:
        with open(f"/proc/{tid}/status") as f:
            tgid = next(int(line.split()[1]) for line in f if line.startswith("Tgid:"))
        with open(f"/proc/{tgid}/cmdline", "rb") as f:
            cmdline = f.read().decode("utf-8", errors="replace").split("\0")
    except (OSError, StopIteration, ValueError):
        return None
    return tgid, image_name(cmdline)


@dataclass
class Stretch:
    """The requests of a stretch of the trace, per thread."""

    requests: dict = field(default_factory=lambda: defaultdict(Counter))  # thread -> request -> n
    timers: dict = field(default_factory=lambda: defaultdict(Counter))  # thread -> window -> n
    unix_tid: dict = field(default_factory=dict)  # thread -> Unix thread id, from the whole trace
    # thread -> the requests it made after each WM_TIMER it got, up to and
    # including the get_message that brought the next one
    tick_requests: dict = field(default_factory=lambda: defaultdict(list))

    def process_of(self, thread):
        """The image name of the thread's process, or "thread XXXX" when it
        is not known or gone."""
        found = unix_process_of(self.unix_tid[thread]) if thread in self.unix_tid else None
        return found[1] if found else f"thread {thread}"

    def per_process(self):
        """{image: Counter of requests} (processes of one image summed)."""
        out = defaultdict(Counter)
        for thread, counts in self.requests.items():
            out[self.process_of(thread)].update(counts)
        return out

    def ticks_of(self, image):
        """The WM_TIMER messages of the process's busiest timer window."""
        windows = Counter()
        for thread, counts in self.timers.items():
            if self.process_of(thread) == image:
                windows.update(counts)
        return max(windows.values(), default=0)

    def typical_tick(self, image):
        """The requests of the process's tick of median length (those of
        complete ticks only: the first and the last are cut by the stretch)."""
        ticks = [t for thread, ts in self.tick_requests.items() if self.process_of(thread) == image for t in ts[1:-1]]
        return sorted(ticks, key=len)[len(ticks) // 2] if ticks else []


def read(path, start, end):
    """The stretch of the trace at PATH from byte START to byte END; the
    threads' Unix ids come from everything before END."""
    stretch = Stretch()
    with open(path, "rb") as f:
        offset = 0
        for line in f:
            if offset >= end:
                break
            inside = offset >= start
            offset += len(line)
            started = THREAD_START.match(line)
            if started:
                stretch.unix_tid[started.group(1).decode()] = int(started.group(2))
            if not inside:
                continue
            request = REQUEST.match(line)
            if request:
                thread, name = request.group(1).decode(), request.group(2).decode()
                stretch.requests[thread][name] += 1
                if thread in stretch.tick_requests:
                    stretch.tick_requests[thread][-1].append(name)
                continue
            timer = TIMER.match(line)
            if timer:
                thread = timer.group(1).decode()
                stretch.timers[thread][timer.group(2).decode()] += 1
                stretch.tick_requests[thread].append([])
    return stretch
