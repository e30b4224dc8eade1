"""The two dialogs as a user sees them: in the dialog font their layouts were
made for, whatever the user has set for the other fonts of the system, and
at 144 DPI each control where it is at 96, scaled, with nothing cut off."""

import logging

from PIL import Image, ImageChops, ImageDraw, ImageStat

from nuppel_e2e import images, nuppel
from nuppel_e2e.desktop import Desktop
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


def open_settled(d, item, title, name):
    """Opens the dialog from the tray menu and takes its picture once it has
    painted (two looks in a row alike) with the portrait blanked out (it
    blinks on its own clock), kept as NAME.png. Answers its records (the
    window's, then its children's) and the picture."""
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
    return records, picture


def dialog_picture(d, item, title, name):
    """The dialog's settled picture (open_settled), the dialog closed again.
    Answers (rect, picture)."""
    records, picture = open_settled(d, item, title, name)
    nuppel.close_window(d, title)
    return records[0].rect, picture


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


# The client areas of the layouts at 96 DPI, in pixels.
CLIENTS_AT_96 = {"OPTION": (225, 73), "何かご用？": (353, 233)}
# The texts in a font of their own: points and weight of "ＭＳ Ｐゴシック";
# every other text is in the dialog font.
GOTHIC = "ＭＳ Ｐゴシック"
OWN_FONTS = {
    "ヌプ丸": (26.25, False),
    "Ver. 1.92": (12, False),
    "ぼくのプロフィールだよ": (9, True),
    "作者のHP、遊びに来てね": (9, True),
    "メールアドレス、メールしてね": (9, True),
}
# The portrait picture's own size, and its sunken border a side.
PORTRAIT = (143, 197)
BORDER = 2
# The rows of the picture below its eyes, which the blink leaves alone.
BELOW_THE_EYES = 100


class Control:
    """A dialog's child: its place in the client area, and for a text what
    it needs on one line (its extent in its font, a text box's margins too),
    where that was measured."""

    def __init__(self, record, origin):
        left, top, right, bottom = record.rect
        self.id = record.int("id")
        self.visible = record.int("visible") == 1
        self.klass = record["class"]
        self.text = record.get("text", "")
        self.rect = (left - origin[0], top - origin[1], right - origin[0], bottom - origin[1])
        self.width, self.height = right - left, bottom - top
        self.needs = None

    def __repr__(self):
        return f"{self.klass} {self.id} {self.text!r} at {self.rect}"


def needs_on_one_line(d, title, control):
    """What the control's text takes in its font at this desktop's DPI, or
    None for a control that shows none of its own (buttons and check boxes
    draw theirs beside their frames and boxes)."""
    margins = 0
    text = control.text
    if control.klass == "Edit":
        box = d.h.record("text-box", title=title, visible=True, id=control.id)
        left, right = (int(v) for v in box["margins"].split(","))
        margins, text = left + right, box["text"]
    elif control.klass != "Static" or not text:
        return None
    if text in OWN_FONTS:
        points, bold = OWN_FONTS[text]
        extent = d.h.record("text-extent", text=text, face=GOTHIC, points=points, bold=bold)
    else:
        extent = d.h.record("text-extent", text=text)
    return extent.int("width") + margins


def measure_dialog(d, item, title, name):
    """Opens the dialog, measures its client area and every control, keeps
    its portrait's picture, and closes it again. Answers (client size, {id:
    Control}, the portrait's inner picture or None)."""
    records, _ = open_settled(d, item, title, name)
    left, top, right, bottom = d.h.record("client", title=title, visible=True).rect
    controls = {c.id: c for c in (Control(r, (left, top)) for r in records[1:])}
    for control in controls.values():
        control.needs = needs_on_one_line(d, title, control)
    shot = d.screenshot(f"{name}-whole").image
    portraits = [c for c in controls.values() if c.visible and c.klass == "Static" and not c.text]
    portrait = None
    if portraits:
        pl, pt, pr, pb = portraits[0].rect
        portrait = shot.crop((left + pl + BORDER, top + pt + BORDER, left + pr - BORDER, top + pb - BORDER))
    nuppel.close_window(d, title)
    return (right - left, bottom - top), controls, portrait


def scaled(pixels):
    """A 96-DPI length at 144 DPI, the half pixels dropped as the layouts' twips are."""
    return pixels * 3 // 2


def test_at_144_dpi_every_control_scales_as_one(artifacts):
    """Both dialogs at 96 and at 144 DPI: at 144 every control stands where
    it stands at 96, 1.5 times as far from the client area's corner, is at
    least 1.5 times as large (a label sized to its text: as its text), holds
    its whole text, and lies inside the client area; the portrait is its
    picture drawn 1.5 times as large, filling its frame."""
    seen = {}
    for dpi in (96, 144):
        folder = artifacts / f"{dpi}-dpi"
        folder.mkdir()
        with Desktop(f"dialogs-{dpi}", folder, dpi=dpi) as d:
            d.xdotool("mousemove", 5, 5)
            start_away(d)
            seen[dpi] = {title: measure_dialog(d, item, title, name) for item, title, name in DIALOGS}
    for _, title, _ in DIALOGS:
        (client96, controls96, portrait96) = seen[96][title]
        (client, controls, portrait) = seen[144][title]
        log.info("%s: client %s at 96 DPI, %s at 144", title, client96, client)
        assert client96 == CLIENTS_AT_96[title], f"{title}'s client area is {client96} at 96 DPI"
        assert client[0] >= scaled(client96[0]) and client[1] >= scaled(client96[1]), f"{title}: {client}"
        assert sorted(controls) == sorted(controls96), f"{title}: other controls at 144 DPI"
        for key, was in controls96.items():
            now = controls[key]
            log.info("%s: %r, needs %s; at 96 DPI %r", title, now, now.needs, was)
            assert now.rect[:2] == (scaled(was.rect[0]), scaled(was.rect[1])), f"{now} moved from {was}"
            if now.visible:
                assert now.rect[2] <= client[0] and now.rect[3] <= client[1], f"{now} reaches out of {client}"
            if now.klass == "Static" and not now.text:
                continue  # a picture, as large as its picture (below) in its border
            if now.needs is not None:
                assert now.width >= now.needs, f"{now} cuts off its text, which needs {now.needs}"
            sized_to_text = now.needs == now.width
            assert sized_to_text or now.width >= scaled(was.width), f"{now} is narrower than 1.5 times {was}"
            assert now.height >= scaled(was.height) or sized_to_text, f"{now} is lower than 1.5 times {was}"
        if portrait96 is None:
            continue
        assert portrait96.size == PORTRAIT, f"the portrait shows {portrait96.size} at 96 DPI"
        assert portrait.size == (scaled(PORTRAIT[0]), scaled(PORTRAIT[1])), f"the portrait shows {portrait.size}"
        # Scaled back, below the eyes it is the picture shown at 96.
        back = portrait.resize(PORTRAIT, Image.Resampling.BOX)
        region = (0, BELOW_THE_EYES, PORTRAIT[0], PORTRAIT[1])
        difference = ImageStat.Stat(ImageChops.difference(back.crop(region), portrait96.crop(region))).mean
        log.info("the portrait at 144 DPI scaled back differs by %s on average", difference)
        assert max(difference) < 12, f"the portrait at 144 DPI is not the picture scaled: {difference}"
