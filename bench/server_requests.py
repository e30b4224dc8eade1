"""Where a tick's round trips to wineserver go: the requests every process of
the desktop makes per tick (or per change of target) in one of frugality.py's
scenes, counted from wineserver's own request trace.

    bash scripts/python.sh bench/server_requests.py SCENE [--seconds 2] [--others N] [--kinds IMAGE] [--no-build]

SCENE is one of
  idle      the scene alone (the bare desktop and a titled window in front)
  floor     the floor program ticking
  minimal   the minimal edge tick ticking
  edge      nuppel.exe on the titled window's edge
  perch     nuppel.exe perched (a maximized window in front)
  change    nuppel.exe on the edge while the window in front moves every
            two seconds, with --others other windows open (default 1);
            counted per change as frugality.py counts it: a steady stretch
            as long taken out, and the moves alone beyond the idle desktop
            with the same windows
  moves     the same moves with no nuppel.exe running, beyond the idle
            desktop with the same windows: what they cost by themselves
As in frugality.py's fast view, the ticking scenes run the fast-tick build
(the mingw-soak preset, 20 ms), so that a short stretch holds many ticks;
the change scenes run the shipped one. The
desktop's wineserver is started with -d1 before anything else runs, so it
writes every request to build/bench-artifacts/requests-*/server.trace
(large: some MB a second); the counts cover the stretch of --seconds after
the scene has settled. Tracing slows wineserver down, so the counts are the
figures here, not the times.

Printed: the ticks seen (WM_TIMER messages the program got) against those
its interval promises, the requests per tick of each process, the program's
requests per tick by kind (and those of each --kinds process, explorer.exe
say), and the requests of one typical tick in order.
"""

import argparse
import logging
import signal
import sys
import time
from collections import Counter

from costs import builds, requests
from costs.scenes import CHANGE_PERIOD_SECONDS, SETTLE_SECONDS, Scene, programs_of
from nuppel_e2e import logs
from nuppel_e2e.desktop import Desktop
from nuppel_e2e.locations import Build, bench_artifacts

log = logging.getLogger("bench")

SCENES = ("idle", "floor", "minimal", "edge", "perch", "change", "moves")


def collapsed(names):
    """Request names in order, a run of one name as "name ×n"."""
    out = []
    for name in names:
        if out and out[-1][0] == name:
            out[-1][1] += 1
        else:
            out.append([name, 1])
    return ", ".join(name if n == 1 else f"{name} ×{n}" for name, n in out)


def table(per_process, unit):
    """PER_PROCESS: {image: Counter of requests per UNIT}."""
    lines = [f"| process | requests per {unit} |", "|---|---|"]
    for image, counts in sorted(per_process.items(), key=lambda kv: -sum(kv[1].values())):
        lines.append(f"| {image} | {sum(counts.values()):.1f} |")
    return lines


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("scene", choices=SCENES)
    parser.add_argument("--seconds", type=float, default=2.0)
    parser.add_argument("--others", type=int, default=1, help="other windows open in the change scene")
    parser.add_argument(
        "--kinds", action="append", default=[], metavar="IMAGE", help="also list this process's requests by kind"
    )
    builds.add_build_option(parser)
    args = parser.parse_args(argv)
    artifacts = bench_artifacts(f"requests-{args.scene}")
    logs.start(artifacts / "log.txt")
    fast, shipped = builds.prepared(args)
    trace = artifacts / "server.trace"
    log.info("trace in %s", trace)

    programs = programs_of(fast, shipped)
    # The ticking scenes run the fast-tick build; the change scenes the
    # shipped one, as in frugality.py.
    name = {
        "idle": None,
        "floor": "fast floor",
        "minimal": "fast minimal",
        "edge": "fast nuppel",
        "perch": "fast nuppel",
        "change": "nuppel",
        "moves": None,
    }[args.scene]
    program = programs[name].image if name else None
    with Desktop("requests", artifacts, build=Build.at(shipped), wallpaper=False, server_trace=trace.name) as d:
        scene = Scene(d, programs, d.xvfb_pid)

        def take(_, seconds, events=()):
            return requests.stretch(trace, seconds, events).per_process()

        changes = max(2, int(args.seconds / CHANGE_PERIOD_SECONDS) // 2 * 2)
        seconds = changes * CHANGE_PERIOD_SECONDS
        if args.scene == "change":
            counts = requests.per_change(scene.change_phases(take, changes, (args.others,)), args.others, changes)
        elif args.scene == "moves":
            scene.set_others(args.others)
            time.sleep(SETTLE_SECONDS)
            idle = take("idle", seconds)
            moves = take("moves", seconds, scene.change_events(changes))
            counts = requests.per_unit(requests.beyond(moves, idle), changes)
        else:
            if name:
                scene.start(name)
            if args.scene == "perch":
                scene.open_maximized()
                scene.wait_perched()
            elif name == "fast nuppel":
                scene.wait_seated()
            time.sleep(SETTLE_SECONDS)
            # Read while the desktop runs: the threads' processes come from /proc.
            steady = requests.stretch(trace, args.seconds)
        if args.scene in ("change", "moves"):
            unit = "change" if name else "move"
            title = (
                f"== requests per {unit} of the window in front{'' if name else ' (no nuppel.exe)'}, "
                f"{args.others} other windows open: {changes} in {seconds:g} s, "
                + ("a steady stretch and the moves alone taken out" if name else "the idle desktop taken out")
            )
            typical = []
        else:
            ticks = steady.ticks_of(program) if program else 0
            interval = builds.tick_interval_ms(fast)
            promised = args.seconds * 1000 / interval
            counts, unit = requests.per_unit(steady.per_process(), ticks or promised), "tick"
            title = (
                f"== requests per tick, scene {args.scene}: {ticks} ticks seen in {args.seconds:g} s, "
                f"{promised:.0f} promised by the {interval} ms tick"
            )
            typical = steady.typical_tick(program) if program else []

    print()
    print(title)
    print("\n".join(table(counts, unit)))
    for image in ([program] if program else []) + [k.lower() for k in args.kinds]:
        print()
        print(f"{image}'s requests per {unit}, by kind:")
        for kind, n in counts.get(image, Counter()).most_common():
            if round(n, 1):
                print(f"  {n:7.1f}  {kind}")
    if typical:
        print()
        print(f"one typical tick of {program}, {len(typical)} requests: {collapsed(typical)}")
    return 0


if __name__ == "__main__":
    # Ended from outside, the desktop is still torn down on the way out.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(143))
    sys.exit(main())
