"""What nuppel.exe costs a user's machine, at its real tick, beside the peers
of its kind, under Wine 8 in Xvfb.

    bash scripts/python.sh bench/frugality.py [--rounds 3] [--seconds 60] [--fast-seconds 8] [--changes 6]
                                              [--no-build]

A quick look: --rounds 1 --seconds 10 --fast-seconds 4 --changes 2.

One run prints:
- for nuppel.exe as shipped (one tick a second) on a window's edge and
  perched on the taskbar, and for the peers oneko and xpenguins (native X
  programs of the same kind, at their default settings: costs/peers.py), the
  processor load machine-wide and the program's own, memory, size on disk,
  and what each does a second; then a second's milliseconds per process;
- one change of target (the window in front moves) with 1, 10 and 40 other
  windows open: the processor time per process, and wineserver's requests per
  process from a second desktop whose wineserver traces them, so that what
  nuppel.exe does and what Wine does with it are told apart;
- the fast view: one tick of the fast-tick build (20 ms, the mingw-soak
  preset) of the floor (bench/floor.cpp: a hidden window with a timer), the
  minimal edge tick (bench/minimal_tick.cpp: the calls and copies of one tick
  on a window's edge and nothing else) and nuppel.exe; fifty ticks a second
  rise far above wineserver's own wake-ups, so ticks compare closely here,
  but a second of the shipped program is the real-tick figure;
- the goals, met or missed and what that means for a user:
  1. a change with 40 other windows costs what one with 1 costs (within
     noise: at most × 1.25);
  2. a perched second costs at most twice an edge second;
  3. an edge tick costs at most × 1.2 the minimal program's;
  and the footprint: load, memory against the floor, GDI objects and
  windows, the size of nuppel.exe and its DLLs.

How, and why so:
- Everything the program causes counts: what it makes wineserver, the X
  server, Wine's desktop process (explorer.exe) and the harness (which owns
  the other windows) spend, and, perched, the perch's own 500 ms autosave.
  A phase in which wineserver wrote the registry out keeps that write (a
  user's machine pays for it); the run lists such phases. What a Wine
  program's start changes (Wine rewrites the display devices' keys at every
  start) is paid once a start, not by the seconds after it: the write that
  follows the desktop's start, each program's and the probe's is waited out
  (costs/scenes.py).
- Every round measures the idle desktop (the scene, no program of ours)
  before and after the programs and takes its rate out of the other phases
  of that round; a change phase takes out a steady phase with the same
  windows, and the moves alone less an idle phase with those same windows.
  Every other round runs the programs in the opposite order, so that a drift
  of the machine's load falls on both sides of a comparison alike.
- wineserver wakes every 16 ms on its own, some 200 ms of processor time a
  minute drifting by tens of ms: a second of an edge tick is about a
  millisecond, so the real-tick phases are long (a minute by default).
- Rounds come one after the other in one run, every scenario in each, and the
  figures are medians with the smallest and largest value: the machine is
  shared, so only ratios within a round are compared, and the load average
  at the start and the end is printed with them.
- Processor time comes from /proc (schedstat, in ns, and the times run) of
  each process of the run's desktop; memory is RssAnon + VmSwap (see
  nuppel_e2e/processes.py); GDI objects and windows from e2e/probe, since
  Wine 8 answers GetGuiResources and PrivateUsage of another process with 0.
- The header says which commit the builds were made from and the shipped
  nuppel.exe's hash, the machine, and the versions of Wine, Xvfb and the
  peers.
Exit status 0 when every goal is met, 3 when one is missed, 1 on an error.
"""

import argparse
import logging
import os
import signal
import sys
import time

from costs import builds, peers, provenance, report, requests
from costs.phases import joined, measure
from costs.scenes import SETTLE_SECONDS, Scene, programs_of
from nuppel_e2e import logs
from nuppel_e2e.desktop import Desktop
from nuppel_e2e.locations import Build, bench_artifacts
from nuppel_e2e.processes import probe

log = logging.getLogger("bench")

OTHER_COUNTS = (1, 10, 40)
# The Windows DLLs that every installation has; nuppel.exe may import these.
SYSTEM_DLLS = set(
    "advapi32 comctl32 comdlg32 gdi32 imm32 kernel32 msvcrt ntdll ole32 oleaut32 shell32 shlwapi "
    "user32 uxtheme version winmm".split()
)


