"""The benchmark's arithmetic and its reading of wineserver's trace, on
figures small enough to check by hand."""

import os
import threading
from collections import Counter

import pytest

from costs import peers, provenance, requests, server_trace
from costs.phases import Phase, joined
from costs.processes import DESKTOP, HARNESS, PROGRAM, ROLES, WINESERVER, X_SERVER, Snapshot, image_name, spent
from costs.report import Rounds, goal_table, seconds_table, summary_table


def phase(name, seconds, runs=None, saved=False, **ms):
    """A phase that spent MS milliseconds per role (program=, wineserver=, ...)."""
    keys = {"program": PROGRAM, "wineserver": WINESERVER, "x": X_SERVER, "desktop": DESKTOP, "harness": HARNESS}
    ns = {role: 0 for role in ROLES}
    for key, value in ms.items():
        ns[keys[key]] = value * 1e6
    return Phase(name, seconds, ns, {PROGRAM: runs or 0}, registry_saved=saved)


def test_seconds_ticks_and_changes_take_out_their_baselines():
    # wineserver idles at 2 ms a second. Edge: 60 s at the real tick, 24 ms
    # of its own and 120 + 30 ms of wineserver's (120 idle). The fast floor:
    # 10 s of 20 ms ticks = 500 ticks. Changes: 4 in 8 s; the steady phase's
    # rate (ours 80 ms / 8 s) is taken out, and the move alone beyond the
    # idle desktop with the same window open (3 ms a second, not 2).
    r = {
        "idle": phase("idle", 10, wineserver=20),
        "edge": phase("edge", 60, program=24, wineserver=150, x=12),
        "fast floor": phase("fast floor", 10, program=50, wineserver=45),
        "idle 1": phase("idle 1", 8, wineserver=24),
        "steady 1": phase("steady 1", 8, program=80, wineserver=16),
        "changes 1": phase("changes 1", 8, program=120, wineserver=96, desktop=40, harness=12),
        "moves 1": phase("moves 1", 8, wineserver=36, harness=12),
    }
    rounds = Rounds([r], fast_interval_ms=20, changes=4, other_counts=(1,))

    second = rounds.per_second(r, "edge")
    assert second[PROGRAM] == pytest.approx(0.4)
    assert second[WINESERVER] == pytest.approx(0.5)
    assert second["total"] == pytest.approx(1.1)
    # 1.1 ms a second is 0.11 % of a core
    assert rounds.load_ms("edge") / 10 == pytest.approx(0.11)

    tick = rounds.per_tick(r, "fast floor")
    assert tick[PROGRAM] == pytest.approx(0.1)
    assert tick[WINESERVER] == pytest.approx(0.05)
    assert tick["total"] == pytest.approx(0.15)

    net, gross, move = rounds.per_change(r, 1)
    # gross: ours 40, wineserver 80, desktop 40, harness 12 over 4 changes
    assert gross == pytest.approx((40 + 80 + 40 + 12) / 4)
    # the move alone: wineserver 36 - 24 idle with the window, harness 12
    assert move == pytest.approx((12 + 12) / 4)
    assert net[PROGRAM] == pytest.approx(10)
    assert net[WINESERVER] == pytest.approx(17)
    assert net[HARNESS] == pytest.approx(0)
    assert net["total"] == pytest.approx(gross - move)


def test_ratios_are_taken_within_each_round():
    # Round 2's machine is twice as slow: the ratio must not see that.
    rounds = [
        {
            "idle": phase("idle", 10),
            "fast edge": phase("fast edge", 10, program=edge),
            "fast minimal": phase("fast minimal", 10, program=minimal),
            "edge": phase("edge", 60, program=edge),
            "perch": phase("perch", 60, program=edge * 3),
        }
        for edge, minimal in ((100, 90), (200, 180))
    ]
    r = Rounds(rounds, fast_interval_ms=20, changes=2, other_counts=(1,))
    assert r.ratios("edge") == pytest.approx([100 / 90, 100 / 90])
    assert r.ratios("perch") == pytest.approx([3, 3])


def a_round(perch_ms, changes_40_ms):
    """A round with an edge second of 1 ms (nuppel's 0.4), a perched one of
    PERCH_MS, and a change of 4 ms with 1 other window, CHANGES_40_MS with 40
    (of which nuppel.exe 0.5 ms and the desktop the rest)."""
    quiet = {f"{kind} {n}": phase(f"{kind} {n}", 8) for kind in ("idle", "moves", "steady") for n in (1, 40)}
    return quiet | {
        "idle": phase("idle", 60),
        "edge": phase("edge", 60, program=24, wineserver=36),
        "perch": phase("perch", 60, program=perch_ms * 60 / 2, wineserver=perch_ms * 60 / 2),
        "fast edge": phase("fast edge", 8, program=100),
        "fast minimal": phase("fast minimal", 8, program=100),
        "changes 1": phase("changes 1", 8, program=1, desktop=3),
        "changes 40": phase("changes 40", 8, program=0.5, desktop=changes_40_ms - 0.5),
    }


