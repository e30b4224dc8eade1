"""The run command, scripts/run.sh, as a newcomer runs it. On a display (an
X server of the case's own) ヌッペル must show on a real program within
seconds, and a Ctrl-C (or END in his menu) must end everything the command
started; without one it records its scene and leaves the checkout as it
was."""

import logging
import os
import signal
import subprocess
import time
from contextlib import contextmanager
from types import SimpleNamespace

import psutil
import pytest

from nuppel_e2e import images, nuppel, screen, wine, x_server
from nuppel_e2e.harness import Harness, HarnessGone
from nuppel_e2e.locations import REPO, Build
from nuppel_e2e.polling import Miss, wait_for
from nuppel_e2e.sprites import SEATED

log = logging.getLogger("e2e")

SCREEN = (1280, 800)
# The set-up and the build come first; on a warm checkout they take seconds.
START_SECONDS = 180
# From the program's start to him on notepad: its first tick comes after a
# second.
SHOW_SECONDS = 10


def printed(path, text):
    output = path.read_text(errors="replace")
    return output if text in output else Miss(f"the output so far: {output!r}")


def on_display(display, exclude):
    """The processes whose environment names DISPLAY, but for EXCLUDE's pids."""
    found = []
    for process in psutil.process_iter():
        try:
            if process.pid not in exclude and process.environ().get("DISPLAY") == display:
                found.append(process)
        except psutil.Error:
            continue
    return found


def in_session(sid):
    found = []
    for process in psutil.process_iter():
        try:
            if os.getsid(process.pid) == sid:
                found.append(process)
        except (OSError, psutil.Error):
            continue
    return found


@contextmanager
def harness_in(display, prefix, artifacts):
    """A harness of ours in the run's prefix, to ask Windows where notepad
    is and to pick from the tray menu; it ends with the block."""
    process = subprocess.Popen(
        [wine.WINE64, str(Build.from_environment().harness_exe), "serve"],
        env=wine.environment(prefix, display),
        stdin=subprocess.PIPE,
        stdout=subprocess.PIPE,
        stderr=open(artifacts / "harness.err", "ab"),
        start_new_session=True,
    )
    h = Harness(process)
    try:
        assert h.read_line(60) == "@ready"
        yield h
    finally:
        h.quit()
        process.wait(30)


