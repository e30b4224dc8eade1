"""A desktop's screen recorded while a scene plays, and the animated GIF made
of it (ImageMagick's convert)."""

import hashlib
import logging
import shutil
import subprocess
import threading
import time

from . import screen
from .polling import wait_for

log = logging.getLogger("e2e")


class Recorder:
    """Grabs D's screen every PERIOD seconds into FOLDER, on a thread of its
    own; each file is named by its number and the time it was taken (ns)."""

    def __init__(self, d, folder, period):
        self.d = d
        self.folder = folder
        self.period = period
        self.stop_asked = threading.Event()
        self.thread = None

    def _record(self):
        n = i = 0
        start = time.monotonic()
        while not self.stop_asked.is_set():
            path = self.folder / f"{n:05d}-{time.time_ns()}.ppm"
            subprocess.run(screen.grab_command(self.d.display, path), stderr=subprocess.DEVNULL)
            n, i = n + 1, i + 1
            wait = start + i * self.period - time.monotonic()
            if wait <= 0:
                # Behind schedule (a slow grab): carry on from now.
                start, i = time.monotonic(), 0
            else:
                self.stop_asked.wait(wait)

    def start(self):
        shutil.rmtree(self.folder, ignore_errors=True)
        self.folder.mkdir(parents=True)
        self.thread = threading.Thread(target=self._record, daemon=True)
        self.thread.start()
        wait_for("the first frame", 5, lambda: any(self.folder.glob("*.ppm")))
        log.info("recording")

    def stop(self):
        if self.thread is not None:
            self.stop_asked.set()
            self.thread.join(10)
            self.thread = None


def make_gif(folder, out, period):
    """Starts making the animation OUT of the frames a Recorder with PERIOD
    left in FOLDER; each picture shows for as long as it was on screen while
    recording (a frame that repeats the one before it only adds to its time),
    the last one a little longer, before the loop starts again. Returns the
    convert process."""
    frames = sorted(folder.glob("*.ppm"))
    kept, last_sum = [], None
    for f in frames:
        digest = hashlib.md5(f.read_bytes()).digest()
        if digest != last_sum:
            kept.append(f)
            last_sum = digest
    if len(kept) < 2:
        raise RuntimeError(f"only {len(kept)} different frames were recorded")

    def taken(f):
        return int(f.stem.split("-")[1])

    end = taken(frames[-1])
    args = []
    for i, f in enumerate(kept):
        if i + 1 < len(kept):
            delay = (taken(kept[i + 1]) - taken(f) + 5_000_000) // 10_000_000
        else:
            delay = (end - taken(f) + 5_000_000) // 10_000_000 + int(period * 100) + 60
        args += ["-delay", str(delay), str(f)]
    log.info("%s: %d frames recorded, %d different", out.name, len(frames), len(kept))
    command = ["convert", *args, "+dither", "+remap", "-layers", "Optimize", "-loop", "0", str(out)]
    return subprocess.Popen(command)
