"""The benchmark's arithmetic and its reading of wineserver's trace, on
figures small enough to check by hand."""

import os
import threading

import pytest

from costs import server_trace
from costs.phases import Phase
from costs.processes import DESKTOP, HARNESS, PROGRAM, ROLES, WINESERVER, X_SERVER, image_name
from costs.report import Rounds


def phase(name, seconds, **ms):
    """A phase that spent MS milliseconds per role (program=, wineserver=, ...)."""
    keys = {"program": PROGRAM, "wineserver": WINESERVER, "x": X_SERVER, "desktop": DESKTOP, "harness": HARNESS}
    ns = {role: 0 for role in ROLES}
    for key, value in ms.items():
        ns[keys[key]] = value * 1e6
    return Phase(name, seconds, ns)


def test_tick_and_change_costs_take_out_their_baselines():
    # wineserver idles at 2 ms a second. Floor: 10 s of 20 ms ticks = 500
    # ticks; 50 ms of its own and 20 + 25 ms of wineserver's (20 idle).
    # Changes: 4 in 8 s; the steady phase's rate (ours 80 ms / 8 s) and the
    # move alone (beyond idle) are taken out.
    r = {
        "idle": phase("idle", 10, wineserver=20),
        "floor": phase("floor", 10, program=50, wineserver=45),
        "steady 1": phase("steady 1", 8, program=80, wineserver=16),
        "changes 1": phase("changes 1", 8, program=120, wineserver=96, desktop=40, harness=12),
        "moves 1": phase("moves 1", 8, wineserver=36, harness=12),
    }
    rounds = Rounds([r], interval_ms=20, changes=4, other_counts=(1,))

    tick = rounds.per_tick(r, "floor")
    assert tick[PROGRAM] == pytest.approx(0.1)
    assert tick[WINESERVER] == pytest.approx(0.05)
    assert tick["total"] == pytest.approx(0.15)

    net, gross, move = rounds.per_change(r, 1)
    # gross: ours 40, wineserver 80, desktop 40, harness 12 over 4 changes
    assert gross == pytest.approx((40 + 80 + 40 + 12) / 4)
    # the move alone: wineserver 36 - 16 idle, harness 12, over 4 changes
    assert move == pytest.approx((20 + 12) / 4)
    assert net[PROGRAM] == pytest.approx(10)
    assert net[WINESERVER] == pytest.approx(15)
    assert net[HARNESS] == pytest.approx(0)
    assert net["total"] == pytest.approx(gross - move)


def test_ratios_are_taken_within_each_round():
    # Round 2's machine is twice as slow: the ratio must not see that.
    rounds = [
        {
            "idle": phase("idle", 10),
            "edge": phase("edge", 10, program=edge),
            "minimal": phase("minimal", 10, program=minimal),
        }
        for edge, minimal in ((100, 90), (200, 180))
    ]
    r = Rounds(rounds, interval_ms=20, changes=2, other_counts=(1,))
    assert r.ratios("edge") == pytest.approx([100 / 90, 100 / 90])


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
