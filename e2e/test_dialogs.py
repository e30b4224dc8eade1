"""The two dialogs as a user sees them: in the dialog font their layouts were
made for, whatever the user has set for the other fonts of the system."""

import logging

from PIL import ImageDraw

from nuppel_e2e import images, nuppel
from nuppel_e2e.polling import Miss, wait_for

log = logging.getLogger("e2e")

# Menu item, caption, name of its pictures among the artifacts.
DIALOGS = ((nuppel.OPTION, "OPTION", "option"), (nuppel.ABOUT, "何かご用？", "about"))
# The message font, a good deal taller than the default of 12 pixels.
LARGE_MESSAGE_FONT = -24


def start_away(d):
    """nuppel started and sent away: nothing of it on the screen but its tray
    icon and the dialogs it opens."""
    process = nuppel.start(d)
    nuppel.pick(d, nuppel.SEND_AWAY)
    wait_for("the perch to be hidden", 5, lambda: nuppel.perch_window(d).int("visible") == 0)
    return process


def dialog_picture(d, item, title, name):
    """Opens the dialog from the tray menu, takes its picture once it has
    painted (two looks in a row alike) with the portrait blanked out (it
    blinks on its own clock), keeps it as NAME.png and closes the dialog
    again. Answers (rect, picture)."""
    nuppel.pick(d, item)
    records = d.h.records("texts", title=title, visible=True, timeout=5000)
    rect = records[0].rect
    portraits = [c.rect for c in records[1:] if c.get("class") == "Static" and not c.get("text")]
    left, top, right, bottom = rect

    def crop():
        picture = d.screenshot().image.crop(rect)
        draw = ImageDraw.Draw(picture)
        for pl, pt, pr, pb in portraits:
            draw.rectangle((pl - left, pt - top, pr - left - 1, pb - top - 1), fill=(0, 0, 0))
        return picture

    last = [crop()]

    def settled():
        now = crop()
        same = images.same_in(last[0], now, (0, 0, right - left, bottom - top))
        last[0] = now
        return now if same else Miss(f"{title} still changing: {same!r}")

    picture = wait_for(f"{title} painted", 10, settled)
    picture.save(d.artifacts / f"{name}.png")
    nuppel.close_window(d, title)
    return rect, picture


def test_dialog_font_ignores_the_message_font(desktop):
    d = desktop
    # The pointer off the dialogs, so that no tooltip shows on them.
    d.xdotool("mousemove", 5, 5)
    process = start_away(d)
    before = {title: dialog_picture(d, item, title, name) for item, title, name in DIALOGS}
    nuppel.pick(d, nuppel.END)
    nuppel.wait_exit(d, process)

    font = d.h.record("message-font", height=LARGE_MESSAGE_FONT)
    assert font.int("height") == LARGE_MESSAGE_FONT, f"the message font was not set: {font}"
    log.info("message font now %s", font)
    start_away(d)
    for item, title, name in DIALOGS:
        rect, picture = dialog_picture(d, item, title, f"{name}-large-message-font")
        want_rect, want = before[title]
        assert rect == want_rect, f"{title} at {rect} with the large message font, at {want_rect} before"
        same = images.same_in(want, picture, (0, 0, picture.width, picture.height))
        assert same, f"{title} looks different with the large message font: {same!r}"
        log.info("ok: %s looks the same", title)
