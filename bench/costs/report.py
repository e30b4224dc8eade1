"""The benchmark's figures from its rounds, and its tables, in Markdown so that
docs/benchmarks.md can show them as printed.

Every figure is given as the median of the rounds with their smallest and
largest value beside it; a ratio is taken within each round (both sides
measured minutes apart on the same loaded machine) before the rounds are
summed up. A load is a second's milliseconds of processor time as a share of
one core (10 ms a second are 1 %).
"""

import statistics

from .phases import excess, per_unit
from .processes import DESKTOP, HARNESS, OTHER_WINE, PROGRAM, WINESERVER, X_SERVER

NUPPEL = "ヌプ丸"

# The phases at the real tick: (name, row title, what the program does a
# second in words; a peer's comes from costs/peers.py).
SECONDS_SCENARIOS = (
    ("edge", f"{NUPPEL} on a window's edge", "1 tick a second (1000 ms)"),
    ("perch", f"{NUPPEL} perched on the taskbar", "1 tick and 2 autosaves a second (1000 and 500 ms)"),
    ("oneko", "oneko", None),
    ("xpenguins", "xpenguins", None),
)

TICK_SCENARIOS = (
    ("fast floor", "the floor (a hidden window with a timer)"),
    ("fast minimal", "the minimal edge tick"),
    ("fast edge", "nuppel.exe on a window's edge"),
    ("fast perch", "nuppel.exe perched (its 500 ms autosave not in the tick)"),
)

COLUMNS = (
    (PROGRAM, "own"),
    (WINESERVER, "wineserver"),
    (X_SERVER, "X server"),
    (DESKTOP, "desktop"),
    (HARNESS, "harness"),
    (OTHER_WINE, "other Wine"),
    ("total", "machine-wide"),
)

# The processes whose requests a change of target is split into.
REQUEST_COLUMNS = (
    ("nuppel.exe", "nuppel.exe"),
    ("explorer.exe", "desktop (explorer.exe)"),
    ("nuppel_harness.exe", "harness"),
)

# (name, what is compared, budget of the ratio)
GOALS = (
    ("changes", "a change with 40 other windows open against one with 1", 1.25),
    ("perch", "a perched second against an edge second (at the real tick)", 2.0),
    ("edge", "an edge tick against the minimal program's (fast-tick build)", 1.2),
)

MAX_LOAD_PERCENT = 10.0
MAX_EXTRA_PRIVATE_KB = 1024
MAX_NUPPEL_EXE_BYTES = 512 * 1024


def spread(values):
    ordered = sorted(values)
    return ordered[0], statistics.median(ordered), ordered[-1]


def median(values):
    return spread(values)[1]


def cell(values, digits=3):
    low, mid, high = spread(values)
    return f"{mid:.{digits}f} ({low:.{digits}f}–{high:.{digits}f})"


def ratio_cell(values):
    low, mid, high = spread(values)
    return f"× {mid:.2f} ({low:.2f}–{high:.2f})"


def load_cell(ms_per_second):
    """A load in % of a core from milliseconds a second."""
    return f"{ms_per_second / 10:.3f} %"


def verdict(met):
    return "met" if met else "MISSED"


