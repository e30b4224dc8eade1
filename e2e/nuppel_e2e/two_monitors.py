"""A desktop of two 1024 x 768 monitors side by side, the primary on the
left: an X server with two screens of the dummy video driver joined by
Xinerama, and a prefix copy without Wine's virtual desktop, which can show
one monitor only.

    with TwoMonitorDesktop("second", artifacts) as d:
        d.h("open", title="メモ帳", rect="1200,100,1600,500", maximized=True)

What Wine 8 does there: it sees both monitors (SM_CMONITORS 2, DISPLAY2 at
1024,0,2048,768) only with UseXVidMode off, or its display enumeration
aborts; it draws nothing that a program copies to the screen right of x=1024
and reads black there; without a virtual desktop it has no visible taskbar
(Shell_TrayWnd is a hidden window of no size) and drags of a window are
erratic. So the cases look at places through window rectangles and the
program's own calls, not at pixels.
"""

from . import x_server
from .desktop import Desktop
from .polling import Miss, wait_for

MONITOR = (1024, 768)
PRIMARY = (0, 0, 1024, 768)
SECOND = (1024, 0, 2048, 768)

# Two screens of the dummy driver, the second right of the first, joined
# into one virtual screen. No input devices: the cases give no real input.
XORG_CONF = """Section "ServerFlags"
  Option "Xinerama" "on"
  Option "AutoAddDevices" "false"
  Option "AutoAddGPU" "false"
  Option "AllowMouseOpenFail" "true"
EndSection
{devices}
Section "ServerLayout"
  Identifier "two"
  Screen 0 "scr0"
  Screen 1 "scr1" RightOf "scr0"
EndSection
"""

HEAD = """Section "Device"
  Identifier "dev{n}"
  Driver "dummy"
  VideoRam 16384
  BusID "PCI:0:{bus}:0"
EndSection
Section "Monitor"
  Identifier "mon{n}"
  HorizSync 5.0-1000.0
  VertRefresh 5.0-200.0
  Modeline "{w}x{h}" 63.50 {w} 1072 1176 1328 {h} 771 775 798 -hsync +vsync
EndSection
Section "Screen"
  Identifier "scr{n}"
  Device "dev{n}"
  Monitor "mon{n}"
  DefaultDepth 24
  SubSection "Display"
    Depth 24
    Modes "{w}x{h}"
    Virtual {w} {h}
  EndSubSection
EndSection
"""


def xorg_conf():
    w, h = MONITOR
    return XORG_CONF.format(devices="".join(HEAD.format(n=n, bus=n + 1, w=w, h=h) for n in (0, 1)))


def without_virtual_desktop(user_reg):
    """user.reg's text with Wine's own desktop switched off (no Desktop value
    under Software\\Wine\\Explorer) and the X driver's XVidMode off."""
    out, inside = [], False
    for line in user_reg.split("\n"):
        if line.startswith("["):
            inside = line.startswith("[Software\\\\Wine\\\\Explorer]")
        elif inside and line.startswith('"Desktop"='):
            continue
        out.append(line)
    return "\n".join(out).rstrip("\n") + '\n\n[Software\\\\Wine\\\\X11 Driver]\n"UseXVidMode"="N"\n'


class TwoMonitorDesktop(Desktop):
    """A Desktop (see desktop.py) on two monitors; no wallpaper, and no
    taskbar to wait for."""

    def __init__(self, name, artifacts, **options):
        super().__init__(name, artifacts, wallpaper=False, **options)

    def _configure_prefix(self):
        user_reg = self.prefix / "user.reg"
        user_reg.write_text(without_virtual_desktop(user_reg.read_text(encoding="utf-8")), encoding="utf-8")

    def _start_x(self):
        conf = self.artifacts / "xorg.conf"
        conf.write_text(xorg_conf())
        command = ["Xorg", "-config", str(conf), "-logfile", str(self.artifacts / "xorg.log"), "-noreset"]
        command += ["-nolisten", "tcp", "-novtswitch", "-sharevts"]
        self._xvfb, self.display = x_server.start(command, self.output_file("xvfb.log"), seconds=30)

    def _wait_for_shell(self):
        with self._step("two monitors"):
            wait_for("Wine to see two monitors", 30, self._two_monitors)

    def _two_monitors(self):
        seen = self.monitors()
        return seen == [PRIMARY, SECOND] or Miss(f"monitors {seen}")

    def monitors(self):
        """Every monitor's rectangle as programs see it, the primary first."""
        lines = [line for line in self.h("monitors") if line.startswith("monitor ")]
        rects = []
        for line in sorted(lines, key=lambda line: "primary=1" not in line):
            rect = line.split("rect=", 1)[1].split()[0]
            rects.append(tuple(int(v) for v in rect.split(",")))
        return rects
