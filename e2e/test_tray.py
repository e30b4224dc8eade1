"""The tray icon and its popup menu: what the menu says, sending the
character away and calling it back, END, the two dialogs, and the icon after
the shell restarted."""

import logging
import time

from nuppel_e2e import images, nuppel, wine
from nuppel_e2e.harness import rect_arg
from nuppel_e2e.polling import Miss, holds_for, wait_for
from nuppel_e2e.sprites import SEATED

log = logging.getLogger("e2e")

WINDOW = (200, 300, 600, 600)
MENU_ITEMS = "ボッコのところに遊びにやる|OPTION|ABOUT|END"
MENU_ITEMS_AWAY = "戻っておいで|OPTION|ABOUT|END"
SCREEN_W, SCREEN_H = 1024, 768


class Seated:
    """nuppel over a titled window: the background shot before it drew, its
    process, and once it sits on the window's top edge, where."""

    def __init__(self, d, sit=True):
        self.d = d
        d.h("open", title="メモ帳", rect=rect_arg(WINDOW))
        self.bg = d.screenshot("background")
        self.process = nuppel.start(d)
        if sit:
            self.sit()

    def sit(self):
        self.seen, _ = nuppel.wait_pose(self.d, 6, SEATED, self.bg.image, WINDOW)

    def block(self):
        """Where its frame's top part shows over the wallpaper above the
        window (the rows above the window's edge)."""
        return (self.seen.x, self.seen.y, SEATED.sheet.w, SEATED.at)


def expect_menu(d, items, name):
    """The open menu reads ITEMS; pictures of it are saved as NAME-*.bmp."""
    d.h("menu-match", items=items, save=wine.winepath(d.artifacts / name))
    log.info("ok: the menu reads %s", items)


def test_menu_opens_on_button_release(desktop):
    d = desktop
    Seated(d)
    # A right-button release over the icon opens it, and so does a left one.
    for button, name in ((nuppel.WM_RBUTTONUP, "menu-right"), (nuppel.WM_LBUTTONUP, "menu-left")):
        nuppel.open_tray_menu(d, button)
        d.screenshot(name)
        expect_menu(d, MENU_ITEMS, name)
    # The main window stays off screen while the menu is open.
    main = nuppel.main_window(d)
    left, top, _, _ = main.rect
    assert left >= SCREEN_W or top >= SCREEN_H or main.int("visible") == 0, f"the main window showed: {main}"


def test_send_away_and_call_back(desktop):
    d = desktop
    seated = Seated(d)

    def sprite_block_is_wallpaper():
        return images.shows_wallpaper(d.screenshot("wiped").image, seated.block())

    nuppel.pick(d, nuppel.SEND_AWAY)
    # The sprite is wiped at once and no tick draws it again while away.
    wait_for("the sprite to be wiped", 3, sprite_block_is_wallpaper)
    deadline = time.monotonic() + 3
    while time.monotonic() < deadline:
        clean = sprite_block_is_wallpaper()
        assert clean, f"the sprite came back while away: {clean!r}"
    nuppel.open_tray_menu(d)
    expect_menu(d, MENU_ITEMS_AWAY, "menu-away")
    nuppel.pick(d, nuppel.SEND_AWAY)
    # Back on the next tick, placed afresh somewhere on the same edge.
    nuppel.wait_pose(d, 4, SEATED, seated.bg.image, WINDOW)
    nuppel.open_tray_menu(d)
    expect_menu(d, MENU_ITEMS, "menu-back")


def test_end_wipes_removes_icon_and_ends(desktop):
    d = desktop
    seated = Seated(d, sit=False)
    # The icon shows in the notification area.
    wait_for(
        "the tray icon", 5, lambda: images.differ_in(seated.bg.image, d.screenshot("tray").image, nuppel.TRAY_REGION)
    )
    seated.sit()
    d.screenshot("with-icon")
    nuppel.pick(d, nuppel.END)
    nuppel.wait_exit(d, seated.process, 10)
    after = d.screenshot("ended").image
    gone = images.same_in(seated.bg.image, after, nuppel.TRAY_REGION)
    assert gone, f"the tray icon is still there: {gone!r}"
    wiped = images.shows_wallpaper(after, seated.block())
    assert wiped, f"END left the sprite on screen: {wiped!r}"


