"""A desktop of a run's own: an X server on a display it picks itself, a copy
of the template prefix, Wine's virtual desktop with its taskbar, and the
serving harness. Everything it starts is stopped by close(), which a with
block calls on every way out.

    with Desktop("seated", artifacts) as d:
        d.h("open", title="メモ帳", rect="200,300,600,600")
        d.wine([str(d.build.nuppel_exe)], output="nuppel.out")
        shot = d.screenshot("seated")
"""

import logging
import os
import shutil
import subprocess
import tempfile
from contextlib import contextmanager
from pathlib import Path

import psutil

from . import processes, screen, wine, x_server
from .harness import Harness
from .locations import Build
from .polling import wait_for

log = logging.getLogger("e2e")

DEFAULT_SIZE = (1024, 768)


class DesktopError(RuntimeError):
    pass


class Desktop:
    """NAME names the run's prefix copy; ARTIFACTS is the folder for its
    screenshots and logs (it must exist). SIZE is the screen's; WALLPAPER
    opens the harness's full-screen patterned window at the bottom, which the
    image checks know pixel for pixel; DESKTOP_COLOR ("R G B") is the colour
    of the bare desktop; DPI the screen's (96 unless given). X_SIZE is the X
    server's screen, SIZE's by default: larger, it leaves the desktop room to
    grow (ChangeDisplaySettingsEx, the harness's display-mode). SERVER_TRACE
    names an artifacts file into which the prefix's wineserver writes every
    request it serves (wineserver -d1, large: megabytes a second), for
    counting them (bench/server_requests.py).
    DISPLAY names an X display that is there already (a user's): the desktop
    then starts no X server of its own and runs on that one.

    Whatever it starts runs in a session of its own, so that a Ctrl-C at the
    terminal reaches only the Python, whose close() then ends everything in
    order (the programs, Wine's server, the X server)."""

    def __init__(
        self,
        name,
        artifacts,
        *,
        build=None,
        size=DEFAULT_SIZE,
        x_size=None,
        wallpaper=True,
        desktop_color=None,
        server_trace=None,
        dpi=None,
        display=None,
    ):
        self.name = name
        self.artifacts = Path(artifacts)
        self.build = build or Build.from_environment()
        self.size = size
        self.x_size = x_size or size
        self.wallpaper = wallpaper
        self.desktop_color = desktop_color
        self.server_trace = server_trace
        self.dpi = dpi
        self.cache = wine.cache_dir()
        self.run_dir = None
        self.prefix = None
        self.display = display
        self.h = None
        self._xvfb = None
        self._harness = None
        self._processes = []
        self._files = []

    # ---- start and stop --------------------------------------------------

    def __enter__(self):
        try:
            self.start()
        except BaseException:
            self.close()
            raise
        return self

    def __exit__(self, *exc):
        self.close()

    def start(self):
        with self._step("the template prefix"):
            template = wine.prepare()
        with self._step("the prefix copy"):
            runs = self.cache / "runs"
            runs.mkdir(parents=True, exist_ok=True)
            self.run_dir = Path(tempfile.mkdtemp(prefix=f"{self.name}.", dir=runs))
            self.prefix = self.run_dir / "pfx"
            wine.copy_prefix(template, self.prefix)
            self._configure_prefix()
        if self.display is None:
            with self._step("the X server"):
                self._start_x()
        log.info("desktop on %s, prefix %s", self.display, self.prefix)
        if self.server_trace:
            with self._step("the traced wineserver"):
                self._start_traced_server()
        with self._step("the harness"):
            self._harness = self.wine(
                [str(self.build.harness_exe), "serve"],
                stdin=subprocess.PIPE,
                stdout=subprocess.PIPE,
                stderr=self.output_file("harness.err"),
            )
            self.h = Harness(self._harness)
            ready = self.h.read_line(60)
            if ready != "@ready":
                raise RuntimeError(f"the harness said {ready!r} instead of @ready")
        self._wait_for_shell()
        if self.wallpaper:
            with self._step("the wallpaper"):
                self.h("open", wallpaper=True, title="wallpaper")

    def _configure_prefix(self):
        """The prefix copy's registry, before its wineserver starts: the
        virtual desktop's size and colour, the DPI."""
        if self.size != DEFAULT_SIZE:
            wine.set_user_reg_value(self.prefix, r"Software\Wine\Explorer\Desktops", "Default", "%dx%d" % self.size)
        if self.desktop_color:
            wine.set_user_reg_value(self.prefix, r"Control Panel\Colors", "Background", self.desktop_color)
        if self.dpi:
            wine.set_dpi(self.prefix, self.dpi)

    def _wait_for_shell(self):
        with self._step("Wine's taskbar"):
            wait_for("Wine's taskbar", 30, lambda: self.h("find-window", class_="Shell_TrayWnd", visible=True))

    @contextmanager
    def _step(self, what):
        """A step of the start: when it fails, the error says which, why, and
        what the X server's and the harness's logs end with."""
        try:
            yield
        except Exception as error:
            message = f"the desktop did not start: {what}: {type(error).__name__}: {error}"
            for name in ("xvfb.log", "harness.err"):
                path = self.artifacts / name
                lines = path.read_text(errors="replace").splitlines()[-10:] if path.is_file() else []
                if lines:
                    message += f"\n{name} ends with:\n" + "\n".join(lines)
            log.error("%s", message)
            raise DesktopError(message) from error

    def _start_x(self):
        self._xvfb, self.display = x_server.start(
            ["Xvfb", "-screen", "0", "%dx%dx24" % self.x_size, "-nolisten", "tcp"], self.output_file("xvfb.log")
        )

    def _start_traced_server(self):
        # Started before any program of the prefix, which would start one of
        # its own; it works in the directory of its socket once it listens.
        server = subprocess.Popen(
            [wine.WINESERVER, "-f", "-d1"],
            env=wine.environment(self.prefix, cache=self.cache),
            stdout=subprocess.DEVNULL,
            stderr=self.output_file(self.server_trace),
            start_new_session=True,
        )
        self._processes.append(server)

        def listening():
            try:
                return (Path(os.readlink(f"/proc/{server.pid}/cwd")) / "socket").exists()
            except OSError:
                return False

        wait_for("the traced wineserver", 20, listening)

    @property
    def xvfb_pid(self):
        return self._xvfb.pid

    def stop_wine(self):
        """Ends this desktop's Wine (its programs, the harness, the virtual
        desktop) so that the registry is on disk; the X server stays."""
        if self.h is not None:
            self.h.quit()
            self.h = None
        for stream in (self._harness.stdin, self._harness.stdout) if self._harness else ():
            try:
                stream.close()
            except OSError:
                pass
        if self.prefix is not None and self.prefix.is_dir():
            env = wine.environment(self.prefix, cache=self.cache)
            subprocess.run([wine.WINESERVER, "-k"], env=env, capture_output=True, check=False)
            # -k asks; -w waits until this prefix's server is gone.
            try:
                subprocess.run([wine.WINESERVER, "-w"], env=env, capture_output=True, timeout=10, check=False)
            except subprocess.TimeoutExpired:
                log.info("this prefix's wineserver did not end within 10 s")

    def close(self):
        """Stops everything this desktop started; safe to call more than once
        and after a failed start."""
        try:
            self.stop_wine()
            # What wineserver -k leaves: a debugger Wine started for a program
            # that crashed waits on the server's pipe for ever.
            if self.prefix is not None:
                for process in processes.of_prefix(self.prefix):
                    try:
                        log.info("killing %d, left in the prefix: %s", process.pid, " ".join(process.cmdline()))
                        process.kill()
                    except psutil.Error:
                        pass
        finally:
            for process in self._processes + ([self._xvfb] if self._xvfb else []):
                if process.poll() is None:
                    process.kill()
                try:
                    process.wait(10)
                except subprocess.TimeoutExpired:
                    log.info("process %d did not end", process.pid)
            self._processes = []
            self._xvfb = None
            for f in self._files:
                f.close()
            self._files = []
            if self.run_dir is not None and not os.environ.get("E2E_KEEP"):
                shutil.rmtree(self.run_dir, ignore_errors=True)
                self.run_dir = None

    # ---- running programs ------------------------------------------------

    def output_file(self, name):
        """An artifacts file open for appending, closed with the desktop."""
        f = open(self.artifacts / name, "ab")
        self._files.append(f)
        return f

    def environment(self, extra=None):
        """The environment of a Wine program on this desktop."""
        env = wine.environment(self.prefix, self.display, cache=self.cache)
        env.update(extra or {})
        return env

    def wine(self, args, *, output=None, env=None, **popen):
        """Starts a Windows program on this desktop; it is stopped with the
        desktop. OUTPUT names an artifacts file for its stdout and stderr;
        ENV adds to its environment."""
        if output is not None:
            popen.setdefault("stdout", self.output_file(output))
            popen.setdefault("stderr", subprocess.STDOUT)
        popen.setdefault("start_new_session", True)
        process = subprocess.Popen([wine.WINE64, *map(str, args)], env=self.environment(env), **popen)
        self._processes.append(process)
        return process

    def run_wine(self, args, *, timeout=60, env=None):
        """Runs a Windows program on this desktop to its end; returns its
        standard output."""
        done = subprocess.run(
            [wine.WINE64, *map(str, args)],
            env=self.environment(env),
            stdout=subprocess.PIPE,
            stderr=subprocess.DEVNULL,
            timeout=timeout,
            check=False,
        )
        return done.stdout.decode("utf-8", errors="replace").replace("\r", "")

    def xdotool(self, *args):
        """Real mouse and keyboard input, through the X server."""
        env = dict(os.environ, DISPLAY=self.display)
        subprocess.run(["xdotool", *map(str, args)], env=env, check=True, timeout=60)

    def screenshot(self, name=None):
        return screen.take(self.display, self.artifacts, name)
