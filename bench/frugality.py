"""What nuppel.exe costs, side by side with the least a program of its kind
can cost, under Wine 8 in Xvfb.

    bash scripts/python.sh bench/frugality.py [--rounds 4] [--seconds 8] [--changes 6] [--no-build]

One run prints, for the floor (bench/floor.cpp: a hidden window with a
timer), the minimal edge tick (bench/minimal_tick.cpp: exactly the calls and
copies of one tick on a window's edge), nuppel.exe on a window's edge and
nuppel.exe perched, the processor time of a tick: the program's own and what
it makes wineserver, the X server, Wine's desktop process (explorer.exe) and
the other programs spend. Then the machine-wide cost of one change of target
with 1, 10 and 40 other windows open, and the ratios of the goals:
  1. a change with 40 other windows costs what one with 1 costs (within
     noise: at most × 1.25);
  2. a perched second costs at most twice an edge second;
  3. an edge second costs at most × 1.2 the minimal program's.
Last, the figures of the old frugality table: processor load, peak private
memory, GDI objects and windows, the size of nuppel.exe and its DLLs.

How, and why so:
- The ticking programs are those of the fast-tick build (the mingw-soak
  preset: a main tick of 20 ms, also for the floor and the minimal program).
  wineserver wakes every 16 ms on its own, some 190-240 ms of processor time
  a minute drifting by about 40 ms, which hides what a tick a second costs;
  fifty ticks a second rise far above it.
- Every round measures the idle desktop (the scene, no program of ours)
  before and after the programs' ticks and takes its rate out of the other
  phases of that round; a tick's figure is the rest divided by the ticks of
  the phase (its length over the interval). Every other round runs the
  programs in the opposite order, so that a drift of the machine's load
  falls on both sides of a comparison alike.
- A change is a move of the window in front, every two seconds, under the
  shipped build (one tick a second: a change costs far more than a tick, and
  fifty steady ticks a second around it would only add their noise). Its
  cost is the change phase beyond a steady phase with the same windows, less
  what the move costs with no nuppel.exe running (the harness repainting the
  window and what it uncovered); both parts are printed beside it.
- Rounds come one after the other in one run, every scenario in each, and the
  figures are medians with the smallest and largest value: the machine is
  shared, so only ratios within a round are compared, and the load average
  at the start and the end is printed with them.
- Processor time comes from /proc (schedstat, in ns) of each process of the
  run's desktop, found with psutil; memory is RssAnon + VmSwap (see
  costs/processes.py); GDI objects and windows from e2e/probe, since Wine 8
  answers GetGuiResources and PrivateUsage of another process with 0.
Exit status 0 when every goal is met, 3 when one is missed, 1 on an error.
"""

import argparse
import logging
import os
import signal
import subprocess
import sys
import time

from costs import builds, report
from costs.phases import joined, measure
from costs.scenes import CHANGE_PERIOD_SECONDS, SETTLE_SECONDS, Scene, programs_of
from nuppel_e2e import logs
from nuppel_e2e.desktop import Desktop
from nuppel_e2e.locations import Build, bench_artifacts
from nuppel_e2e.processes import probe

log = logging.getLogger("bench")

OTHER_COUNTS = (1, 10, 40)
# A registry write-out falls into a phase about once in four; twice in a row
# is rare, and a third time the phase is kept as it is.
REGISTRY_RETRIES = 2
MAX_NUPPEL_EXE_BYTES = 512 * 1024
MAX_EXTRA_PRIVATE_KB = 1024
MAX_EXTRA_LOAD_POINTS = 10.0
# The Windows DLLs that every installation has; nuppel.exe may import these.
SYSTEM_DLLS = set(
    "advapi32 comctl32 comdlg32 gdi32 imm32 kernel32 msvcrt ntdll ole32 oleaut32 shell32 shlwapi "
    "user32 uxtheme version winmm".split()
)


