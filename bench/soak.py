"""Weeks of use in minutes: nuppel.exe built with a 20 ms main tick (the
mingw-soak preset) runs under Wine for at least 10,000 ticks while the
harness keeps changing the desktop under it, and its GDI objects, windows and
private memory must be where they were before.

    bash scripts/python.sh bench/soak.py [--ticks N] [--only "PART..."] [--no-build]

PARTS of a round: windows menu away option about (all by default).

A long run, not part of scripts/test.sh's normal run (test.sh --long runs it).

What goes on in every round: titled, untitled, dialog and maximized windows
take turns in front (the character climbs on, passes over, or goes to the
perch), the titled window moves, the untitled and the maximized windows are
closed and opened again, the tray menu opens and is dismissed, the character
is sent away and called back, and the OPTION and ABOUT dialogs are opened
from the menu and closed, by their buttons and by their close boxes in turn.

The ticks are counted, not estimated, in nuppel's relay trace (see
nuppel_e2e/ticks.py), which also says what nuppel was doing last when a run
ends early.

Before and after: warm-up rounds first, until the GDI objects stay put (the
dialogs, the menu and the perch are made once, and what Wine caches on first
use is in place), then the same desktop (the titled window in front, no
menu, no dialog) and a settle of 100 ticks; five probes a second apart, of
which the smallest counts (a leak raises every sample, a draw in flight only
some). Thresholds, growth from before to after:
  GDI objects  at most 3: the handle count is exact, and a leak of one object
               per round would add about 50, one per tick 10,000; 3 leaves
               room for a cache that Wine fills on its own time.
  windows      at most 1, for the same reason.
  private      at most 256 KB: Wine's heaps grow in steps of 64 KB and more,
               so smaller changes are noise; a leak of 26 bytes per tick over
               10,000 ticks is already more.
Exit status 0 when nothing grew, 3 when something did, 1 on an error.
"""

import argparse
import logging
import os
import sys
import time

from costs import builds
from nuppel_e2e import logs, nuppel, processes, ticks
from nuppel_e2e.desktop import Desktop
from nuppel_e2e.harness import HarnessError, rect_arg
from nuppel_e2e.locations import Build, bench_artifacts
from nuppel_e2e.polling import Timeout, wait_for
from nuppel_e2e.sprites import SEATED

log = logging.getLogger("e2e")

PARTS = ("windows", "menu", "away", "option", "about")
GDI_SLACK = 3
USER_SLACK = 1
PRIVATE_SLACK_KB = 256
WARM_UP_LIMIT = 40
NOTEPAD, DIALOG, MAXIMIZED = "メモ帳", "ダイアログ", "最大化"
NOTEPAD_RECT = (200, 300, 600, 600)


class SoakFailed(Exception):
    pass


