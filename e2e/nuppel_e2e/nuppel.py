"""nuppel.exe on a desktop: starting and ending it, finding and closing its
windows, its settings, its tray menu and perch, and polling the screen for
its sprite."""

import logging

from . import images, sprites, wine
from .harness import HarnessError, Record
from .polling import Miss, Timeout, wait_for

log = logging.getLogger("e2e")

IMAGE = "nuppel.exe"
# Its hidden main window, by its class: a lookup by "the unowned window
# without a caption" can pick a window of the process that is being
# destroyed (a menu, as it closes) and post into nothing.
MAIN_CLASS = "nuppel.mainform"
MAIN_WINDOW = {"class_": MAIN_CLASS, "process": IMAGE}
# Its settings key under HKEY_CURRENT_USER.
SETTINGS_KEY = r"Software\nuppel\setting"
# The message the shell sends to the tray icon's window; the mouse message
# comes as the x of a WM_MOUSEMOVE, as the shell sends it.
WM_LBUTTONUP = 514
WM_RBUTTONUP = 517
# The tray menu's items, from the top.
SEND_AWAY, OPTION, ABOUT, END = range(4)
# An open popup menu, as the harness finds it.
OPEN_MENU = {"class_": "#32768", "visible": True}
MENU_CLOSE_SECONDS = 5
# On the 1024 x 768 desktop: the notification area at the right end of the
# taskbar, and the task buttons left of it.
TRAY_REGION = (824, 748, 200, 20)
TASKBAR_BUTTONS_REGION = (0, 748, 824, 20)


def start(d, exe=None, output="nuppel.out", env=None, **popen):
    """Starts nuppel.exe (or EXE) and waits for its main window; returns its
    process (the Wine loader, which ends with it). POPEN goes to Popen (a
    stderr of its own, say)."""
    exe = exe or d.build.nuppel_exe
    if not exe.is_file():
        raise FileNotFoundError(f"no {exe}")
    process = d.wine([exe], output=output, env=env, **popen)
    wait_for("nuppel's main window", 30, lambda: main_window(d))
    log.info("nuppel started")
    return process


def main_window(d):
    """Its hidden main window, once it takes messages."""
    return d.h.record("post", "WM_NULL", 0, 0, **MAIN_WINDOW)


def running(d):
    try:
        d.h("pids", process=IMAGE)
        return True
    except HarnessError:
        return False


def wait_exit(d, process, seconds=10):
    """Waits until no nuppel.exe runs and the loader PROCESS has ended."""
    try:
        d.h("wait-exit", process=IMAGE, timeout=seconds * 1000)
    except HarnessError as error:
        raise Timeout(f"nuppel.exe still runs after {seconds}s ({error})") from error
    # The Unix side of the process ends with it.
    wait_for("nuppel's loader to end", 5, lambda: process.poll() is not None)


def close(d):
    """Asks its main window to close, as Windows does at log-off."""
    d.h("post", "WM_CLOSE", 0, 0, **MAIN_WINDOW)


def close_window(d, title):
    """Closes its window TITLE (a dialog, the message box) as the close box
    does, and waits until it is gone."""
    d.h("post", "WM_CLOSE", 0, 0, title=title, process=IMAGE, visible=True)
    d.h("wait-window", title=title, visible=True, gone=True, timeout=5000)


# ---- the tray menu -----------------------------------------------------------


def open_tray_menu(d, button=WM_RBUTTONUP):
    """Opens the tray menu as the shell does on a button's release over the
    icon, and waits for it to be on screen; returns the menu's lines."""
    d.h("post", "WM_MOUSEMOVE", 0, button, **MAIN_WINDOW)
    return d.h("wait-menu", timeout=5000)


def menu_closed(d):
    """Whether the open popup menu closes within MENU_CLOSE_SECONDS."""
    try:
        d.h("wait-window", gone=True, timeout=MENU_CLOSE_SECONDS * 1000, **OPEN_MENU)
        return True
    except HarnessError:
        return False


def dismiss_menu(d, tries=1):
    """Escape to the open popup menu, as often as TRIES, until it closes
    (a tick can take the key away: see pick); how many were sent again.
    Raises Timeout when the menu stays open."""
    for attempt in range(tries):
        d.h("post", "WM_KEYDOWN", "0x1b", 0, **OPEN_MENU)
        if menu_closed(d):
            return attempt
    raise Timeout(f"the menu stayed open after {tries} Escapes")


def pick(d, item, tries=1):
    """Opens the tray menu, picks ITEM with the keyboard and waits for the
    menu to close, so that the next look for an open menu does not find this
    one on its way out; answers how often the menu was opened or dismissed
    again.

    The menu's keys are posted, and a tick that falls while the menu is open
    and repaints (the target's rectangle changed) processes pending events
    itself: it takes the keys out of the queue before the menu's own loop
    sees them, and they are lost. With a 20 ms tick that happens now and
    then; with TRIES above one the menu is then dismissed and opened again,
    up to TRIES times in all. Raises Timeout when the last try fails."""
    again = 0
    for _ in range(tries):
        open_tray_menu(d)
        d.h("menu-pick", item)
        if menu_closed(d):
            return again
        log.info("the menu did not act on the keys for item %d; dismissed", item)
        again += 1 + dismiss_menu(d, tries)
    raise Timeout(f"the menu did not act on the keys for item {item}, {tries} times")


