"""Runs nuppel.exe on the X display in $DISPLAY, in the Wine virtual desktop
of a prefix kept between runs (a copy of the end-to-end stage's template, in
its cache), until it is ended from its tray menu or with Ctrl-C."""

import os
import signal
import subprocess
import sys

from nuppel_e2e import wine
from nuppel_e2e.locations import Build


def main():
    template = wine.prepare()
    prefix = wine.cache_dir() / "desktop-prefix"
    if not prefix.is_dir():
        wine.copy_prefix(template, prefix)
    display = os.environ["DISPLAY"]
    env = wine.environment(prefix, display)
    print(f"run: nuppel.exe on {display} (prefix {prefix})", flush=True)
    # Ended from outside, it still ends its Wine.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(143))
    try:
        return subprocess.run([wine.WINE64, str(Build.from_environment().nuppel_exe)], env=env).returncode
    except KeyboardInterrupt:
        return 130
    finally:
        subprocess.run([wine.WINESERVER, "-k"], env=env, stderr=subprocess.DEVNULL)


if __name__ == "__main__":
    sys.exit(main())
