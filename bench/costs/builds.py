"""The builds the benchmarks measure: the option to skip building them, building
them, the main tick's interval a build was made with, and what a Windows
program imports."""

import os
import subprocess
from pathlib import Path

from nuppel_e2e.locations import REPO


def fast_build_dir():
    """The fast-tick build (the mingw-soak preset), or NUPPEL_BENCH_BUILD_DIR."""
    return Path(os.environ.get("NUPPEL_BENCH_BUILD_DIR") or REPO / "build/mingw-soak")


def shipped_build_dir():
    """The shipped build (the mingw preset), or NUPPEL_BUILD_DIR."""
    return Path(os.environ.get("NUPPEL_BUILD_DIR") or REPO / "build/mingw")


def build(presets):
    for preset in presets:
        jobs = str(os.cpu_count())
        for command in (["cmake", "--preset", preset], ["cmake", "--build", "--preset", preset, "-j", jobs]):
            if subprocess.run(command, cwd=REPO, stdout=subprocess.DEVNULL).returncode != 0:
                raise RuntimeError(f"the {preset} build failed: {' '.join(command)}")


def add_build_option(parser):
    parser.add_argument("--no-build", action="store_true", help="measure the builds as they are")


def prepared(args):
    """Both builds made unless --no-build: the fast-tick build's and the
    shipped build's directories."""
    if not args.no_build:
        build(("mingw", "mingw-soak"))
    return fast_build_dir(), shipped_build_dir()


def tick_interval_ms(build_dir):
    for line in (Path(build_dir) / "CMakeCache.txt").read_text().splitlines():
        if line.startswith("NUPPEL_MAIN_TIMER_MS:"):
            return int(line.split("=", 1)[1])
    raise RuntimeError(f"{build_dir} does not say its main tick's interval")


def imports_of(exe):
    """The DLLs the program imports."""
    objdump = ["x86_64-w64-mingw32-objdump", "-p", str(exe)]
    out = subprocess.run(objdump, capture_output=True, text=True, check=True).stdout
    return [line.split(":", 1)[1].strip() for line in out.splitlines() if "DLL Name:" in line]
