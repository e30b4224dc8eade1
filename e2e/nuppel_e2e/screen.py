"""Screenshots of a desktop's X display, as a user sees it (ImageMagick's
import), kept as PNG files among the run's artifacts."""

import subprocess
import time
from dataclasses import dataclass
from pathlib import Path

from PIL import Image


class ScreenshotError(Exception):
    pass


@dataclass
class Shot:
    path: Path
    image: Image.Image  # RGB

    def keep_as(self, name):
        """Renames the file within its folder (a poll's shot worth looking at)."""
        target = self.path.with_name(f"{name}.png")
        self.path.replace(target)
        self.path = target
        return self


def grab_command(display, target, region=None):
    """The command that grabs DISPLAY's whole screen, or REGION (x, y, w, h)
    of it, into TARGET: a file, or "ppm:-" for its standard output."""
    crop = [] if region is None else ["-crop", "%dx%d+%d+%d" % (region[2], region[3], region[0], region[1]), "+repage"]
    return ["import", "-display", display, "-window", "root", *crop, str(target)]


def take(display, folder, name=None):
    """The whole screen into FOLDER/NAME.png; unnamed shots are told apart by
    the time they were taken."""
    folder = Path(folder)
    path = folder / f"{name or 'poll-%d' % time.time_ns()}.png"
    with open(folder / "import.log", "ab") as errors:
        done = subprocess.run(
            grab_command(display, path),
            stderr=errors,
            stdout=subprocess.DEVNULL,
            timeout=60,
            check=False,
        )
    if done.returncode != 0:
        raise ScreenshotError(f"import failed ({done.returncode}) on {display}")
    with Image.open(path) as image:
        return Shot(path, image.convert("RGB"))
