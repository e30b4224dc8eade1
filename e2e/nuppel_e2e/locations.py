"""Where the end-to-end stage finds the programs it runs and puts what it keeps.

The environment can name them: NUPPEL_BUILD_DIR (a mingw build), NUPPEL_EXE
and HARNESS_EXE (single programs), NUPPEL_ASSETS, E2E_ARTIFACTS (the cases'),
BENCH_ARTIFACTS (the benchmarks' runs).
"""

import os
import tempfile
import time
from dataclasses import dataclass
from pathlib import Path

REPO = Path(__file__).resolve().parents[2]
ASSETS = Path(os.environ.get("NUPPEL_ASSETS") or REPO / "assets")
ARTIFACTS = Path(os.environ.get("E2E_ARTIFACTS") or REPO / "build" / "e2e-artifacts")


@dataclass(frozen=True)
class Build:
    """The Windows programs of one mingw build."""

    dir: Path
    nuppel_exe: Path
    harness_exe: Path

    @classmethod
    def at(cls, directory):
        directory = Path(directory)
        return cls(directory, directory / "platform/win32/nuppel.exe", directory / "e2e/nuppel_harness.exe")

    @classmethod
    def from_environment(cls):
        """The mingw preset's build, or what the environment names."""
        build = cls.at(os.environ.get("NUPPEL_BUILD_DIR") or REPO / "build" / "mingw")
        return cls(
            build.dir,
            Path(os.environ.get("NUPPEL_EXE") or build.nuppel_exe),
            Path(os.environ.get("HARNESS_EXE") or build.harness_exe),
        )

    @property
    def probe_exe(self):
        return self.dir / "e2e/probe/nuppel_probe.exe"

    @property
    def dialog32_exe(self):
        """A 32-bit program's dialog box (e2e/dialog32)."""
        return self.dir / "e2e/nuppel_dialog32.exe"

    def missing(self):
        """The programs of this build that are not there."""
        return [p for p in (self.nuppel_exe, self.harness_exe) if not p.is_file()]


def bench_artifacts(name):
    """A folder of a benchmark run's own for its traces and screenshots,
    build/bench-artifacts/NAME-<date>-<time>-<random> (two runs at once, two
    people on one checkout, must not share one)."""
    base = Path(os.environ.get("BENCH_ARTIFACTS") or REPO / "build" / "bench-artifacts")
    base.mkdir(parents=True, exist_ok=True)
    return Path(tempfile.mkdtemp(prefix=time.strftime(f"{name}-%Y%m%d-%H%M%S-"), dir=base))