class Soak:
    def __init__(self, d, interval_ms):
        self.d = d
        self.h = d.h
        self.interval_ms = interval_ms
        self.process = None
        self.ticks = None
        self.menu_retries = 0
        self.round_number = 0
        self.untitled = None

    def fail(self, why):
        """Fails, saying also whether nuppel is still there and what its trace
        ends with."""
        if self.process is None:
            raise SoakFailed(f"{why} (nuppel did not start)")
        if self.process.poll() is None:
            raise SoakFailed(f"{why} (nuppel still runs, {self.ticks()} ticks)")
        gone = f"nuppel's process is gone after {self.ticks()} ticks"
        raise SoakFailed(f"{why}; {gone}; its trace ends with:\n{self.ticks.last_lines(5)}")

    def wait(self, what, seconds, condition):
        try:
            return wait_for(what, seconds, condition)
        except Timeout as error:
            self.fail(str(error))

    def wait_ticks(self, n):
        """Waits until N more ticks have run (a deadline of ten times their
        time, and at least 10 s)."""
        want = self.ticks() + n
        seconds = max(10, n * self.interval_ms * 10 / 1000)
        self.wait(f"{n} ticks", seconds, lambda: self.ticks() >= want)

    def pick(self, item):
        """Picks ITEM from the tray menu; the keys a tick took away are sent
        again, up to four times, and counted."""
        self.menu_retries += nuppel.pick(self.d, item, tries=4)

    def click_button(self, title, text):
        """A real click on a dialog's button."""
        dialog = self.h.records("texts", title=title, visible=True, timeout=5000)
        buttons = [c for c in dialog[1:] if c.get("text") == text]
        if not buttons:
            self.fail(f"no button {text!r} in {title!r}")
        left, top, right, bottom = buttons[0].rect
        self.d.xdotool("mousemove", (left + right) // 2, (top + bottom) // 2, "click", 1)

    def dialog_round(self, title, button, item):
        """Opens a dialog from the menu, lets it run a few ticks and closes it
        by its button or its close box, in turn."""
        self.pick(item)
        self.h("wait-window", title=title, visible=True, timeout=5000)
        self.wait_ticks(5)
        if self.round_number % 2:
            self.click_button(title, button)
            self.h("wait-window", title=title, visible=True, gone=True, timeout=5000)
        else:
            nuppel.close_window(self.d, title)

    def to_front(self, title):
        self.h("front", title=title)

    def open_untitled(self):
        """The untitled window is known by its handle."""
        self.untitled = self.h.record("open", untitled=True, rect="500,100,800,250", noactivate=True)["hwnd"]

    # ---- the parts of a round; each ends with the titled window in front
    # and no menu or dialog open.

    def part_windows(self):
        self.to_front(NOTEPAD)
        self.wait_ticks(10)
        self.h("front", hwnd=self.untitled)
        self.wait_ticks(5)
        self.to_front(DIALOG)
        self.wait_ticks(5)
        self.to_front(MAXIMIZED)
        self.wait_ticks(10)
        self.wait("the perch with the maximized window in front", 5, lambda: nuppel.perch_shown(self.d))
        # The titled window moves and moves back: placed afresh each time,
        # the screen repainted.
        self.h("move", title=NOTEPAD, rect="300,250,700,550")
        self.to_front(NOTEPAD)
        self.wait_ticks(10)
        self.h("move", title=NOTEPAD, rect=rect_arg(NOTEPAD_RECT))
        self.wait_ticks(5)
        # The untitled and the maximized windows go and come back.
        self.h("close", hwnd=self.untitled)
        self.open_untitled()
        self.h("close", title=MAXIMIZED)
        self.wait_ticks(5)
        self.h("open", title=MAXIMIZED, maximized=True)
        self.wait_ticks(10)
        self.to_front(NOTEPAD)
        self.wait_ticks(5)

    def part_menu(self):
        nuppel.open_tray_menu(self.d)
        self.wait_ticks(3)
        self.menu_retries += nuppel.dismiss_menu(self.d, tries=4)

    def part_away(self):
        """Sent away and called back: no ticks in between."""
        self.pick(nuppel.SEND_AWAY)
        away = self.ticks()
        self.h("pump", ms=200)
        if self.ticks() > away + 1:
            self.fail(f"nuppel ticked while away ({away}, then {self.ticks()})")
        self.pick(nuppel.SEND_AWAY)
        self.wait_ticks(5)

    def part_option(self):
        self.dialog_round("OPTION", "これでいい？", nuppel.OPTION)
        self.to_front(NOTEPAD)
        self.wait_ticks(5)

    def part_about(self):
        self.dialog_round("何かご用？", "もういいの？", nuppel.ABOUT)
        self.to_front(NOTEPAD)
        self.wait_ticks(5)

    def round(self, parts=PARTS):
        self.round_number += 1
        for part in parts:
            getattr(self, "part_" + part)()

    def settle(self, bg):
        """The desktop of the measurements: the titled window in front, the
        character drawn on it, then 100 ticks."""
        self.to_front(NOTEPAD)
        self.wait(
            "the titled window in front", 5, lambda: self.h.record("foreground")["title"] == NOTEPAD
        )
        try:
            nuppel.wait_pose(self.d, 5, SEATED, bg, NOTEPAD_RECT)
        except Timeout as error:
            self.fail(f"no character on the titled window: {error}")
        self.wait_ticks(100)


def figures(d, win_pid):
    probe = processes.probe(d, win_pid)
    if "gdi_table_objects" not in probe or "user_windows" not in probe:
        raise SoakFailed(f"the probe said: {probe}")
    return probe


def warm_up(soak, win_pid):
    """Full rounds until nuppel's GDI objects stay the same for three rounds
    in a row. Wine keeps up to 64 cached window DCs per process (each with its
    region and surface) and makes a new one whenever a window asks for a DC
    and none is free; the ABOUT dialog alone adds one per opening, so the
    first rounds fill that cache. At most 40 rounds; the number done, or None
    when they did not settle."""
    last, same = None, 0
    while same < 3:
        if soak.round_number >= WARM_UP_LIMIT:
            log.info("the GDI objects did not settle in %d rounds: %s at the end", WARM_UP_LIMIT, last)
            return None
        soak.round()
        now = figures(soak.d, win_pid)
        gdi = now["gdi_table_objects"]
        log.info("warm-up round %d: gdi=%s gdi_types=%s", soak.round_number, gdi, now.get("gdi_table_types"))
        same = same + 1 if gdi == last else 0
        last = gdi
    return soak.round_number


def snapshot(soak, label, win_pid, unix_pid):
    """The smallest of five samples, a second apart, of nuppel's GDI
    objects, windows and private memory, with the rest of what the table
    shows."""
    samples = []
    with open(soak.d.artifacts / f"{label}.probe", "a") as kept:
        for i in range(5):
            probe = figures(soak.d, win_pid)
            sample = {
                "gdi": int(probe["gdi_table_objects"]),
                "user": int(probe["user_windows"]),
                "priv": processes.private_kb(unix_pid),
                "win": int(probe.get("pagefile_usage", 0)) // 1024,
            }
            log.info("%s sample %d: %s", label, i + 1, sample)
            kept.write("\n".join(f"{k}={v}" for k, v in probe.items()) + "\n\n")
            samples.append(sample)
            if i < 4:
                time.sleep(1)
    least = {key: min(s[key] for s in samples) for key in samples[0]}
    least.update(
        types=probe.get("gdi_table_types", ""),
        gui_ok=probe.get("gui_gdi_objects_ok", ""),
        ticks=soak.ticks(),
        time=time.monotonic(),
        fds=processes.open_fds(unix_pid),
        threads=processes.threads(unix_pid),
    )
    return least


def start(d, soak, build):
    """The desktop of the soak, then nuppel with its tick trace; the
    background shot and nuppel's Windows and Unix pids."""
    d.h("open", title=DIALOG, dialog=True)
    soak.open_untitled()
    d.h("open", title=MAXIMIZED, maximized=True)
    d.h("open", title=NOTEPAD, rect=rect_arg(NOTEPAD_RECT))
    bg = d.screenshot("background").image
    soak.process, soak.ticks = ticks.start_counted(d, build.nuppel_exe)
    win_pids = d.h("pids", process=nuppel.IMAGE)
    unix_pids = processes.unix_pids(d.prefix, nuppel.IMAGE)
    if len(win_pids) != 1 or len(unix_pids) != 1:
        raise SoakFailed(f"not one nuppel process: {win_pids} / {unix_pids}")
    nuppel.wait_pose(d, 6, SEATED, bg, NOTEPAD_RECT)
    log.info("nuppel ticks every %d ms (Windows pid %s, Unix pid %d)", soak.interval_ms, win_pids[0], unix_pids[0])
    return bg, win_pids[0], unix_pids[0]


def soak_rounds(soak, bg, win_pid, unix_pid, ticks, parts):
    """Warm-up, the figures before, rounds of PARTS for TICKS ticks, the
    figures after: (warm-up rounds, before, after); None when the warm-up
    did not settle."""
    warm_rounds = warm_up(soak, win_pid)
    if warm_rounds is None:
        return None
    soak.settle(bg)
    before = snapshot(soak, "before", win_pid, unix_pid)
    soak.d.screenshot("before")
    report_every = int(os.environ.get("SOAK_REPORT_EVERY", "10"))
    while soak.ticks() - before["ticks"] < ticks:
        soak.round(parts)
        if soak.round_number % report_every == 0:
            now = processes.probe(soak.d, win_pid)
            log.info(
                "round %d: %d ticks, gdi=%s user_windows=%s linux_private_kb=%d gdi_types=%s",
                soak.round_number,
                soak.ticks() - before["ticks"],
                now.get("gdi_table_objects"),
                now.get("user_windows"),
                processes.private_kb(unix_pid),
                now.get("gdi_table_types"),
            )
    soak.settle(bg)
    after = snapshot(soak, "after", win_pid, unix_pid)
    soak.d.screenshot("after")
    if not nuppel.running(soak.d):
        raise SoakFailed("nuppel ended")
    return warm_rounds, before, after


def report(soak, only, warm_rounds, before, after, seconds):
    """Prints the table; the exit status: 3 when something grew."""
    growth = {key: after[key] - before[key] for key in ("gdi", "user", "priv", "win")}
    grew = growth["gdi"] > GDI_SLACK or growth["user"] > USER_SLACK or growth["priv"] > PRIVATE_SLACK_KB
    print()
    print(
        f"== soak{' of ' + only if only else ''}: {after['ticks'] - before['ticks']} ticks of "
        f"{soak.interval_ms} ms in {after['time'] - before['time']:.0f}s ({soak.round_number - warm_rounds} "
        f"rounds after {warm_rounds} of warm-up; {seconds:.0f} s in all)"
    )
    print(f"{'':<34} {'before':>12} {'after':>12} {'growth':>10} allowed")
    for key, label, allowed in (
        ("gdi", "GDI objects (handle table)", GDI_SLACK),
        ("user", "windows", USER_SLACK),
        ("priv", "linux private KB (RssAnon)", PRIVATE_SLACK_KB),
        ("win", "win PagefileUsage KB", "-"),
    ):
        print(f"{label:<34} {before[key]:>12} {after[key]:>12} {growth[key]:>+10d} {allowed}")
    print(f"{'Unix fds':<34} {before['fds']:>12} {after['fds']:>12}")
    print(f"{'threads':<34} {before['threads']:>12} {after['threads']:>12}")
    print(f"GDI by type before: {before['types']}")
    print(f"GDI by type after:  {after['types']}")
    print(f"GetGuiResources under Wine: {after['gui_ok']} (1 = answered)")
    print(f"menu keys a tick took away, sent again: {soak.menu_retries}")
    print(f"soak: {'GREW' if grew else 'ok'}")
    return 3 if grew else 0


def run(args):
    artifacts = bench_artifacts("soak")
    logs.start(artifacts / "log.txt")
    log.info("artifacts in %s", artifacts)
    if not args.no_build:
        builds.build(("mingw-soak",))
    build = Build.at(builds.fast_build_dir())
    interval_ms = builds.tick_interval_ms(build.dir)
    if not build.probe_exe.is_file():
        raise SoakFailed(f"no {build.probe_exe}")
    started = time.monotonic()
    parts = args.only.split() if args.only else list(PARTS)
    with Desktop("soak", artifacts, build=build) as d:
        soak = Soak(d, interval_ms)
        try:
            measured = soak_rounds(soak, *start(d, soak, build), args.ticks, parts)
        except (HarnessError, Timeout) as error:
            soak.fail(str(error))
    if measured is None:
        print("soak: GREW (GDI objects, during the warm-up)")
        return 3
    return report(soak, args.only, *measured, time.monotonic() - started)


def main():
    parser = argparse.ArgumentParser(description="the soak run: 10,000 fast ticks under Wine, nothing may grow")
    parser.add_argument("--ticks", type=int, default=10000)
    parser.add_argument("--only", help=f"parts of a round to run after the warm-up ({' '.join(PARTS)})")
    builds.add_build_option(parser)
    args = parser.parse_args()
    for part in (args.only or "").split():
        if part not in PARTS:
            parser.error(f"no part {part!r} (parts: {' '.join(PARTS)})")
    try:
        return run(args)
    except (SoakFailed, RuntimeError) as error:
        log.error("FAIL: %s", error)
        print(f"soak: FAILED: {error}", file=sys.stderr)
        return 1


if __name__ == "__main__":
    sys.exit(main())
