"""A phase: a stretch of seconds in which the desktop does one thing (nothing,
a program ticking, target changes every two seconds), measured as the
processor time each of its processes spent and the times each was run.

A phase is a measurement window, so its length is waited out; what happens
in it (a move of a window at a set moment) is scheduled against the clock.
"""

import time
from dataclasses import dataclass

from nuppel_e2e.processes import private_kb

from .processes import ROLES, spent

MEMORY_SAMPLE_SECONDS = 1.0


@dataclass
class Phase:
    name: str
    seconds: float
    ns: dict  # per role
    runs: dict = None  # per role: times its threads were given a processor
    # The program's largest private memory seen in the phase, sampled every
    # second and at its end (None without a program).
    peak_private_kb: int = None
    ended: tuple = ()
    events: int = 0
    registry_saved: bool = False


def measure(procs, name, seconds, events=()):
    """Measures the desktop of PROCS for SECONDS. EVENTS are (offset, action)
    pairs: each action runs once its offset (seconds from the start) has
    passed. The phase ends SECONDS after it began, however long the actions
    took."""
    program = procs.pids_of(procs.program_image) if procs.program_image else []
    pending = sorted(events, key=lambda e: e[0])
    start = procs.snapshot()
    end_at = start.at + seconds
    peak = None

    def sample():
        nonlocal peak
        try:
            kb = private_kb(program[0])
        except OSError:
            return
        peak = kb if peak is None else max(peak, kb)

    next_sample = start.at
    while True:
        now = time.monotonic()
        if program and now >= next_sample:
            sample()
            next_sample = now + MEMORY_SAMPLE_SECONDS
        while pending and now >= start.at + pending[0][0]:
            pending.pop(0)[1]()
            now = time.monotonic()
        if now >= end_at:
            break
        wake = min([end_at, next_sample] + ([start.at + pending[0][0]] if pending else []))
        time.sleep(max(0.0, wake - time.monotonic()))
    end = procs.snapshot()
    if pending:
        raise RuntimeError(f"{name}: {len(pending)} of the phase's events did not run in its {seconds}s")
    if program:
        sample()
    used = spent(start, end)
    return Phase(name, used.seconds, used.ns, used.runs, peak, tuple(used.ended), len(events), used.registry_saved)


def joined(name, *phases):
    """Phases of the same kind taken as one: their times, runs and lengths
    added; it saw a registry write-out if one of them did."""
    ns = {role: sum(p.ns[role] for p in phases) for role in ROLES}
    runs = {role: sum((p.runs or {}).get(role, 0) for p in phases) for role in ROLES}
    saved = any(p.registry_saved for p in phases)
    return Phase(name, sum(p.seconds for p in phases), ns, runs, registry_saved=saved)


def excess(phase, baseline):
    """Per role, what PHASE spent beyond BASELINE's rate over the same time:
    the idle desktop's own work (wineserver wakes every 16 ms by itself) or
    a steady program's ticks, taken out."""
    scale = phase.seconds / baseline.seconds
    return {role: phase.ns[role] - baseline.ns[role] * scale for role in ROLES}


def per_unit(ns_by_role, units):
    """Milliseconds per unit (a tick, a change), per role and in total."""
    ms = {role: ns_by_role[role] / 1e6 / units for role in ROLES}
    ms["total"] = sum(ms[role] for role in ROLES)
    return ms