class Rounds:
    """The phases of every round ({name: Phase} each) and what they mean:
    FAST_INTERVAL_MS is the fast-tick build's tick, CHANGES the moves of a
    change phase."""

    def __init__(self, rounds, fast_interval_ms, changes, other_counts):
        self.rounds = rounds
        self.fast_interval_ms = fast_interval_ms
        self.changes = changes
        self.other_counts = other_counts

    def per_second(self, r, name):
        """Milliseconds a second of phase NAME in round R, per role, the idle
        desktop's rate taken out."""
        phase = r[name]
        return per_unit(excess(phase, r["idle"]), phase.seconds)

    def per_tick(self, r, name):
        """Milliseconds per tick of fast-tick phase NAME in round R."""
        phase = r[name]
        return per_unit(excess(phase, r["idle"]), phase.seconds * 1000 / self.fast_interval_ms)

    def per_change(self, r, others):
        """One change with OTHERS other windows open, machine-wide: the
        change phase beyond the steady one with the same windows, less what
        the move of the window costs by itself (measured without nuppel.exe,
        beyond the idle desktop with the same windows). Also the two parts'
        totals."""
        gross = per_unit(excess(r[f"changes {others}"], r[f"steady {others}"]), self.changes)
        move = per_unit(excess(r[f"moves {others}"], r[f"idle {others}"]), self.changes)
        net = {key: gross[key] - move[key] for key in gross}
        return net, gross["total"], move["total"]

    def seconds(self, name):
        return [self.per_second(r, name) for r in self.rounds]

    def ticks(self, name):
        return [self.per_tick(r, name) for r in self.rounds]

    def load_ms(self, name, key="total"):
        """The median of the rounds' milliseconds a second of NAME."""
        return median([s[key] for s in self.seconds(name)])

    def wakeups(self, name):
        """The times a second the program of phase NAME was given a
        processor (nothing taken out: the idle desktop has no program)."""
        return [r[name].runs[PROGRAM] / r[name].seconds for r in self.rounds]

    def peak_kb(self, *names):
        """The program's largest private memory in phases NAMES."""
        return max(r[name].peak_private_kb or 0 for r in self.rounds for name in names)

    def ratios(self, goal):
        if goal == "changes":
            most, fewest = max(self.other_counts), min(self.other_counts)
            return [self.per_change(r, most)[0]["total"] / self.per_change(r, fewest)[0]["total"] for r in self.rounds]
        if goal == "perch":
            return [self.per_second(r, "perch")["total"] / self.per_second(r, "edge")["total"] for r in self.rounds]
        return [self.per_tick(r, "fast edge")["total"] / self.per_tick(r, "fast minimal")["total"] for r in self.rounds]

    def own_ratio_edge(self):
        return [self.per_tick(r, "fast edge")[PROGRAM] / self.per_tick(r, "fast minimal")[PROGRAM] for r in self.rounds]

    def goals_met(self):
        return {name: median(self.ratios(name)) <= budget for name, _, budget in GOALS}

    def registry_write_outs(self):
        """{phase name: in how many rounds wineserver wrote the registry out
        during it}, for the phases that saw one."""
        counts = {}
        for r in self.rounds:
            for name, phase in r.items():
                if phase.registry_saved:
                    counts[name] = counts.get(name, 0) + 1
        return counts


def goal_meaning(name, met, rounds):
    """What the goal NAME being met or missed means for a user, in words and
    with the run's figures."""
    if name == "changes":
        most, fewest = max(rounds.other_counts), min(rounds.other_counts)
        many = [rounds.per_change(r, most)[0] for r in rounds.rounds]
        few = median([rounds.per_change(r, fewest)[0]["total"] for r in rounds.rounds])
        total, own = median([m["total"] for m in many]), median([m[PROGRAM] for m in many])
        wine = median([m[DESKTOP] + m[WINESERVER] for m in many])
        if met:
            return f"a switch to another window costs about as much with {most} windows open as with {fewest}"
        return (
            f"each switch to another window costs the machine {total:.0f} ms of processor time with {most} other "
            f"windows open instead of {few:.0f} ms with {fewest}; of those, {own:.1f} ms are {NUPPEL}'s own and "
            f"{wine:.0f} ms Wine's (its desktop process and wineserver); once a switch, not a steady load"
        )
    if name == "perch":
        perch, edge = rounds.load_ms("perch"), rounds.load_ms("edge")
        if met:
            return "sitting on the taskbar costs at most twice what sitting on a window costs"
        return (
            f"while ヌッペル sits on the taskbar (no window in front has a free edge: a maximized one, say) the "
            f"machine spends {perch / 10:.2f} % of a core on him instead of {edge / 10:.2f} % on a window's edge"
        )
    ratio = median(rounds.ratios("edge"))
    if met:
        return "a tick on a window's edge costs no more than the least a tick of this design can cost"
    return (
        f"a tick on a window's edge costs × {ratio:.2f} the least such a tick can cost (bench/minimal_tick.cpp): "
        f"work left in it that could be saved"
    )