@pytest.mark.parametrize(
    "work_area, desktop, ending",
    [
        # Where no window manager runs, the desktop takes the whole display.
        pytest.param(None, SCREEN, "ctrl_c", id="whole_display"),
        # A window manager's panel at the top: nine tenths of what it leaves.
        pytest.param("0, 24, 1280, 776", (1152, 698), "ctrl_c", id="window_manager"),
        # Ended from his tray menu instead, the run ends all the same.
        pytest.param(None, SCREEN, "end", id="end_in_the_menu"),
    ],
)
def test_run_shows_him_on_a_real_program_and_leaves_nothing_running(artifacts, work_area, desktop, ending):
    log_file = open(artifacts / "xvfb.log", "ab")
    # -noreset: the root window's properties outlast the client that set them.
    command = ["Xvfb", "-noreset", "-screen", "0", "%dx%dx24" % SCREEN, "-nolisten", "tcp"]
    xvfb, display = x_server.start(command, log_file)
    output = artifacts / "run.out"
    run = None
    try:
        if work_area:
            xprop = ["xprop", "-display", display, "-root", "-f", "_NET_WORKAREA", "32c"]
            subprocess.run([*xprop, "-set", "_NET_WORKAREA", work_area], check=True)
        # A session of its own, as a terminal gives its job a process group;
        # the Ctrl-C goes to that group.
        begun = time.monotonic()
        with open(output, "wb") as out:
            run = subprocess.Popen(
                ["bash", str(REPO / "scripts/run.sh")],
                env=dict(os.environ, DISPLAY=display),
                stdin=subprocess.DEVNULL,
                stdout=out,
                stderr=subprocess.STDOUT,
                start_new_session=True,
            )
        wait_for("the run to start the program", START_SECONDS, lambda: printed(output, "Ctrl-C"))
        started = time.monotonic()
        text = output.read_text()
        assert f"in a Wine desktop of {desktop[0]} x {desktop[1]}" in text
        for hint in ("Click a window", "Maximize one", "tray icon"):
            assert hint in text

        prefixes = {p.environ().get("WINEPREFIX") for p in on_display(display, {xvfb.pid, run.pid})}
        prefixes.discard(None)
        assert len(prefixes) == 1, prefixes
        prefix = prefixes.pop()
        with harness_in(display, prefix, artifacts) as h:
            rect = wait_for("notepad", 10, lambda: h.record("find-window", class_="Notepad", visible=True)).rect
            xs, ys = SEATED.places(rect)

            def on_notepad():
                shot = screen.take(display, artifacts)
                seen = images.find_sprite_over_unknown(SEATED.sheet, shot.image, xs, ys, SEATED.frames)
                shot.keep_as("on-notepad" if seen else "last-poll")
                return (seen, shot) if seen else seen

            seen, _ = wait_for("him seated on notepad", SHOW_SECONDS, on_notepad)
            now = time.monotonic()
            log.info("seated on notepad %s at (%d,%d)", rect, seen.x, seen.y)
            log.info("%.1f s after the program started, %.1f s after the command", now - started, now - begun)

            # What the checks below must find gone: the programs and Wine's
            # server.
            names = {p.name() for p in on_display(display, {xvfb.pid})}
            assert {"nuppel.exe", "notepad.exe", "winemine.exe", "wineserver64"} <= names, names
            if ending == "end":
                # The run's ending takes this harness with it, maybe before
                # it has answered the pick.
                nuppel.open_tray_menu(SimpleNamespace(h=h))
                try:
                    h("menu-pick", nuppel.END)
                except HarnessGone:
                    pass
        if ending == "ctrl_c":
            os.killpg(run.pid, signal.SIGINT)
        assert run.wait(60) == (130 if ending == "ctrl_c" else 0)
        assert "run: ended; nothing it started runs any more" in output.read_text().splitlines()[-1]
        assert not on_display(display, {xvfb.pid}), "left running on the run's display"
        assert not in_session(run.pid), "left running in the run's session"
        assert not os.path.exists(prefix)
        assert xvfb.poll() is None
    finally:
        # A case that failed halfway still ends the run as a user would, so
        # that it takes its Wine and its prefix copy along.
        if run is not None and run.poll() is None:
            os.killpg(run.pid, signal.SIGINT)
            try:
                run.wait(60)
            except subprocess.TimeoutExpired:
                os.killpg(run.pid, signal.SIGKILL)
                run.wait()
        xvfb.kill()
        xvfb.wait()
        log_file.close()


def test_run_without_a_display_records_into_the_build_folder_and_leaves_the_checkout_as_it_was(artifacts):
    """The recorded scene goes to build/demo/media; docs/media, the README's
    pictures, changes only when asked for (--docs)."""
    docs = REPO / "docs" / "media"
    before = {p.name: p.read_bytes() for p in docs.iterdir()}
    out = REPO / "build" / "demo" / "media"
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "DEMO_OUT")}
    started = time.time()
    with open(artifacts / "run.out", "wb") as output:
        done = subprocess.run(
            ["bash", str(REPO / "scripts/run.sh")],
            env=env,
            stdin=subprocess.DEVNULL,
            stdout=output,
            stderr=subprocess.STDOUT,
            timeout=START_SECONDS,
            check=False,
        )
    assert done.returncode == 0, (artifacts / "run.out").read_text(errors="replace")[-2000:]
    assert {p.name: p.read_bytes() for p in docs.iterdir()} == before
    assert f"demo: pictures in {out}:" in (artifacts / "run.out").read_text()
    for name in before:
        assert (out / name).stat().st_mtime >= started, name