@pytest.mark.parametrize(
    "perch_ms, changes_40_ms, met, words",
    [
        (1.5, 4.4, {"perch": True, "changes": True, "edge": True}, ["at most twice", "about as much"]),
        (
            4.0,
            40,
            {"perch": False, "changes": False, "edge": True},
            ["0.40 % of a core on him instead of 0.10 %", "40 ms", "instead of 4 ms", "0.5 ms are ヌプ丸's own"],
        ),
    ],
)
def test_goals_say_what_they_mean_for_a_user(perch_ms, changes_40_ms, met, words):
    rounds = Rounds([a_round(perch_ms, changes_40_ms)], fast_interval_ms=20, changes=1, other_counts=(1, 40))
    assert rounds.goals_met() == met
    table = "\n".join(goal_table(rounds))
    for word in words:
        assert word in table
    assert table.count("MISSED") == list(met.values()).count(False)


def test_registry_write_outs_are_counted_and_kept():
    saved = phase("edge", 60, program=24, saved=True)
    rounds = [{"edge": saved, "idle": joined("idle", phase("i", 30), phase("i", 30, saved=True))}, {"edge": saved}]
    r = Rounds(rounds, fast_interval_ms=20, changes=2, other_counts=(1,))
    assert r.registry_write_outs() == {"edge": 2, "idle": 1}
    assert r.per_second(rounds[0], "edge")[PROGRAM] == pytest.approx(0.4)


def test_spent_counts_time_and_runs_thread_by_thread():
    # Thread 11 ran 5 ms more in 3 more runs, thread 12 began in between,
    # process 2 ended.
    start = Snapshot(0.0, {1: (PROGRAM, "nuppel.exe", {11: (10_000_000, 7)}), 2: (HARNESS, "h.exe", {21: (1, 1)})})
    end = Snapshot(2.0, {1: (PROGRAM, "nuppel.exe", {11: (15_000_000, 10), 12: (1_000_000, 2)})}, ("later",))
    used = spent(start, end)
    assert used.ns[PROGRAM] == 6_000_000
    assert used.runs[PROGRAM] == 5
    assert used.ended == ["h.exe"]
    assert used.registry_saved
    r = Rounds([{"x": phase("x", 2, runs=5)}], fast_interval_ms=20, changes=2, other_counts=(1,))
    assert r.wakeups("x") == [2.5]


def test_requests_per_change_take_out_the_steady_stretch_and_the_moves_alone():
    c = Counter
    stretches = {
        "idle 1": {"explorer.exe": c(select=10)},
        "moves 1": {"explorer.exe": c(select=10, redraw=30), "nuppel_harness.exe": c(set_window_pos=4)},
        "steady 1": {"nuppel.exe": c(get_message=20), "explorer.exe": c(select=10)},
        "changes 1": {
            "nuppel.exe": c(get_message=20, redraw=8),
            "explorer.exe": c(select=10, redraw=50),
            "nuppel_harness.exe": c(set_window_pos=4),
        },
    }
    per = requests.per_change(stretches, 1, changes=2)
    assert requests.totals(per) == {"nuppel.exe": 4, "explorer.exe": 10, "nuppel_harness.exe": 0}
    assert per["explorer.exe"]["redraw"] == 10
    # a kind the baseline has and the stretch lacks stays, as a negative
    assert requests.beyond({"a": c(x=1)}, {"a": c(y=2)})["a"] == {"x": 1, "y": -2}


def test_tables_show_load_memory_size_and_what_each_does():
    peak = Phase("oneko", 60, {role: 0 for role in ROLES}, {PROGRAM: 480}, peak_private_kb=512)
    peak.ns[PROGRAM], peak.ns[X_SERVER] = 6e6, 12e6
    floor = Phase("fast floor", 8, peak.ns, peak_private_kb=3584)
    r = {name: phase(name, 60) for name in ("idle", "edge", "perch", "xpenguins")}
    r |= {"oneko": peak, "fast floor": floor}
    rounds = Rounds([r], 20, 2, (1,))
    table = summary_table(rounds, peers.PEERS, 316 * 1024)
    oneko = next(line for line in table if line.startswith("| oneko"))
    # 18 ms in 60 s: 0.3 ms a second, 0.03 % of a core
    assert "| 0.030 % | 0.5 MB | 79 KB | 8 steps a second (125 ms" in oneko
    assert "| 316 KB | 1 tick a second" in table[2]
    assert "(the floor) takes 3.5 MB" in table[-1]
    # beside it, its own 0.01 %, and it woke 8 times a second
    oneko = next(line for line in seconds_table(rounds) if line.startswith("| oneko"))
    assert oneko.endswith("| 0.030 % | 0.010 % | 8.0 (8.0–8.0) |")