def tray_icons(d, before):
    """The tray icons: the blocks of the notification area that differ from
    the shot BEFORE, taken before any copy ran, left to right."""
    return images.changed_blocks(before.image, d.screenshot().image, TRAY_REGION)


def icons_are(d, before, n):
    icons = tray_icons(d, before)
    return icons if len(icons) == n else Miss(f"icons: {icons}")


def menu_of_icon(d, icon):
    """A real right click on the icon; the pid of the process whose menu
    opened, which is closed again."""
    x, y, w, h = icon
    d.xdotool("mousemove", x + w // 2, y + h // 2, "click", 3)
    menu = d.h.record("wait-menu", timeout=5000)
    dismiss_menu(d)
    return menu.int("pid")


def reg_get(d, name):
    """Its stored setting NAME (a HarnessError when it is missing)."""
    return d.h("reg-get", key=SETTINGS_KEY, value=name)[0]


def reg_set(d, name, data):
    d.h("reg-set", key=SETTINGS_KEY, value=name, data=data)


def stored_value_on_disk(d, name):
    """Its setting NAME as the prefix's user.reg holds it; only valid once
    the desktop's Wine has stopped."""
    return wine.user_reg_value(d.prefix, SETTINGS_KEY, name)


# ---- the perch ---------------------------------------------------------------


def perch_window(d):
    return d.h.record("find-window", title="Form1", process=IMAGE)


def perch_shown(d):
    """The perch window while it is shown; a HarnessError ("not yet" to a
    poll) while it is hidden."""
    return d.h.record("find-window", title="Form1", process=IMAGE, visible=True)


def default_perch_position(d):
    screen = d.h.record("screen")
    size = tuple(int(v) for v in screen["screen"].split(","))
    appbar = tuple(int(v) for v in screen["appbar"].split(","))
    try:
        bar = d.h.record("find-window", class_="Shell_TrayWnd").rect
    except HarnessError:
        bar = None
    return sprites.perch_default(size, appbar, bar)


def perch_at(d, place):
    """The perch window shown at its full size with its top-left at PLACE.
    Every draw shrinks it to nothing for a moment, so that the windows below
    repaint: a look at such a moment is no answer yet."""
    w = perch_window(d)
    if w.int("visible") != 1:
        return Miss("the perch window is hidden")
    x, y = place
    want = (x, y, x + sprites.PERCH_SHEET.w, y + sprites.PERCH_SHEET.h)
    return w if w.rect == want else Miss(f"perch at {w['rect']}")


# ---- the sprite on the screen ------------------------------------------------


def sprite_on_screen(d, sheet, bg, xs, ys, frames=None, only_above=None):
    """A screenshot, and a frame of SHEET composited over BG in it (see
    images.find_sprite); answers (Seen, shot). A shot that shows no sprite
    is kept as last-poll.png."""
    shot = d.screenshot()
    seen = images.find_sprite(sheet, bg, shot.image, xs, ys, frames, only_above)
    if not seen:
        shot.keep_as("last-poll")
        return seen
    return seen, shot


def wait_sprite(d, seconds, sheet, bg, xs, ys, frames=None, only_above=None):
    """Polls sprite_on_screen until it finds the sprite; (Seen, shot)."""
    return wait_for(
        f"{sheet.file} in x {xs[0]}..{xs[1]}, y {ys[0]}..{ys[1]}",
        seconds,
        lambda: sprite_on_screen(d, sheet, bg, xs, ys, frames, only_above),
    )


def wait_pose(d, seconds, pose, bg, rect, frames=None):
    """The sprite of POSE at one of its places on window RECT."""
    xs, ys = pose.places(rect)
    return wait_sprite(d, seconds, pose.sheet, bg, xs, ys, frames or pose.frames)


def wait_next_picture(d, pose, bg, seen, only_above=None):
    """Within the ticks a picture stays (and two seconds' slack), the sprite
    at the place of SEEN shows the other picture; (Seen, shot). ONLY_ABOVE
    as in images.find_sprite."""
    xs, ys = (seen.x, seen.x), (seen.y, seen.y)
    return wait_sprite(d, pose.ticks_per_frame + 2, pose.sheet, bg, xs, ys, pose.other_picture(seen.frame), only_above)


def taskbar_buttons(d):
    """Where the taskbar shows its buttons, the start button's among them
    (Wine's carry no text): their rectangles, left to right."""
    return sorted(Record(line).rect for line in d.h("taskbar") if line.startswith("child visible=1"))


def region_changed(d, before, region, name=None):
    """A screenshot that differs from BEFORE in the region; the shot."""
    shot = d.screenshot(name)
    changed = images.differ_in(before, shot.image, region)
    return shot if changed else changed


def at_rest(d, region=None, looks=2, name=None):
    """LOOKS screenshots in a row that agree in REGION (the whole screen by
    default): every window there has painted; the last one, kept as NAME."""
    shot = d.screenshot()
    for look in range(2, looks + 1):
        now = d.screenshot(name if look == looks else None)
        same = images.same_in(shot.image, now.image, region or (0, 0) + now.image.size)
        if not same:
            return same
        shot = now
    return shot
