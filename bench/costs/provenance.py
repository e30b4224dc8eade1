"""Where a run's figures come from: the commit and the build measured, the
machine, the versions of Wine and of the X server, so that a claim such as
"this is what main builds now" is printed by the run that made the figures,
never written by hand."""

import hashlib
import platform
import subprocess
from pathlib import Path

from nuppel_e2e import wine
from nuppel_e2e.locations import REPO


def _run(command):
    done = subprocess.run(command, cwd=REPO, capture_output=True, text=True, check=False)
    return (done.stdout + done.stderr).strip()


def changed_folders(porcelain):
    """The top folders of the tracked files that `git status --porcelain`
    lists as changed."""
    # "XY PATH" or "XY OLD -> NEW"; the first line may have lost its blank X.
    paths = (line.split(maxsplit=1)[1].split(" -> ")[-1] for line in porcelain.splitlines() if line.strip())
    return sorted({path.split("/", 1)[0] + ("/" if "/" in path else "") for path in paths})


def commit():
    """The checkout's commit, and where tracked files differ from it."""
    head = _run(["git", "rev-parse", "--short=12", "HEAD"])
    changed = changed_folders(_run(["git", "status", "--porcelain", "--untracked-files=no"]))
    subject = _run(["git", "log", "-1", "--format=%cs %s"])
    return f"{head}{' with uncommitted changes in ' + ', '.join(changed) if changed else ''} ({subject})"


# What nuppel.exe is built from.
PROGRAM_SOURCES = ("engine", "shell", "ports", "platform", "assets", "cmake", "CMakeLists.txt", "CMakePresets.json")


def sources_commit():
    """The last commit that changed what nuppel.exe is built from: it names
    the program measured also after the benchmark's own commits are rebased
    or merged."""
    return _run(["git", "log", "-1", "--format=%h (%cs %s)", "--", *PROGRAM_SOURCES])


def sha256(path):
    return hashlib.sha256(Path(path).read_bytes()).hexdigest()


def cpu_model(cpuinfo):
    """The processor's name from the text of /proc/cpuinfo."""
    for line in cpuinfo.splitlines():
        key, _, value = line.partition(":")
        if key.strip() == "model name":
            return value.strip()
    return platform.machine()


def machine(cores):
    debian = Path("/etc/debian_version")
    system = f"Debian {debian.read_text().strip()}" if debian.is_file() else platform.platform()
    return f"{cpu_model(Path('/proc/cpuinfo').read_text())}, {cores} cores, Linux {platform.release()}, {system}"


def package_version(name):
    return _run(["dpkg-query", "-W", "-f=${Version}", name])


def versions(packages):
    """Wine's version, and those of the Debian PACKAGES (Xvfb has no option
    that prints its own)."""
    return ", ".join([_run([wine.WINE64, "--version"])] + [f"{p} {package_version(p)}" for p in packages])
