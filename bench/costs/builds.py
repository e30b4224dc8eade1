"""The builds the benchmarks measure: the option to skip building them, building
them, the main tick's interval a build was made with, and what a Windows
program imports."""

import logging
import os
import subprocess
import tempfile
import time
from pathlib import Path

REPO = Path(__file__).resolve().parents[2]


def fast_build_dir():
    """The fast-tick build (the mingw-soak preset), or NUPPEL_BENCH_BUILD_DIR."""
    return Path(os.environ.get("NUPPEL_BENCH_BUILD_DIR") or REPO / "build/mingw-soak")


def shipped_build_dir():
    """The shipped build (the mingw preset), or NUPPEL_BUILD_DIR."""
    return Path(os.environ.get("NUPPEL_BUILD_DIR") or REPO / "build/mingw")


def build(presets):
    for preset in presets:
        for command in (["cmake", "--preset", preset], ["cmake", "--build", "--preset", preset, "-j", str(os.cpu_count())]):
            if subprocess.run(command, cwd=REPO, stdout=subprocess.DEVNULL).returncode != 0:
                raise RuntimeError(f"the {preset} build failed: {' '.join(command)}")


def add_build_option(parser):
    parser.add_argument("--no-build", action="store_true", help="measure the builds as they are")


def prepared(args):
    """The log's format, and both builds made unless --no-build: the
    fast-tick build's and the shipped build's directories."""
    logging.basicConfig(level=logging.INFO, format="[%(asctime)s] %(message)s", datefmt="%H:%M:%S")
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
    out = subprocess.run(["x86_64-w64-mingw32-objdump", "-p", str(exe)], capture_output=True, text=True, check=True).stdout
    return [line.split(":", 1)[1].strip() for line in out.splitlines() if "DLL Name:" in line]


def artifacts_dir(name):
    """A directory of this run's own under build/bench-artifacts (or
    BENCH_ARTIFACTS): two runs at once must not share one."""
    base = Path(os.environ.get("BENCH_ARTIFACTS") or REPO / "build/bench-artifacts")
    base.mkdir(parents=True, exist_ok=True)
    return Path(tempfile.mkdtemp(prefix=time.strftime(f"{name}-%Y%m%d-%H%M%S-"), dir=base))
