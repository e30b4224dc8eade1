"""Start-up and shut-down of the real program: it starts invisibly, keeps to
its hidden main window, ends on a close request, and copes with settings
that are not numbers."""

from nuppel_e2e import images, nuppel
from nuppel_e2e.harness import rect_arg
from nuppel_e2e.polling import Miss, wait_for
from nuppel_e2e.sprites import SEATED

NOTEPAD = "メモ帳"
MAXIMIZED = "最大化"
WINDOW = (200, 300, 600, 600)
WS_EX_TOOLWINDOW = 0x80


def with_the_windows_button(d):
    """The taskbar's buttons, once the window's has come beside the start
    button: on a loaded machine the taskbar adds it a moment later."""
    buttons = nuppel.taskbar_buttons(d)
    return buttons if len(buttons) == 2 else Miss(f"the taskbar's buttons: {buttons}")


def test_starts_without_window_or_taskbar_button(desktop):
    d = desktop
    d.h("open", title=NOTEPAD, rect=rect_arg(WINDOW))
    buttons_before = wait_for(f"{NOTEPAD}'s taskbar button", 10, lambda: with_the_windows_button(d))
    before = d.screenshot("before")
    nuppel.start(d)

    # Its hidden main window: no caption text, a tool window, not shown.
    main = nuppel.main_window(d)
    assert main.int("visible") == 0
    assert main["title"] == ""
    assert main.int("exstyle") & WS_EX_TOOLWINDOW, f"main window lacks WS_EX_TOOLWINDOW: {main}"

    # Once the sprite is on the window the ticks run; still nothing of the
    # program is a window on screen, and the taskbar has no new button.
    nuppel.wait_pose(d, 6, SEATED, before.image, WINDOW)
    visible = d.h("windows", process=nuppel.IMAGE, visible=True)
    assert not visible, f"nuppel shows windows: {visible}"
    assert nuppel.taskbar_buttons(d) == buttons_before
    after = d.screenshot("after")
    same = images.same_in(before.image, after.image, nuppel.TASKBAR_BUTTONS_REGION)
    assert same, f"the taskbar's buttons changed: {same!r}"


def test_close_request_ends_it(desktop):
    d = desktop
    d.h("open", title=NOTEPAD, rect=rect_arg(WINDOW))
    process = nuppel.start(d)
    nuppel.close(d)
    nuppel.wait_exit(d, process, 10)
    assert not nuppel.running(d), "a nuppel.exe process is left"


def test_close_request_saves_perch_position(desktop):
    """With the perch on screen a close request stores its position, and the
    store outlasts the program: the prefix's registry file holds it."""
    d = desktop
    d.h("open", title=MAXIMIZED, maximized=True)
    process = nuppel.start(d)
    wait_for("the perch window", 6, lambda: nuppel.perch_shown(d))
    left, top, _, _ = nuppel.perch_window(d).rect
    nuppel.close(d)
    nuppel.wait_exit(d, process, 10)
    assert nuppel.reg_get(d, "mleft5") == str(left)
    assert nuppel.reg_get(d, "mtop5") == str(top)
    d.stop_wine()
    assert nuppel.stored_value_on_disk(d, "mleft5") == str(left)
    assert nuppel.stored_value_on_disk(d, "mtop5") == str(top)


def test_settings_that_are_no_numbers(desktop):
    """Settings are text in the registry; text that is no number must not
    stop the program from starting and drawing."""
    d = desktop
    for name, data in (("option2", "abc"), ("option3", ""), ("mleft5", "x1"), ("mtop5", "--")):
        nuppel.reg_set(d, name, data)
    d.h("open", title=NOTEPAD, rect=rect_arg(WINDOW))
    before = d.screenshot("before")
    nuppel.start(d)
    nuppel.wait_pose(d, 6, SEATED, before.image, WINDOW)
    assert nuppel.running(d), "nuppel ended"
    # And on the perch, whose position settings are junk too.
    d.h("open", title=MAXIMIZED, maximized=True)
    wait_for("the perch window", 6, lambda: nuppel.perch_shown(d))
    assert nuppel.running(d), "nuppel ended"