def summary_table(rounds, peers, nuppel_exe_bytes):
    """The user's table: processor load machine-wide, memory, size, what the
    program does; PEERS is {name: Peer}."""
    lines = [
        "| at its default settings | processor load (% of one core) | memory | size on disk | what it does |",
        "|---|---|---|---|---|",
    ]
    for name, title, says in SECONDS_SCENARIOS:
        peer = peers.get(name)
        size = peer.size_bytes() if peer else nuppel_exe_bytes
        says = peer.says() if peer else says
        lines.append(
            f"| {title} | {load_cell(rounds.load_ms(name))} | {rounds.peak_kb(name) / 1024:.1f} MB "
            f"| {size / 1024:.0f} KB | {says} |"
        )
    lines += [
        "",
        "Processor load: all the machine does for the program (its own work, Wine's and the X server's), beyond "
        "the idle desktop. Memory: the program's private memory at its peak. Under Wine a Windows program that "
        f"does nothing but a timer (the floor) takes {rounds.peak_kb('fast floor') / 1024:.1f} MB of it: most of "
        f"{NUPPEL}'s is Wine's. The peers' pictures live in the X server, not counted here; {NUPPEL}'s are in its "
        "own memory.",
    ]
    return lines


def seconds_table(rounds):
    """A second at the real tick, per process."""
    head = "| a second at the real tick, ms of processor time | " + " | ".join(t for _, t in COLUMNS)
    lines = [head + " | load, machine-wide | load, own | wakes a second |", "|---" * (len(COLUMNS) + 4) + "|"]
    for name, title, _ in SECONDS_SCENARIOS:
        figures = rounds.seconds(name)
        row = [cell([f[key] for f in figures]) for key, _ in COLUMNS]
        row += [load_cell(rounds.load_ms(name)), load_cell(rounds.load_ms(name, PROGRAM))]
        row += [cell(rounds.wakeups(name), 1)]
        lines.append(f"| {title} | " + " | ".join(row) + " |")
    return lines


def tick_table(rounds):
    head = "| one tick of the fast-tick build, ms of processor time | " + " | ".join(t for _, t in COLUMNS) + " |"
    lines = [head, "|---" * (len(COLUMNS) + 1) + "|"]
    for name, title in TICK_SCENARIOS:
        figures = rounds.ticks(name)
        lines.append(f"| {title} | " + " | ".join(cell([f[key] for f in figures]) for key, _ in COLUMNS) + " |")
    return lines


def others_title(others):
    return f"{others} other window{'s' if others > 1 else ''} open"


def change_table(rounds):
    head = (
        "| one change of target, ms of processor time | "
        + " | ".join("nuppel.exe" if key == PROGRAM else title for key, title in COLUMNS)
        + " | change with the move | the move alone |"
    )
    lines = [head, "|---" * (len(COLUMNS) + 3) + "|"]
    for others in rounds.other_counts:
        parts = [rounds.per_change(r, others) for r in rounds.rounds]
        nets = [p[0] for p in parts]
        row = [cell([n[key] for n in nets], 1) for key, _ in COLUMNS]
        row += [cell([p[1] for p in parts], 1), cell([p[2] for p in parts], 1)]
        lines.append(f"| {others_title(others)} | " + " | ".join(row) + " |")
    return lines


