// What the engine asks of the desktop: the foreground window and its traits,
// the repaint of a place on the screen, the taskbar, the screen's metrics and
// the event pump.
#pragma once

#include <cstdint>
#include <vector>

#include "ports/types.h"

namespace nuppel {

// What the shell says the user is doing (SHQueryUserNotificationState), with
// the values of QUERY_USER_NOTIFICATION_STATE.
enum class notification_state {
    not_present = 1,             // the screen saver runs, the session is locked
    busy = 2,                    // a program in full screen, or presentation settings
    running_d3d_full_screen = 3, // a Direct3D program in exclusive full screen
    presentation_mode = 4,
    accepts_notifications = 5,
    quiet_time = 6,
    app = 7, // a Store app in front
};

// A top-level window and its rectangle (GetWindowRect).
struct placed_window {
    window_handle wnd = 0;
    rect bounds;
    friend bool operator==(const placed_window&, const placed_window&) = default;
};

class desktop {
public:
    virtual ~desktop() = default;

    // GetForegroundWindow; may be null.
    virtual window_handle foreground_window() = 0;
    // GetWindowTextA into a 255-character buffer: the number of characters
    // copied, 0 for a window without a title or a null window.
    virtual int window_text_length(window_handle wnd) = 0;
    // A dialog box: a dialog procedure is stored with the window
    // (DWLP_DLGPROC), whatever the bitness of the program that made it.
    // False on plain windows and on a null window.
    virtual bool is_dialog(window_handle wnd) = 0;
    // GetWindowRect; false, and `out` as it was, when the query fails.
    virtual bool window_rect(window_handle wnd, rect& out) = 0;
    // The shown top-level windows that show at `place`, top of the z-order
    // first: each whose rectangle meets a part of it that no window above
    // covers, until the windows so far cover all of it; the desktop's own
    // window is not among them. One query for the list, one for each window
    // passed (its rectangle) and one more for each that meets what is left
    // of the place (whether it is shown).
    virtual std::vector<placed_window> windows_at(const rect& place) = 0;
    // DwmGetWindowAttribute(DWMWA_EXTENDED_FRAME_BOUNDS): the window's frame
    // as the user sees it, without the invisible resize borders that Windows
    // 10 and 11 count in its window rectangle. False, and `out` as it was,
    // where the system reports none: without desktop composition, under Wine,
    // for a null or stale window.
    virtual bool visible_frame(window_handle wnd, rect& out) = 0;
    // Invalidates `area` of every window on the screen, their frames and the
    // desktop background included, and returns at once: each window erases
    // and repaints its part in its own thread, when it gets to it (a program
    // that does not respond, not before it responds again); the program's
    // own windows, when it processes events. Whatever was drawn on the screen
    // before the call is on it before any window repaints the area.
    virtual void invalidate(const rect& area) = 0;
    // The same for one window alone: its part of `area` (screen points), its
    // frame and the windows inside it included. Windows below it are left
    // alone, and so is a stale or null window.
    virtual void invalidate_window(window_handle wnd, const rect& area) = 0;
    // SHAppBarMessage(ABM_GETTASKBARPOS): fills data.rc; a failure leaves it.
    virtual void taskbar_pos(appbar_data& data) = 0;
    // The rectangle of the taskbar's own window (Shell_TrayWnd), the one the
    // user sees; false, and `out` as it was, where there is none.
    virtual bool taskbar_window_rect(rect& out) = 0;

    // The primary screen's size in physical pixels.
    virtual std::int32_t screen_width() = 0;
    virtual std::int32_t screen_height() = 0;
    // The virtual screen (SM_XVIRTUALSCREEN and its kin): the rectangle all
    // monitors lie in, which the screen's device context spans; the primary
    // screen when there is one monitor.
    virtual rect virtual_screen() = 0;

    // The rectangle of each monitor (rcMonitor), in screen pixels, the
    // primary's first.
    virtual std::vector<rect> monitors() = 0;
    // The desktop window, or a window of the shell's own desktop (the thread
    // of GetShellWindow): it covers the screen without being a program in
    // full screen.
    virtual bool is_desktop(window_handle wnd) = 0;
    // The window has a caption bar (WS_CAPTION): a window to work in, also
    // where it covers a whole monitor (maximized with the taskbar hidden).
    virtual bool has_caption(window_handle wnd) = 0;
    // SHQueryUserNotificationState; accepts_notifications where it fails.
    virtual notification_state user_notification_state() = 0;

    // Dispatches every event waiting in the queue (paints included), once.
    virtual void process_pending_events() = 0;
    // A short, bounded moment for the windows under a place the program just
    // uncovered to repaint it in their own processes: until the next pass of
    // the desktop's composition where there is one, else a few milliseconds
    // serving the program's own events. No other program is waited for
    // beyond that; one that does not respond in time is simply not shown.
    virtual void let_uncovered_repaint() = 0;
};

} // namespace nuppel