class Run:
    """The rounds of one run on one desktop."""

    def __init__(self, scene, seconds, changes):
        self.scene = scene
        self.seconds = seconds
        self.changes = changes
        self.probes = {}

    def phase(self, phases, name, events=(), seconds=None):
        """Measures phase NAME; again when wineserver wrote the registry out
        during it (up to REGISTRY_RETRIES times)."""
        for attempt in range(REGISTRY_RETRIES + 1):
            p = measure(self.scene.procs, name, seconds or self.seconds, events)
            log.info("%s: %.1f s, ms %s", name, p.seconds, {role: round(ns / 1e6, 1) for role, ns in p.ns.items()})
            if p.ended:
                log.info("%s: ended during the phase, their last part uncounted: %s", name, ", ".join(p.ended))
            if not p.registry_saved:
                break
            again = ", again" if attempt < REGISTRY_RETRIES else ""
            log.info("%s: wineserver wrote the registry out meanwhile%s", name, again)
        phases[name] = p

    def settled_phase(self, phases, name, events=(), seconds=None):
        time.sleep(SETTLE_SECONDS)
        self.phase(phases, name, events, seconds)

    def floor(self, phases, probing):
        self.scene.start("floor")
        self.phase(phases, "floor")
        if probing:
            self.probes["floor"] = probe(self.scene.d, self.scene.programs["floor"].image)
        self.scene.stop()

    def minimal(self, phases):
        self.scene.start("minimal")
        self.phase(phases, "minimal")
        self.scene.check_minimal()
        self.scene.stop()

    def nuppel(self, phases, probing, perch_first=False):
        """nuppel.exe on the edge and perched, in one run of it."""
        if perch_first:
            self.scene.open_maximized()
        self.scene.start("nuppel")
        if perch_first:
            self.perch(phases)
            self.edge(phases, probing)
        else:
            self.edge(phases, probing)
            self.scene.open_maximized()
            self.perch(phases)
        self.scene.stop()

    def edge(self, phases, probing):
        self.scene.wait_seated()
        self.settled_phase(phases, "edge")
        self.scene.wait_seated(3)
        if probing:
            self.probes["nuppel"] = probe(self.scene.d, self.scene.programs["nuppel"].image)

    def perch(self, phases):
        """Perched, the maximized window in front; it is closed after."""
        self.scene.wait_perched()
        self.settled_phase(phases, "perch")
        self.scene.wait_perched(3)
        self.scene.close_maximized()

    def round(self, index, probing):
        """Every scene once; {phase name: Phase}."""
        scene, phases = self.scene, {}
        self.phase(phases, "idle before")
        if index % 2 == 0:
            self.floor(phases, probing)
            self.minimal(phases)
            self.nuppel(phases, probing)
        else:
            self.nuppel(phases, probing, perch_first=True)
            self.minimal(phases)
            self.floor(phases, probing)
        self.phase(phases, "idle after")
        phases["idle"] = joined("idle", phases.pop("idle before"), phases.pop("idle after"))

        # Changes of target: the moves alone first, with no nuppel.exe
        # running, then under the shipped build, from the most windows down.
        seconds = self.changes * CHANGE_PERIOD_SECONDS
        for others in OTHER_COUNTS:
            scene.set_others(others)
            self.settled_phase(phases, f"moves {others}", scene.change_events(self.changes), seconds)
        scene.start("shipped nuppel")
        scene.wait_seated()
        for others in sorted(OTHER_COUNTS, reverse=True):
            scene.set_others(others)
            self.settled_phase(phases, f"steady {others}", (), seconds)
            self.phase(phases, f"changes {others}", scene.change_events(self.changes), seconds)
        scene.stop()
        scene.set_others(0)
        return phases


def verdict(ok):
    return "met" if ok else "MISSED"


