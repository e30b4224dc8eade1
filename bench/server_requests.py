"""Where a tick's round trips to wineserver go: the requests every process of
the desktop makes per tick (or per change of target) in one of frugality.py's
scenes, counted from wineserver's own request trace.

    bash scripts/python.sh bench/server_requests.py SCENE [--seconds 2] [--others N] [--kinds IMAGE] [--no-build]

SCENE is one of
  idle      the scene alone (the wallpaper and a titled window in front)
  floor     the floor program ticking
  minimal   the minimal edge tick ticking
  edge      nuppel.exe on the titled window's edge
  perch     nuppel.exe perched (a maximized window in front)
  change    nuppel.exe on the edge while the window in front moves every
            two seconds, with --others other windows open (default 1);
            counted per change, a steady stretch as long taken out (the
            harness's own requests for the move are part of its row)
  moves     the same moves with no nuppel.exe running: what they cost
            by themselves
As in frugality.py, the ticking scenes run the fast-tick build (the
mingw-soak preset, 20 ms) and the change scene the shipped one. The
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

from costs import builds, server_trace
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


def table(counts_by_process, units, unit):
    lines = [f"| process | requests | per {unit} |", "|---|---|---|"]
    for image, counts in sorted(counts_by_process.items(), key=lambda kv: -sum(kv[1].values())):
        total = sum(counts.values())
        lines.append(f"| {image} | {total} | {total / units:.1f} |")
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
    # The ticking scenes run the fast-tick build; the change scene the
    # shipped one, as in frugality.py.
    name = {
        "idle": None,
        "floor": "floor",
        "minimal": "minimal",
        "edge": "nuppel",
        "perch": "nuppel",
        "change": "shipped nuppel",
        "moves": None,
    }[args.scene]
    moving = args.scene in ("change", "moves")
    with Desktop("requests", artifacts, build=Build.at(fast), server_trace=trace.name) as d:
        scene = Scene(d, programs, d.xvfb_pid)
        if moving:
            scene.set_others(args.others)
        if name:
            scene.start(name)
        if args.scene == "perch":
            scene.open_maximized()
            scene.wait_perched()
            time.sleep(SETTLE_SECONDS)
        elif name and name.endswith("nuppel"):
            scene.wait_seated()
            time.sleep(SETTLE_SECONDS)

        def stretch(seconds, events=()):
            start = trace.stat().st_size
            began = time.monotonic()
            for offset, action in events:
                time.sleep(max(0.0, began + offset - time.monotonic()))
                action()
            time.sleep(max(0.0, began + seconds - time.monotonic()))
            return server_trace.read(trace, start, trace.stat().st_size)

        program = programs[name].image if name else None
        if moving:
            changes = max(2, int(args.seconds / CHANGE_PERIOD_SECONDS) // 2 * 2)
            seconds = changes * CHANGE_PERIOD_SECONDS
            steady = stretch(seconds).per_process()
            moved = stretch(seconds, scene.change_events(changes)).per_process()
            counts = {image: moved[image] - steady.get(image, Counter()) for image in moved}
            units, unit = changes, "change" if name else "move"
            title = (
                f"== requests per {unit} of the window in front{'' if name else ' (no nuppel.exe)'}, "
                f"{args.others} other windows open: {changes} in {seconds:g} s, a steady stretch as long taken out"
            )
            typical = []
        else:
            # Read while the desktop runs: the threads' processes come from /proc.
            steady = stretch(args.seconds)
            counts = steady.per_process()
            ticks = steady.ticks_of(program) if program else 0
            interval = builds.tick_interval_ms(fast)
            promised = args.seconds * 1000 / interval
            units, unit = (ticks or promised), "tick"
            title = (
                f"== requests per tick, scene {args.scene}: {ticks} ticks seen in {args.seconds:g} s, "
                f"{promised:.0f} promised by the {interval} ms tick"
            )
            typical = steady.typical_tick(program) if program else []

    print()
    print(title)
    print("\n".join(table(counts, units, unit)))
    for image in ([program] if program else []) + [k.lower() for k in args.kinds]:
        print()
        print(f"{image}'s requests per {unit}, by kind:")
        for kind, n in counts.get(image, Counter()).most_common():
            print(f"  {n / units:7.1f}  {kind}")
    if typical:
        print()
        print(f"one typical tick of {program}, {len(typical)} requests: {collapsed(typical)}")
    return 0


if __name__ == "__main__":
    # Ended from outside, the desktop is still torn down on the way out.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(143))
    sys.exit(main())