@pytest.mark.parametrize(
    "config, defaults",
    [
        ("delay 60 # between frames\ntoon a\n\tnumber 5\n\tdefine walker pixmap w.xpm\ntoon b number 3\n", (60, 8)),
        ("Delay 40\nNumber 2 # one kind only\n", (40, 2)),
        ("number 5\n", None),
    ],
)
def test_theme_defaults(config, defaults):
    if defaults is None:
        with pytest.raises(ValueError):
            peers.theme_defaults(config)
    else:
        assert peers.theme_defaults(config) == defaults


def test_changed_folders():
    porcelain = " M bench/frugality.py\nM  README.md\nR  docs/a.md -> docs/b.md\n M bench/costs/report.py\n"
    assert provenance.changed_folders(porcelain) == ["README.md", "bench/", "docs/"]
    assert provenance.changed_folders("") == []
    # as it comes stripped of its leading blank
    assert provenance.changed_folders("M README.md\n M bench/x.py") == ["README.md", "bench/"]


def test_cpu_model():
    assert provenance.cpu_model("processor\t: 0\nmodel name\t: AMD EPYC 7B13\nflags : x\n") == "AMD EPYC 7B13"


@pytest.mark.parametrize(
    "cmdline, image",
    [
        (["C:\\windows\\system32\\explorer.exe", "/desktop"], "explorer.exe"),
        (["/work/build/bench/Nuppel_Floor.exe"], "nuppel_floor.exe"),
        (["/usr/lib/wine/wineserver64", "-p0"], "wineserver64"),
        ([], ""),
    ],
)
def test_image_name(cmdline, image):
    assert image_name(cmdline) == image


def trace_lines(me, other):
    """Two threads: ME (whose Unix id is this process's thread) ticks on
    window 1 and gets one WM_TIMER of window 2; OTHER's process is gone."""
    return [
        f"0024: init_first_thread( unix_pid={me}, unix_tid={me}, debug_level=0 )",
        "0024: init_first_thread() = 0 { pid=0020, tid=0024 }",
        f"0030: init_thread( unix_tid={other}, reply_fd=12 )",
        # the stretch begins here
        "0024: get_message( flags=0 )",
        "0024: get_message() = 0 { win=00000001, msg=00000113, wparam=00000001 }",
        "0024: get_window_text( handle=00010066 )",
        "0024: get_window_text() = 0 { length=3 }",
        "0030: get_window_text( handle=00010066 )",
        "0024: get_message( flags=0 )",
        "0024: get_message() = 0 { win=00000001, msg=00000113, wparam=00000001 }",
        "0024: get_thread_input( tid=0000 )",
        "0024: get_window_text( handle=00010066 )",
        "0024: get_message( flags=0 )",
        "0024: get_message() = 0 { win=00000002, msg=00000113, wparam=00000001 }",
        "0024: select( flags=2 )",
        "0024: get_message( flags=0 )",
        "0024: get_message() = 0 { win=00000001, msg=00000113, wparam=00000001 }",
        "0024: *wakeup* signaled=0",
        # the stretch ends here
        "0024: get_window_text( handle=00010066 )",
    ]


def test_trace_stretch_counts_requests_ticks_and_processes(tmp_path):
    me = threading.get_native_id()
    gone = 2**22 + 12345  # beyond any pid the kernel hands out by default
    lines = trace_lines(me, gone)
    path = tmp_path / "server.trace"
    path.write_bytes(b"".join(line.encode() + b"\n" for line in lines))
    start = sum(len(line) + 1 for line in lines[:3])
    end = sum(len(line) + 1 for line in lines[:-1])

    stretch = server_trace.read(path, start, end)
    with open(f"/proc/{os.getpid()}/cmdline", "rb") as f:
        mine = image_name(f.read().decode().split("\0"))
    counts = stretch.per_process()
    assert counts[mine] == {"get_message": 4, "get_window_text": 2, "get_thread_input": 1, "select": 1}
    assert counts["thread 0030"] == {"get_window_text": 1}
    # window 1 got three of the four WM_TIMERs
    assert stretch.ticks_of(mine) == 3
    # complete ticks only: the ones after the 2nd and 3rd timer; the median
    # of two is the longer
    assert stretch.typical_tick(mine) == ["get_thread_input", "get_window_text", "get_message"]