def request_table(per_change_by_others):
    """Wineserver requests per change, by process: {others: {image: n}}."""
    head = "| one change of target, wineserver requests | " + " | ".join(t for _, t in REQUEST_COLUMNS)
    lines = [head + " | other | all |", "|---" * (len(REQUEST_COLUMNS) + 3) + "|"]
    for others, counts in per_change_by_others.items():
        named = [counts.get(image, 0) for image, _ in REQUEST_COLUMNS]
        rest = sum(counts.values()) - sum(named)
        row = [f"{n:.0f}" for n in named] + [f"{rest:.0f}", f"{sum(counts.values()):.0f}"]
        lines.append(f"| {others_title(others)} | " + " | ".join(row) + " |")
    return lines


def goal_table(rounds):
    met = rounds.goals_met()
    lines = ["| goal | ratio | budget | | what it means for a user |", "|---|---|---|---|---|"]
    for name, what, budget in GOALS:
        ratio, means = ratio_cell(rounds.ratios(name)), goal_meaning(name, met[name], rounds)
        lines.append(f"| {what} | {ratio} | ≤ × {budget:g} | {verdict(met[name])} | {means} |")
    own = ratio_cell(rounds.own_ratio_edge())
    lines.append(f"| (own processor time only: an edge tick against the minimal one) | {own} | | | |")
    return lines


def footprint(rounds, probes, nuppel_exe_bytes, dlls, foreign):
    """The figures a user's machine holds: memory against the floor, GDI
    objects and windows, the executable's size and DLLs; (lines, {goal:
    met}). FOREIGN are the DLLs beyond the system's."""
    load = max(rounds.load_ms("edge"), rounds.load_ms("perch")) / 10
    mine, floor = rounds.peak_kb("edge", "perch"), rounds.peak_kb("fast floor")
    met = {
        "load": load <= MAX_LOAD_PERCENT,
        "memory": mine - floor <= MAX_EXTRA_PRIVATE_KB,
        "size": nuppel_exe_bytes <= MAX_NUPPEL_EXE_BYTES,
        "dlls": not foreign,
    }
    means = {
        "load": (
            f"under {MAX_LOAD_PERCENT:g} % of one core at all times"
            if met["load"]
            else "a steady load a user can notice (the fan, the battery)"
        ),
        "memory": (
            "little beyond what Wine or Windows gives any program"
            if met["memory"]
            else "more memory than a program of its kind needs"
        ),
        "size": "one small file to copy" if met["size"] else "larger than a program of its kind needs to be",
        "dlls": (
            "needs nothing beyond the system's own DLLs"
            if met["dlls"]
            else "needs DLLs a plain Windows does not have: it does not start there"
        ),
    }
    np, fp = probes.get("nuppel", {}), probes.get("floor", {})
    lines = [
        "| footprint | nuppel.exe | floor | goal | | what it means for a user |",
        "|---|---|---|---|---|---|",
        f"| processor load, machine-wide, the dearer of edge and perch | {load:.3f} % | | ≤ {MAX_LOAD_PERCENT:g} % "
        f"| {verdict(met['load'])} | {means['load']} |",
        f"| peak private memory | {mine / 1024:.2f} MB | {floor / 1024:.2f} MB "
        f"| ≤ floor + {MAX_EXTRA_PRIVATE_KB // 1024} MB | {verdict(met['memory'])} | {means['memory']} |",
        f"| GDI objects, windows | {np.get('gdi_table_objects', '?')}, {np.get('user_windows', '?')} "
        f"| {fp.get('gdi_table_objects', '?')}, {fp.get('user_windows', '?')} | | | |",
        f"| nuppel.exe size | {nuppel_exe_bytes // 1024} KB | | ≤ {MAX_NUPPEL_EXE_BYTES // 1024} KB "
        f"| {verdict(met['size'])} | {means['size']} |",
        f"| DLL imports | {', '.join(dlls)} | | system only | {verdict(met['dlls'])}"
        f"{' (' + ', '.join(foreign) + ')' if foreign else ''} | {means['dlls']} |",
    ]
    return lines, met
