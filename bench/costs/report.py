"""The benchmark's figures from its rounds, and its tables, in Markdown so that
the README can show them as printed.

Every figure is given as the median of the rounds with their smallest and
largest value beside it; a ratio is taken within each round (both sides
measured minutes apart on the same loaded machine) before the rounds are
summed up.
"""

import statistics

from .phases import excess, per_unit
from .processes import DESKTOP, HARNESS, OTHER_WINE, PROGRAM, WINESERVER, X_SERVER

TICK_SCENARIOS = (
    ("floor", "the floor (a hidden window with a timer)"),
    ("minimal", "the minimal edge tick"),
    ("edge", "nuppel.exe on a window's edge"),
    ("perch", "nuppel.exe perched (a maximized window in front)"),
)

COLUMNS = (
    (PROGRAM, "own"),
    (WINESERVER, "wineserver"),
    (X_SERVER, "X server"),
    (DESKTOP, "desktop"),
    (HARNESS, "harness"),
    (OTHER_WINE, "other Wine"),
    ("total", "total"),
)

# (name, what, budget of the ratio)
GOALS = (
    ("changes", "a change with 40 other windows open against one with 1", 1.25),
    ("perch", "a perched second against an edge second", 2.0),
    ("edge", "an edge second against the minimal program's", 1.2),
)


def spread(values):
    ordered = sorted(values)
    return ordered[0], statistics.median(ordered), ordered[-1]


def cell(values, digits=3):
    low, mid, high = spread(values)
    return f"{mid:.{digits}f} ({low:.{digits}f}–{high:.{digits}f})"


def ratio_cell(values):
    low, mid, high = spread(values)
    return f"× {mid:.2f} ({low:.2f}–{high:.2f})"


class Rounds:
    """The phases of every round ({name: Phase} each) and what they mean:
    INTERVAL_MS is the programs' tick, CHANGES the moves of a change phase."""

    def __init__(self, rounds, interval_ms, changes, other_counts):
        self.rounds = rounds
        self.interval_ms = interval_ms
        self.changes = changes
        self.other_counts = other_counts

    def per_tick(self, r, name):
        """Milliseconds per tick of program NAME in round R, the idle
        desktop's rate taken out."""
        phase = r[name]
        return per_unit(excess(phase, r["idle"]), phase.seconds * 1000 / self.interval_ms)

    def per_change(self, r, others):
        """One change with OTHERS other windows open, machine-wide: the
        change phase beyond the steady one with the same windows, less what
        the move of the window costs by itself (measured without nuppel.exe,
        beyond the idle desktop). Also the two parts' totals."""
        gross = per_unit(excess(r[f"changes {others}"], r[f"steady {others}"]), self.changes)
        move = per_unit(excess(r[f"moves {others}"], r["idle"]), self.changes)
        net = {key: gross[key] - move[key] for key in gross}
        return net, gross["total"], move["total"]

    def ticks(self, name):
        return [self.per_tick(r, name) for r in self.rounds]

    def ratios(self, goal):
        if goal == "changes":
            most, fewest = max(self.other_counts), min(self.other_counts)
            return [self.per_change(r, most)[0]["total"] / self.per_change(r, fewest)[0]["total"] for r in self.rounds]
        over = "edge" if goal == "perch" else "minimal"
        return [self.per_tick(r, goal)["total"] / self.per_tick(r, over)["total"] for r in self.rounds]

    def own_ratio_edge(self):
        return [self.per_tick(r, "edge")[PROGRAM] / self.per_tick(r, "minimal")[PROGRAM] for r in self.rounds]

    def goals_met(self):
        return {name: spread(self.ratios(name))[1] <= budget for name, _, budget in GOALS}


def tick_table(rounds):
    head = "| per tick, ms of processor time | " + " | ".join(title for _, title in COLUMNS) + " |"
    lines = [head, "|---" * (len(COLUMNS) + 1) + "|"]
    for name, title in TICK_SCENARIOS:
        figures = rounds.ticks(name)
        lines.append(f"| {title} | " + " | ".join(cell([f[key] for f in figures]) for key, _ in COLUMNS) + " |")
    return lines


def change_table(rounds):
    head = (
        "| one change of target, ms machine-wide | "
        + " | ".join("nuppel.exe" if key == PROGRAM else title for key, title in COLUMNS)
        + " | change with the move | the move alone |"
    )
    lines = [head, "|---" * (len(COLUMNS) + 3) + "|"]
    for others in rounds.other_counts:
        parts = [rounds.per_change(r, others) for r in rounds.rounds]
        nets = [p[0] for p in parts]
        row = [cell([n[key] for n in nets], 1) for key, _ in COLUMNS]
        row += [cell([p[1] for p in parts], 1), cell([p[2] for p in parts], 1)]
        lines.append(f"| {others} other window{'s' if others > 1 else ''} open | " + " | ".join(row) + " |")
    return lines


def goal_table(rounds):
    met = rounds.goals_met()
    lines = ["| goal, machine-wide cost | ratio | budget | |", "|---|---|---|---|"]
    for name, what, budget in GOALS:
        verdict = "met" if met[name] else "MISSED"
        lines.append(f"| {what} | {ratio_cell(rounds.ratios(name))} | ≤ × {budget:g} | {verdict} |")
    own = ratio_cell(rounds.own_ratio_edge())
    lines.append(f"| (own processor time only: an edge tick against the minimal one) | {own} | | |")
    return lines
