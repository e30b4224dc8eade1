"""Wine for the end-to-end stage: the environment every Wine call gets, and a
template prefix plus a Japanese locale, made once and cached.

Every program runs through the 64-bit loader, the 32-bit test program too:
in a 64-bit prefix (WINEARCH=win64) it hands a 32-bit executable to the
32-bit loader of the wine32 package by itself. /usr/bin/wine is never used:
it picks its loader by what is installed.

The cache lives in $NUPPEL_E2E_CACHE (by default ~/.cache/nuppel-e2e). The
template's name carries a hash of this file and of the installed Wine, so a
change to how the prefix is set up (or a Wine upgrade) makes a fresh one.
Several runs may start at once: the template and the locale are made under
a lock (flock on the cache's "lock" file).
"""

import fcntl
import hashlib
import os
import shutil
import subprocess
import tempfile
from contextlib import contextmanager
from pathlib import Path

WINE64 = "/usr/lib/wine/wine64"
# Wine finds its server through WINESERVER; naming it keeps the loader and the
# server from the same package, whatever /usr/bin/wine points to.
WINESERVER = "/usr/lib/wine/wineserver"
MARLETT = Path("/usr/share/wine/fonts/marlett.ttf")

# The registry of the template. A virtual desktop of its own for every run;
# EnableShell gives it a taskbar with a notification area, which Wine shows by
# default only on a desktop named "shell". The Japanese replacements let
# dialogs, menus and captions show Japanese text.
TEMPLATE_REG = """Windows Registry Editor Version 5.00

[HKEY_CURRENT_USER\\Software\\Wine\\Explorer]
"Desktop"="Default"

[HKEY_CURRENT_USER\\Software\\Wine\\Explorer\\Desktops]
"Default"="1024x768"

[HKEY_CURRENT_USER\\Software\\Wine\\Explorer\\Desktops\\Default]
"EnableShell"=dword:00000001

[HKEY_CURRENT_USER\\Software\\Wine\\Fonts\\Replacements]
"ＭＳ Ｐゴシック"="IPAPGothic"
"MS UI Gothic"="IPAPGothic"

[HKEY_CURRENT_USER\\Software\\Wine\\WineDbg]
"ShowCrashDialog"=dword:00000000
"""


def cache_dir():
    explicit = os.environ.get("NUPPEL_E2E_CACHE")
    if explicit:
        return Path(explicit)
    base = os.environ.get("XDG_CACHE_HOME") or Path.home() / ".cache"
    return Path(base) / "nuppel-e2e"


def environment(prefix, display=None, cache=None):
    """The environment of a Wine process in PREFIX (on DISPLAY, if given).

    Wine runs in a Japanese locale, which makes its ANSI code page 932 as on
    the Windows the program is written for; under C.UTF-8 it is 1252 and
    Japanese text turns into question marks and boxes. Only Wine gets the
    locale, so the tests' own tools keep speaking English."""
    env = dict(os.environ)
    env.update(
        WINEPREFIX=str(prefix),
        WINEARCH="win64",
        WINESERVER=WINESERVER,
        WINEDEBUG="-all",
        # No Mono or Gecko download prompts, and no menu entries written into $HOME.
        WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d",
        LOCPATH=str((cache or cache_dir()) / "locale"),
        LANG="ja_JP.UTF-8",
        LC_ALL="",
        LANGUAGE="",
    )
    if display is None:
        env.pop("DISPLAY", None)
    else:
        env["DISPLAY"] = display
    return env


def winepath(path):
    """PATH as a Windows path: Z: maps the Unix root in every prefix."""
    return "Z:" + str(path).replace("/", "\\")


def cache_key():
    """This file's hash and the installed Wine's versions: a prefix made
    without the 32-bit Wine lacks its 32-bit system, so wine32 counts too."""
    digest = hashlib.sha256(Path(__file__).read_bytes())
    versions = subprocess.run(
        ["dpkg-query", "-W", "-f=${Package}:${Architecture} ${Version}\n", "wine64", "wine32:i386"],
        capture_output=True,
        text=True,
        check=False,
    ).stdout
    digest.update(versions.encode())
    return digest.hexdigest()[:16]


@contextmanager
def _locked(cache):
    with open(cache / "lock", "w") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        yield


def _make_locale(cache):
    locales = cache / "locale"
    if (locales / "ja_JP.UTF-8" / "LC_CTYPE").is_file():
        return
    tmp = Path(tempfile.mkdtemp(prefix="locale.", dir=cache))
    subprocess.run(
        ["localedef", "-i", "ja_JP", "-f", "UTF-8", str(tmp / "ja_JP.UTF-8")],
        capture_output=True,
        check=False,
    )
    if not (tmp / "ja_JP.UTF-8" / "LC_CTYPE").is_file():
        shutil.rmtree(tmp, ignore_errors=True)
        raise RuntimeError("localedef could not make ja_JP.UTF-8")
    shutil.rmtree(locales, ignore_errors=True)
    tmp.rename(locales)


