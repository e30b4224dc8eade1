"""Counting wineserver's requests on a traced desktop (a nuppel_e2e Desktop
started with server_trace): the requests of each process in a stretch of
seconds in which actions run at set moments, and what one change of target
adds to them.

A stretch's processes are named from /proc, so a stretch is read while the
programs that made its requests still run.
"""

import time
from collections import Counter

from . import server_trace


def stretch(trace, seconds, events=()):
    """The server_trace.Stretch of the SECONDS that begin now; EVENTS are
    (offset, action) pairs, each action run once its offset has passed."""
    start = trace.stat().st_size
    began = time.monotonic()
    for offset, action in sorted(events, key=lambda e: e[0]):
        time.sleep(max(0.0, began + offset - time.monotonic()))
        action()
    time.sleep(max(0.0, began + seconds - time.monotonic()))
    return server_trace.read(trace, start, trace.stat().st_size)


def beyond(counts, baseline):
    """{image: Counter of requests} of COUNTS less BASELINE's (both such
    dicts), negative counts kept; an image missing on one side counts none
    there."""
    out = {}
    for image in set(counts) | set(baseline):
        c = Counter(counts.get(image, {}))
        c.subtract(baseline.get(image, {}))
        out[image] = c
    return out


def per_unit(counts, units):
    """{image: Counter} of COUNTS divided by UNITS (changes, moves, ticks)."""
    return {image: Counter({kind: n / units for kind, n in c.items()}) for image, c in counts.items()}


def per_change(stretches, others, changes):
    """{image: Counter of requests per change} with OTHERS other windows
    open: the change stretch beyond the steady one with the same windows,
    less what the moves alone made beyond the idle desktop with those
    windows. STRETCHES holds {image: Counter} by the names of
    Scene.change_phases."""
    gross = beyond(stretches[f"changes {others}"], stretches[f"steady {others}"])
    move = beyond(stretches[f"moves {others}"], stretches[f"idle {others}"])
    return per_unit(beyond(gross, move), changes)


def totals(counts):
    """{image: number of requests} of {image: Counter}."""
    return {image: sum(c.values()) for image, c in counts.items()}
