"""nuppel's ticks, counted rather than estimated: nuppel.exe runs with Wine's
relay trace limited to the one call each tick makes exactly once
(GetWindowLongPtrA for the foreground window's dialog procedure), and the
trace is read as it grows. The trace also shows the calls of its window
procedures, and Wine's error messages are left on, so that a run that ends
early says what nuppel was doing last.

    process, ticks = start_counted(d)
    wait_for("ten ticks", 20, lambda: ticks() >= 10)
"""

import re

from . import nuppel

TRACE = "ticks.trace"
# The call each tick makes exactly once, as the relay trace shows it.
TICK_CALL = re.compile(rb":Call user32\.GetWindowLongPtrA\(.*,00000008\) ret=1400")


class TickCounter:
    """Counts the ticks in the relay trace at PATH as it grows: a call
    answers the ticks so far."""

    def __init__(self, path):
        self.path = path
        self.offset = 0
        self.count = 0
        self.partial = b""

    def __call__(self):
        with open(self.path, "rb") as trace:
            trace.seek(self.offset)
            chunk = trace.read()
        self.offset += len(chunk)
        lines = (self.partial + chunk).split(b"\n")
        self.partial = lines.pop()
        self.count += sum(1 for line in lines if TICK_CALL.search(line))
        return self.count

    def last_lines(self, n):
        """The trace's last N lines, as text: what nuppel did last."""
        tail = self.path.read_bytes().splitlines()[-n:]
        return "\n".join(line.decode(errors="replace") for line in tail)


def start_counted(d, exe=None):
    """Starts nuppel.exe (or EXE) as nuppel.start does, its trace among the
    desktop's artifacts; its process and the TickCounter of its trace."""
    # Relay traces only the calls named in the registry, and only of a
    # process started with +relay.
    d.h("reg-set", key=r"Software\Wine\Debug", value="RelayInclude", data="user32.GetWindowLongPtrA")
    process = nuppel.start(d, exe, env={"WINEDEBUG": "+relay"}, stderr=d.output_file(TRACE))
    return process, TickCounter(d.artifacts / TRACE)