class Run:
    """The rounds of one run on one desktop."""

    def __init__(self, scene, seconds, fast_seconds, changes):
        self.scene = scene
        self.seconds = seconds
        self.fast_seconds = fast_seconds
        self.changes = changes
        self.probes = {}

    def take(self, name, seconds, events=()):
        """Phase NAME, measured once, as it came."""
        p = measure(self.scene.procs, name, seconds, events)
        log.info("%s: %.1f s, ms %s", name, p.seconds, {role: round(ns / 1e6, 1) for role, ns in p.ns.items()})
        if p.ended:
            log.info("%s: ended during the phase, their last part uncounted: %s", name, ", ".join(p.ended))
        if p.registry_saved:
            log.info("%s: wineserver wrote the registry out meanwhile; it counts", name)
        return p

    def phase(self, phases, name, seconds, events=()):
        phases[name] = self.take(name, seconds, events)

    def settled_phase(self, phases, name, seconds):
        time.sleep(SETTLE_SECONDS)
        self.phase(phases, name, seconds)

    def probe(self, name):
        """e2e/probe's figures of program NAME; the probe is a Wine program
        too, and its start's registry write is waited out."""
        stamp = self.scene.procs.registry_stamp()
        figures = probe(self.scene.d, self.scene.programs[name].image)
        self.scene.registry_written("the probe's start", stamp)
        return figures

    def floor(self, phases, probing):
        self.scene.start("fast floor")
        self.phase(phases, "fast floor", self.fast_seconds)
        if probing:
            self.probes["floor"] = self.probe("fast floor")
        self.scene.stop()

    def minimal(self, phases):
        self.scene.start("fast minimal")
        self.phase(phases, "fast minimal", self.fast_seconds)
        self.scene.check_minimal()
        self.scene.stop()

    def nuppel(self, phases, program, probing, perch_first):
        """nuppel.exe (PROGRAM: "nuppel" or "fast nuppel") on the edge and
        perched, in one run of it; its phases are named edge and perch after
        PROGRAM's prefix."""
        prefix, seconds = ("fast ", self.fast_seconds) if program.startswith("fast") else ("", self.seconds)
        if perch_first:
            self.scene.open_maximized()
        self.scene.start(program)
        if perch_first:
            self.perch(phases, prefix + "perch", seconds)
            self.edge(phases, prefix + "edge", seconds, probing)
        else:
            self.edge(phases, prefix + "edge", seconds, probing)
            self.scene.open_maximized()
            self.perch(phases, prefix + "perch", seconds)
        self.scene.stop()

    def edge(self, phases, name, seconds, probing):
        self.scene.wait_seated()
        self.settled_phase(phases, name, seconds)
        self.scene.wait_seated(3)
        if probing:
            self.probes["nuppel"] = self.probe("nuppel")

    def perch(self, phases, name, seconds):
        """Perched, the maximized window in front; it is closed after."""
        self.scene.wait_perched()
        self.settled_phase(phases, name, seconds)
        self.scene.wait_perched(3)
        self.scene.close_maximized()

    def peer(self, phases, name):
        self.scene.start(name)
        self.phase(phases, name, self.seconds)
        self.scene.d.screenshot(name)
        self.scene.stop()

    def round(self, index, probing):
        """Every scene once; {phase name: Phase}."""
        phases = {}
        forward = index % 2 == 0
        steps = [
            lambda: self.nuppel(phases, "nuppel", probing, perch_first=not forward),
            lambda: self.peer(phases, "oneko"),
            lambda: self.peer(phases, "xpenguins"),
            lambda: self.floor(phases, probing),
            lambda: self.minimal(phases),
            lambda: self.nuppel(phases, "fast nuppel", False, perch_first=not forward),
        ]
        self.phase(phases, "idle before", self.seconds / 2)
        for step in steps if forward else reversed(steps):
            step()
        self.phase(phases, "idle after", self.seconds / 2)
        phases["idle"] = joined("idle", phases.pop("idle before"), phases.pop("idle after"))
        phases.update(self.scene.change_phases(self.take, self.changes, OTHER_COUNTS))
        return phases


def traced_requests(artifacts, fast, shipped, changes):
    """wineserver's requests per change of target, by process, on a desktop
    of their own whose wineserver traces every request: {others: {image: n}}."""
    trace = artifacts / "server.trace"

    def take(name, seconds, events=()):
        return requests.stretch(trace, seconds, events).per_process()

    with Desktop("requests", artifacts, build=Build.at(shipped), wallpaper=False, server_trace=trace.name) as d:
        stretches = Scene(d, programs_of(fast, shipped), d.xvfb_pid).change_phases(take, changes, OTHER_COUNTS)
    return {others: requests.totals(requests.per_change(stretches, others, changes)) for others in OTHER_COUNTS}


