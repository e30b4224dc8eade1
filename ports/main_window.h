// The hidden main window: it owns the one-second timer, the tray callback
// and the popup menu, and it is the program's lifetime.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "ports/types.h"

namespace nuppel {

enum class menu_item { mhide, moption, mabout, mend };

// The mouse messages that the tray icon's callback carries as x, with their
// Win32 numbers: the platform hands them on as the shell sends them.
inline constexpr int tray_lbuttonup = 514; // WM_LBUTTONUP
inline constexpr int tray_rbuttonup = 517; // WM_RBUTTONUP

class main_window_events {
public:
    virtual ~main_window_events() = default;
    // A tick of the main timer.
    virtual void on_tick() = 0;
    // The one-shot timer started by start_follow_up fired.
    virtual void on_follow_up() = 0;
    // Another program's window came to the front: on Windows at every change
    // of the foreground window (an out-of-context EVENT_SYSTEM_FOREGROUND
    // hook, posted, so that nobody waits on anybody); under Wine, which calls
    // no such hook, when the activation leaves the program's own windows
    // (WM_ACTIVATEAPP).
    virtual void on_foreground_changed() = 0;
    // The one-shot timer started by start_perch_check fired.
    virtual void on_perch_check() = 0;
    // WM_MOUSEMOVE in client pixels; the tray icon's callback arrives this way,
    // with the mouse message that happened over the icon as x.
    virtual void on_tray_notification(int x) = 0;
    // A menu item was picked.
    virtual void on_menu(menu_item item) = 0;
    // The platform or the user asks the window to close; never refused.
    virtual void on_close_request() = 0;
    // The shell (re)started, with a notification area that holds no icon of
    // ours: "TaskbarCreated", which the shell sends every top-level window.
    virtual void on_taskbar_created() = 0;
    // The screen's size or the monitors changed (WM_DISPLAYCHANGE), or the
    // work area did, with the taskbar (WM_SETTINGCHANGE with SPI_SETWORKAREA).
    virtual void on_display_change() = 0;
};

class main_window {
public:
    virtual ~main_window() = default;

    virtual window_handle handle() = 0;

    virtual void move(std::int32_t left, std::int32_t top) = 0;
    virtual void show() = 0;
    virtual void hide() = 0;

    // The main timer (1000 ms, running from creation).
    virtual void set_timer_enabled(bool enabled) = 0;
    // A one-shot timer: on_follow_up fires once, `ms` from now (one already
    // running starts over). The main timer keeps its own pace.
    virtual void start_follow_up(int ms) = 0;
    // Another one-shot timer, of its own: on_perch_check fires once, `ms`
    // from now.
    virtual void start_perch_check(int ms) = 0;

    // Posts the tray callback with `x` to the window again, as the shell
    // posts it: it is handled once the message loop gets to it.
    virtual void post_tray_notification(int x) = 0;

    virtual std::string menu_caption(menu_item item) = 0;
    virtual void set_menu_caption(menu_item item, std::string_view text) = 0;
    // Pops the menu up at the mouse pointer (either button picks) and returns
    // when it is closed; a picked item's on_menu has run to its end by then.
    virtual void popup_menu() = 0;

    // Destroys every window of the program and ends the process at once;
    // no close request runs. Does not return.
    [[noreturn]] virtual void end_program() = 0;
};

} // namespace nuppel