def test_icon_comes_back_when_the_shell_restarts(desktop):
    d = desktop
    seated = Seated(d, sit=False)
    wait_for("the tray icon", 5, lambda: nuppel.icons_are(d, seated.bg, 1))
    with_icon = d.screenshot("with-icon").image
    # A restarted shell has forgotten every icon, and says so to every
    # top-level window.
    d.h("tray-icon", main_of=nuppel.IMAGE, delete=True)

    def tray_shows(picture, name=None):
        return images.same_in(picture, d.screenshot(name).image, nuppel.TRAY_REGION)

    wait_for("the icon to be gone", 5, lambda: tray_shows(seated.bg.image, "gone"))
    d.h("broadcast", "TaskbarCreated")
    wait_for("the icon back", 5, lambda: tray_shows(with_icon, "back"))
    assert d.h.record("tray-icon", main_of=nuppel.IMAGE)["present"] == "1", "the shell holds no icon of nuppel's"
    # The same broadcast while the icon is there leaves one icon.
    d.h("broadcast", "TaskbarCreated")
    holds_for("one icon as before", 2, lambda: tray_shows(with_icon))
    # A real right click on it opens nuppel's menu, and END from there ends it.
    (icon,) = nuppel.icons_are(d, seated.bg, 1)
    assert nuppel.menu_of_icon(d, icon) == nuppel.main_window(d).int("pid"), "the icon's menu is not nuppel's"
    x, y, w, h = icon
    d.xdotool("mousemove", x + w // 2, y + h // 2, "click", 3)
    d.h("wait-menu", timeout=5000)
    d.h("menu-pick", nuppel.END)
    nuppel.wait_exit(d, seated.process, 10)


def open_dialog(d, seated, item, title, shot_name):
    """Picks ITEM from the tray menu and waits for the dialog TITLE to show;
    checks that it is in the middle of the screen (to a pixel, as the halves
    of an odd size round); its description and children."""
    nuppel.pick(d, item)
    dialog = d.h.records("texts", title=title, visible=True, timeout=5000)
    left, top, right, bottom = dialog[0].rect
    region = (left, top, right - left, bottom - top)
    wait_for(f"{title} on screen", 5, lambda: nuppel.region_changed(d, seated.bg.image, region, shot_name))
    cx, cy = left + right, top + bottom
    assert abs(cx - SCREEN_W) <= 2 and abs(cy - SCREEN_H) <= 2, f"not centred on the screen: {dialog[0]['rect']}"
    return dialog


def child(dialog, text):
    found = [c for c in dialog[1:] if c.get("text") == text]
    assert found, f"no control reading {text!r}: {dialog}"
    return found[0]


def centre(rect):
    left, top, right, bottom = rect
    return (left + right) // 2, (top + bottom) // 2


def hand_click(d, rect):
    """A hand's click in the middle of RECT: the pointer rests there before
    the press, and the release follows a moment later (a click at once was
    sometimes lost by Wine on a loaded machine)."""
    x, y = centre(rect)
    d.xdotool("mousemove", x, y, "sleep", "0.2", "mousedown", 1, "sleep", "0.1", "mouseup", 1)


UNTITLED_BOX = "タイトルの無いウインドウには現れない"
DIALOGS_BOX = "ダイアログウインドウには現れない"
OPTIONS_BUTTON = "これでいい？"


def expect_boxes(dialog, untitled, dialogs):
    """The options dialog's records show the box for untitled windows and the
    one for dialogs ticked (1) or clear (0) as given."""
    for text, want in ((UNTITLED_BOX, untitled), (DIALOGS_BOX, dialogs)):
        box = child(dialog, text)
        assert box.int("checked") == want, f"the box {text!r} should read {want}: {box}"


def confirm(d, dialog):
    """Clicks the options dialog's button and waits for the dialog to close."""
    hand_click(d, child(dialog, OPTIONS_BUTTON).rect)
    d.h("wait-window", title="OPTION", visible=True, gone=True, timeout=5000)


def test_option_dialog(desktop):
    d = desktop
    seated = Seated(d)
    dialog = open_dialog(d, seated, nuppel.OPTION, "OPTION", "option")
    # With nothing stored, both boxes are ticked.
    expect_boxes(dialog, 1, 1)
    untitled = child(dialog, UNTITLED_BOX)
    # Resting the pointer on a box shows its tooltip, a window of nuppel's
    # own (the common controls are loaded with the first dialog).
    x, y = centre(untitled.rect)
    d.xdotool("mousemove", x, y, "sleep", "0.1", "mousemove", x + 2, y)
    wait_for(
        "a tooltip over the box",
        5,
        lambda: d.h("find-window", class_="tooltips_class32", process=nuppel.IMAGE, visible=True),
    )
    # The button stores both options and closes the dialog.
    confirm(d, dialog)
    assert nuppel.reg_get(d, "option2") == "1"
    assert nuppel.reg_get(d, "option3") == "1"


def test_option_boxes_each_keep_their_own_option(desktop):
    """Stored apart, each box shows its own option and the button stores each
    box in its own key; a click on one box changes its option alone."""
    d = desktop
    nuppel.reg_set(d, "option2", "0")
    nuppel.reg_set(d, "option3", "1")
    seated = Seated(d)
    dialog = open_dialog(d, seated, nuppel.OPTION, "OPTION", "option")
    expect_boxes(dialog, 0, 1)
    confirm(d, dialog)
    assert (nuppel.reg_get(d, "option2"), nuppel.reg_get(d, "option3")) == ("0", "1"), "the boxes were stored swapped"

    dialog = open_dialog(d, seated, nuppel.OPTION, "OPTION", "option-again")
    expect_boxes(dialog, 0, 1)
    hand_click(d, child(dialog, UNTITLED_BOX).rect)

    def ticked():
        now = d.h.records("texts", title="OPTION", visible=True)
        return now if child(now, UNTITLED_BOX).int("checked") == 1 else Miss(f"the box is not ticked yet: {now}")

    expect_boxes(wait_for("the click to tick the box for untitled windows", 5, ticked), 1, 1)
    confirm(d, dialog)
    assert (nuppel.reg_get(d, "option2"), nuppel.reg_get(d, "option3")) == ("1", "1")


PROFILE_TEXTS = [
    "ヌプ丸",
    "Ver. 1.92",
    "ぼくのプロフィールだよ",
    "お名前：ヌッペル",
    "お国：ドイツ",
    "作者のHP、遊びに来てね",
    "メールアドレス、メールしてね",
    "もういいの？",
]


def test_about_dialog(desktop):
    d = desktop
    seated = Seated(d)
    dialog = open_dialog(d, seated, nuppel.ABOUT, "何かご用？", "about")
    for text in PROFILE_TEXTS:
        child(dialog, text)
    assert nuppel.running(d), "nuppel ended"
