"""A Wine process seen from both sides: its Unix process (found by the
prefix it runs in), its memory from /proc, and what nuppel_probe.exe reports
of it through the Windows calls (GDI objects, windows, memory, times)."""

from pathlib import Path

import psutil


def of_prefix(prefix):
    """The Unix processes that run in PREFIX (Wine's programs, its server,
    and a debugger Wine starts for a program that crashed)."""
    found = []
    for process in psutil.process_iter():
        try:
            if process.environ().get("WINEPREFIX") == str(prefix):
                found.append(process)
        except psutil.Error:
            continue
    return found


def unix_pids(prefix, image):
    """The Unix processes of PREFIX whose program is IMAGE (Wine names the
    process after its .exe, by a Unix or a Windows path)."""
    want = image.lower()
    found = []
    for process in psutil.process_iter(["cmdline"]):
        cmdline = process.info["cmdline"]
        if not cmdline or cmdline[0].replace("\\", "/").rsplit("/", 1)[-1].lower() != want:
            continue
        try:
            if process.environ().get("WINEPREFIX") == str(prefix):
                found.append(process.pid)
        except psutil.Error:
            continue
    return found


def _status(pid):
    fields = {}
    for line in Path(f"/proc/{pid}/status").read_text().splitlines():
        key, _, value = line.partition(":")
        fields[key] = value.split()
    return fields


def private_kb(pid):
    """The process's private memory now: its anonymous resident memory and
    what of it is swapped out (copied-on-write pages included: what only it
    can use, as Windows counts private bytes)."""
    status = _status(pid)
    return sum(int(status[key][0]) for key in ("RssAnon", "VmSwap") if key in status)


def threads(pid):
    return int(_status(pid)["Threads"][0])


def open_fds(pid):
    return sum(1 for _ in Path(f"/proc/{pid}/fd").iterdir())


def probe(d, target):
    """nuppel_probe.exe's figures for a Windows pid or an image name, as a
    dict (for an image, those of the first process of that name)."""
    figures = {}
    for line in d.run_wine([d.build.probe_exe, target]).splitlines():
        key, sep, value = line.partition("=")
        if sep and key not in figures:
            figures[key] = value
    return figures