def _make_template(cache, template):
    tmp = Path(tempfile.mkdtemp(prefix="prefix.", dir=cache))
    prefix = tmp / "pfx"
    env = environment(prefix, cache=cache)
    log_path = tmp / "wineboot.log"
    with open(log_path, "w") as log:

        def run(*args):
            subprocess.run(args, env=env, stdout=log, stderr=subprocess.STDOUT, check=True, timeout=300)

        try:
            run(WINE64, "wineboot", "-i")
            # regedit reads the Japanese value names correctly only from UTF-16.
            reg = tmp / "template.reg"
            reg.write_bytes(b"\xff\xfe" + TEMPLATE_REG.encode("utf-16-le"))
            run(WINE64, "regedit", "/S", winepath(reg))
            run(WINESERVER, "-w")
        except (subprocess.CalledProcessError, subprocess.TimeoutExpired) as error:
            raise RuntimeError(f"making the Wine prefix failed ({error}); see {log_path}") from error
    # Without Marlett Wine draws the caption buttons as "0 1 r". Only this one
    # font: Wine's Tahoma would take over from the Japanese replacements.
    shutil.copy(MARLETT, prefix / "drive_c/windows/Fonts/")
    if '"Default"="1024x768"' not in (prefix / "user.reg").read_text(errors="replace"):
        raise RuntimeError(f"the template prefix in {tmp} lacks its virtual desktop setting")
    for old in cache.glob("prefix-*"):
        shutil.rmtree(old, ignore_errors=True)
    prefix.rename(template)
    shutil.rmtree(tmp, ignore_errors=True)


def prepare():
    """Makes sure the template prefix and the locale exist; returns the
    template's path."""
    cache = cache_dir()
    cache.mkdir(parents=True, exist_ok=True)
    template = cache / f"prefix-{cache_key()}"
    with _locked(cache):
        _make_locale(cache)
        if not (template / "system.reg").is_file():
            print("e2e: making the Wine prefix template (once)", flush=True)
            _make_template(cache, template)
    return template


def copy_prefix(template, target):
    """A prefix of a run's own: hard links to the template, except the
    registry files, which wineserver rewrites in place and so must be real
    copies."""
    if subprocess.run(["cp", "-al", str(template), str(target)], capture_output=True).returncode != 0:
        subprocess.run(["cp", "-a", str(template), str(target)], check=True)
    for reg in template.glob("*.reg"):
        (target / reg.name).unlink()
        shutil.copy2(reg, target / reg.name)


def _value_line(lines, section, name):
    """The index of the line of the string value NAME under SECTION (as
    user.reg spells the key, e.g. Control Panel\\Colors) in user.reg's lines,
    or None."""
    head = "[" + section.replace("\\", "\\\\") + "]"
    inside = False
    for i, line in enumerate(lines):
        if line.startswith("["):
            inside = line.startswith(head)
        elif inside and line.startswith(f'"{name}"='):
            return i
    return None


def set_user_reg_value(prefix, section, name, value):
    """Sets the string value NAME under SECTION in a prefix whose wineserver
    is not running. The value must be there already."""
    path = Path(prefix) / "user.reg"
    lines = path.read_text(encoding="utf-8").split("\n")
    i = _value_line(lines, section, name)
    if i is None:
        raise KeyError(f"user.reg: no {name} under {section}")
    lines[i] = f'"{name}"="{value}"'
    path.write_text("\n".join(lines), encoding="utf-8")


def _set_dword(path, section, name, value):
    """Sets the dword NAME under SECTION in one of a prefix's registry files,
    adding it to the key if it is not there."""
    lines = path.read_text(encoding="utf-8").split("\n")
    line = f'"{name}"=dword:{value:08x}'
    head = "[" + section.replace("\\", "\\\\") + "]"
    start = next((i for i, text in enumerate(lines) if text.startswith(head)), None)
    if start is None:
        raise KeyError(f"{path.name}: no key {section}")
    end = next((i for i in range(start + 1, len(lines)) if lines[i].startswith("[")), len(lines))
    found = next((i for i in range(start + 1, end) if lines[i].startswith(f'"{name}"=')), None)
    if found is None:
        # After the key's own #time line, where wineserver writes its values.
        at = start + 2 if start + 1 < len(lines) and lines[start + 1].startswith("#time=") else start + 1
        lines.insert(at, line)
    else:
        lines[found] = line
    path.write_text("\n".join(lines), encoding="utf-8")


def set_dpi(prefix, dpi):
    """Makes Wine run at DPI (96 by default) in a prefix whose wineserver is
    not running: the user's setting and the machine's, which Wine reads both."""
    prefix = Path(prefix)
    _set_dword(prefix / "user.reg", r"Control Panel\Desktop", "LogPixels", dpi)
    fonts = r"System\CurrentControlSet\Hardware Profiles\Current\Software\Fonts"
    _set_dword(prefix / "system.reg", fonts, "LogPixels", dpi)


def user_reg_value(prefix, section, name):
    """The string value NAME under SECTION as the prefix's user.reg holds it
    on disk (up to date only once the prefix's wineserver is gone), or None."""
    lines = (Path(prefix) / "user.reg").read_text(encoding="utf-8", errors="replace").split("\n")
    i = _value_line(lines, section, name)
    return None if i is None else lines[i].split("=", 1)[1].strip('"')