def header(args, commit, shipped_exe, size, started, load_start, load_end, interval, fast_interval):
    built = "built by this run" if not args.no_build else "as found, not rebuilt by this run"
    loads = load_start + load_end
    return [
        f"== frugality, {time.strftime('%Y-%m-%d %H:%M UTC', time.gmtime(started))}, "
        f"{(time.time() - started) / 60:.0f} min",
        f"commit {commit}; the builds {built}; shipped nuppel.exe {shipped_exe.stat().st_size} bytes, "
        f"sha256 {provenance.sha256(shipped_exe)[:16]}",
        f"machine: {provenance.machine(os.cpu_count())}",
        f"{provenance.versions(('xvfb', 'oneko', 'xpenguins'))}; screen {size[0]}x{size[1]}, Wine's virtual desktop",
        "load average (1, 5, 15 min) at the start %.2f %.2f %.2f, at the end %.2f %.2f %.2f" % loads,
        f"{args.rounds} rounds; the real tick: {args.seconds:g} s phases at the shipped build's {interval} ms tick; "
        f"the fast view: {args.fast_seconds:g} s phases at a {fast_interval} ms tick; changes: {args.changes} a "
        f"phase, one every 2 s, under the shipped build",
        "figures: median (smallest–largest) of the rounds; machine-wide: every process of the run's desktop (the "
        "program, wineserver, the X server, Wine's desktop process explorer.exe, the harness that owns the other "
        "windows, Wine's services) beyond the idle desktop of the same round",
    ]


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--seconds", type=float, default=60.0, help="length of a phase at the real tick")
    parser.add_argument("--fast-seconds", type=float, default=8.0, help="length of a phase of the fast view")
    parser.add_argument("--changes", type=int, default=6, help="changes of target in a change phase (even)")
    builds.add_build_option(parser)
    args = parser.parse_args(argv)
    if peers.missing():
        raise FileNotFoundError(f"the peers are not installed ({', '.join(peers.missing())}): bash scripts/setup.sh")
    artifacts = bench_artifacts("frugality")
    logs.start(artifacts / "log.txt")
    log.info("artifacts in %s", artifacts)
    started = time.time()
    # The checkout as the builds are made from it.
    commit = f"{provenance.commit()}; nuppel.exe's sources as of {provenance.sources_commit()}"
    fast, shipped = builds.prepared(args)
    programs = programs_of(fast, shipped)

    load_start = os.getloadavg()
    rounds = []
    with Desktop("frugality", artifacts, build=Build.at(shipped), wallpaper=False) as d:
        run = Run(Scene(d, programs, d.xvfb_pid), args.seconds, args.fast_seconds, args.changes)
        run.scene.registry_written("the desktop's start")
        for i in range(args.rounds):
            log.info("round %d of %d", i + 1, args.rounds)
            rounds.append(run.round(i, probing=i == 0))
        size = d.size
    log.info("the requests of a change, on a traced desktop")
    requests_per_change = traced_requests(artifacts, fast, shipped, args.changes)
    load_end = os.getloadavg()

    interval, fast_interval = builds.tick_interval_ms(shipped), builds.tick_interval_ms(fast)
    results = report.Rounds(rounds, fast_interval, args.changes, OTHER_COUNTS)
    exe = programs["nuppel"].exe
    dlls = builds.imports_of(exe)
    foreign = [dll for dll in dlls if dll.lower().rsplit(".", 1)[0] not in SYSTEM_DLLS]
    footprint, footprint_met = report.footprint(results, run.probes, exe.stat().st_size, dlls, foreign)
    written = results.registry_write_outs()
    print()
    print("\n".join(header(args, commit, exe, size, started, load_start, load_end, interval, fast_interval)))
    tables = (
        report.summary_table(results, peers.PEERS, exe.stat().st_size),
        report.seconds_table(results),
        report.change_table(results),
        report.request_table(requests_per_change),
        report.tick_table(results),
        report.goal_table(results),
        footprint,
    )
    for table in tables:
        print()
        print("\n".join(table))
    print()
    print(
        "phases in which wineserver wrote the registry out (they count as measured): "
        + (", ".join(f"{name} ({n} of {args.rounds})" for name, n in sorted(written.items())) or "none")
    )
    return 0 if all(results.goals_met().values()) and all(footprint_met.values()) else 3


if __name__ == "__main__":
    # Ended from outside, the desktop is still torn down on the way out.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(143))
    try:
        sys.exit(main())
    except (RuntimeError, AssertionError, FileNotFoundError) as error:
        log.error("frugality: %s", error)
        sys.exit(1)