def footprint_table(results, probes, nuppel_exe):
    """The old frugality table: processor load at one tick a second, peak
    private memory, GDI objects and windows, nuppel.exe's size and DLLs;
    (lines, {goal: met})."""

    def peak(*names):
        return max(r[name].peak_private_kb or 0 for r in results.rounds for name in names)

    def load(name):
        # A tick's milliseconds at one tick a second, as a share of a core.
        return report.spread([f[report.PROGRAM] for f in results.ticks(name)])[1] / 10

    load_n, load_f = load("edge"), load("floor")
    peak_n, peak_f = peak("edge", "perch"), peak("floor")
    size = nuppel_exe.stat().st_size
    dlls = builds.imports_of(nuppel_exe)
    foreign = [dll for dll in dlls if dll.lower().rsplit(".", 1)[0] not in SYSTEM_DLLS]
    met = {
        "load": load_n - load_f <= MAX_EXTRA_LOAD_POINTS,
        "memory": peak_n - peak_f <= MAX_EXTRA_PRIVATE_KB,
        "size": size <= MAX_NUPPEL_EXE_BYTES,
        "dlls": not foreign,
    }
    np, fp = probes.get("nuppel", {}), probes.get("floor", {})
    lines = [
        "| at one tick a second | nuppel.exe | floor | nuppel vs floor | goal |",
        "|---|---|---|---|---|",
        f"| processor load, % of a core | {load_n:.3f} % | {load_f:.3f} % | {load_n - load_f:+.3f} points "
        f"| ≤ +{MAX_EXTRA_LOAD_POINTS:g} points: {verdict(met['load'])} |",
        f"| peak private memory | {peak_n / 1024:.2f} MB | {peak_f / 1024:.2f} MB | {(peak_n - peak_f) / 1024:+.2f} MB "
        f"| ≤ +{MAX_EXTRA_PRIVATE_KB // 1024} MB: {verdict(met['memory'])} |",
        f"| GDI objects, windows | {np.get('gdi_table_objects', '?')}, {np.get('user_windows', '?')} "
        f"| {fp.get('gdi_table_objects', '?')}, {fp.get('user_windows', '?')} | | |",
        f"| nuppel.exe size | {size // 1024} KB | | | ≤ {MAX_NUPPEL_EXE_BYTES // 1024} KB: {verdict(met['size'])} |",
        f"| DLL imports | {', '.join(dlls)} | | | system only: {verdict(met['dlls'])}"
        f"{' (' + ', '.join(foreign) + ')' if foreign else ''} |",
    ]
    return lines, met


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--rounds", type=int, default=4)
    parser.add_argument("--seconds", type=float, default=8.0, help="length of each phase of ticks")
    parser.add_argument("--changes", type=int, default=6, help="changes of target in a change phase (even)")
    builds.add_build_option(parser)
    args = parser.parse_args(argv)
    artifacts = bench_artifacts("frugality")
    logs.start(artifacts / "log.txt")
    log.info("artifacts in %s", artifacts)
    fast, shipped = builds.prepared(args)
    interval = builds.tick_interval_ms(fast)

    load_start = os.getloadavg()
    rounds = []
    with Desktop("frugality", artifacts, build=Build.at(fast)) as d:
        scene = Scene(d, programs_of(fast, shipped), d.xvfb_pid)
        run = Run(scene, args.seconds, args.changes)
        for i in range(args.rounds):
            log.info("round %d of %d", i + 1, args.rounds)
            rounds.append(run.round(i, probing=i == 0))
        size = d.size
    load_end = os.getloadavg()

    results = report.Rounds(rounds, interval, args.changes, OTHER_COUNTS)
    wine = subprocess.run(["/usr/lib/wine/wine64", "--version"], capture_output=True, text=True).stdout.strip()
    footprint, footprint_met = footprint_table(results, run.probes, shipped / "platform/win32/nuppel.exe")
    print()
    print(
        f"== frugality: {wine}, Xvfb {size[0]}x{size[1]}; {args.rounds} rounds; ticks: {args.seconds:g} s phases "
        f"at a {interval} ms tick; changes: {args.changes} a phase, one every {CHANGE_PERIOD_SECONDS:g} s, at a "
        f"{builds.tick_interval_ms(shipped)} ms tick"
    )
    loads = load_start + load_end
    print("load average (1, 5, 15 min) at the start %.2f %.2f %.2f, at the end %.2f %.2f %.2f" % loads)
    print("figures: median (smallest–largest) of the rounds")
    for table in (report.tick_table(results), report.change_table(results), report.goal_table(results), footprint):
        print()
        print("\n".join(table))
    return 0 if all(results.goals_met().values()) and all(footprint_met.values()) else 3


if __name__ == "__main__":
    # Ended from outside, the desktop is still torn down on the way out.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(143))
    try:
        sys.exit(main())
    except (RuntimeError, AssertionError, FileNotFoundError) as error:
        log.error("frugality: %s", error)
        sys.exit(1)
