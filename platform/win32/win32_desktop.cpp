#include "platform/win32/win32_desktop.h"

#include <algorithm>
#include <cstdint>

#include <windows.h>
#include <dwmapi.h>
#include <shellapi.h>

#include "platform/win32/convert.h"
#include "platform/win32/helpers/handles.h"
#include "platform/win32/helpers/procedure.h"
#include "ports/arithmetic.h"

namespace nuppel::win32 {

// dwmapi is not imported: it is a system DLL, taken from the system
// directory only, as the common controls are, and where it or a function is
// missing, frame queries fall back to the window rectangle and the moment
// for repaints to a short wait.
win32_desktop::win32_desktop(message_pump& pump)
    : pump_(pump), dwmapi_(win32_handles::load_system_library(L"dwmapi.dll")),
      get_window_attribute_(
          find_procedure<get_window_attribute_fn>(dwmapi_.get(), "DwmGetWindowAttribute")),
      is_composition_enabled_(
          find_procedure<is_composition_enabled_fn>(dwmapi_.get(), "DwmIsCompositionEnabled")),
      flush_(find_procedure<flush_fn>(dwmapi_.get(), "DwmFlush")) {}

window_handle win32_desktop::foreground_window() { return to_handle(GetForegroundWindow()); }

int win32_desktop::window_text_length(window_handle wnd) {
    // The narrow call on purpose: a title that the ANSI code page cannot hold
    // still counts by what that call copies.
    char title[255];
    return GetWindowTextA(to_HWND(wnd), title, 255);
}

bool win32_desktop::is_dialog(window_handle wnd) {
    const HWND hwnd = to_HWND(wnd);
    // The dialog procedure at this build's index (8 in 64 bits, 4 in 32).
    // GetLastError is set by this call even when it succeeds, so only the
    // value counts.
    if (GetWindowLongPtrA(hwnd, DWLP_DLGPROC) != 0)
        return true;
    // A dialog of a program of the other bitness keeps its procedure at that
    // program's index, which this read does not reach: under Wine a 32-bit
    // program's dialog reads 0 here. Its window is of the system's dialog
    // class, as every dialog box without a class of its own is. Asked only
    // when the read found nothing: one more query for a plain window.
    return GetClassLongPtrW(hwnd, GCW_ATOM) == reinterpret_cast<ULONG_PTR>(WC_DIALOG);
}

bool win32_desktop::window_rect(window_handle wnd, rect& out) {
    RECT r{};
    if (!GetWindowRect(to_HWND(wnd), &r))
        return false;
    out = to_rect(r);
    return true;
}

namespace {

struct windows_at_search {
    win32_desktop::get_window_attribute_fn* get_window_attribute;
    std::vector<rect> left_over; // of the place, that no window so far covers
    std::vector<placed_window> found;
};

BOOL CALLBACK collect_window_at(HWND hwnd, LPARAM param) {
    auto& search = *reinterpret_cast<windows_at_search*>(param);
    // The rectangle first: most windows lie elsewhere, and need no more.
    RECT r{};
    if (!GetWindowRect(hwnd, &r))
        return TRUE;
    const rect b = to_rect(r);
    // WS_VISIBLE alone: a top-level window's parent is the desktop.
    if (!meets_any(search.left_over, b) || !(GetWindowLongW(hwnd, GWL_STYLE) & WS_VISIBLE))
        return TRUE;
    // A cloaked window (a suspended app's, on Windows 10 and 11) is visible
    // to the window manager and shows nothing: it neither shows the sprite
    // nor hides what lies below it.
    BOOL cloaked = FALSE;
    if (search.get_window_attribute &&
        SUCCEEDED(search.get_window_attribute(hwnd, DWMWA_CLOAKED, &cloaked, sizeof(cloaked))) &&
        cloaked)
        return TRUE;
    search.found.push_back({to_handle(hwnd), b});
    search.left_over = cut_away(search.left_over, b);
    return !search.left_over.empty();
}

} // namespace

// EnumWindows hands out the top-level windows in z-order, the top first, in
// one round trip.
std::vector<placed_window> win32_desktop::windows_at(const rect& place) {
    windows_at_search search{get_window_attribute_, {place}, {}};
    EnumWindows(collect_window_at, reinterpret_cast<LPARAM>(&search));
    return std::move(search.found);
}

// Physical pixels, as GetWindowRect's are in this per-monitor DPI aware
// process, so the two agree wherever the other is used. Without desktop
// composition, and under Wine (E_NOTIMPL), the call fails.
bool win32_desktop::visible_frame(window_handle wnd, rect& out) {
    RECT r{};
    if (!get_window_attribute_ ||
        FAILED(get_window_attribute_(to_HWND(wnd), DWMWA_EXTENDED_FRAME_BOUNDS, &r, sizeof(r))))
        return false;
    out = to_rect(r);
    return true;
}

void win32_desktop::flush_screen_at(const rect& area) {
    // A copy onto the screen DC may still be on its way (under Wine it waits
    // in the X connection until something flushes it). Reading a pixel of
    // the screen back waits for everything drawn before, so the windows'
    // repaint lands over what was just drawn, never under it.
    const rect& on = screen().virtual_screen;
    const auto inside = [](std::int32_t v, std::int32_t lo, std::int32_t hi) {
        return static_cast<int>(
            std::clamp<std::int64_t>(v, lo, std::max<std::int64_t>(lo, std::int64_t{hi} - 1)));
    };
    const unique_release_dc screen_dc = win32_handles::get_dc(nullptr);
    if (screen_dc)
        GetPixel(screen_dc.get().dc, inside(area.left, on.left, on.right),
                 inside(area.top, on.top, on.bottom));
}

// Each window erases and paints its part in its own thread. RDW_ERASENOW (or
// InvalidateRect(NULL, rc, TRUE)) would send the erase to other programs'
// windows and wait for each: a program that does not respond would hold us
// for as long as it hangs, and an erase arriving after its owner has painted
// would wipe what it drew. RDW_FRAME has the frames repaint too: under Wine
// every frame repainted is a notice to the desktop's process, whose taskbar
// then lays out all its buttons again, and a null window's invalidate
// reaches every window whose rectangle meets the area, also those hidden
// below others there.
void win32_desktop::invalidate(const rect& area) {
    flush_screen_at(area);
    const RECT r = to_RECT(area);
    RedrawWindow(nullptr, &r, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
}

void win32_desktop::invalidate_window(window_handle wnd, const rect& area) {
    const HWND hwnd = to_HWND(wnd);
    if (!hwnd)
        return;
    flush_screen_at(area);
    // RedrawWindow takes the window's client coordinates, which reach into
    // its frame where they are negative.
    RECT r = to_RECT(area);
    SetLastError(ERROR_SUCCESS); // a window at the screen's origin maps by 0
    if (MapWindowPoints(nullptr, hwnd, reinterpret_cast<POINT*>(&r), 2) == 0 &&
        GetLastError() != ERROR_SUCCESS)
        return;
    RedrawWindow(hwnd, &r, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
}

void win32_desktop::taskbar_pos(appbar_data& data) {
    APPBARDATA query{};
    query.cbSize = sizeof(query);
    if (SHAppBarMessage(ABM_GETTASKBARPOS, &query))
        data.rc = to_rect(query.rc);
}

// The primary taskbar's window, of the shell's own class. FindWindow with no
// title reads class names only: it sends the shell nothing.
bool win32_desktop::taskbar_window_rect(rect& out) {
    const HWND bar = FindWindowW(L"Shell_TrayWnd", nullptr);
    RECT r{};
    if (!bar || !GetWindowRect(bar, &r))
        return false;
    out = to_rect(r);
    return true;
}

namespace {

// The primary monitor first, the others in the system's order.
BOOL CALLBACK collect_monitor(HMONITOR monitor, HDC, RECT*, LPARAM list) {
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    if (!GetMonitorInfoW(monitor, &info))
        return TRUE;
    auto& monitors = *reinterpret_cast<std::vector<rect>*>(list);
    if (info.dwFlags & MONITORINFOF_PRIMARY)
        monitors.insert(monitors.begin(), to_rect(info.rcMonitor));
    else
        monitors.push_back(to_rect(info.rcMonitor));
    return TRUE;
}

} // namespace

// The process is per-monitor DPI aware, so these are physical pixels.
const win32_desktop::screen_size& win32_desktop::screen() {
    if (!screen_) {
        const int x = GetSystemMetrics(SM_XVIRTUALSCREEN), y = GetSystemMetrics(SM_YVIRTUALSCREEN);
        screen_ = screen_size{GetSystemMetrics(SM_CXSCREEN),
                              GetSystemMetrics(SM_CYSCREEN),
                              {x, y, x + GetSystemMetrics(SM_CXVIRTUALSCREEN),
                               y + GetSystemMetrics(SM_CYVIRTUALSCREEN)},
                              {}};
        EnumDisplayMonitors(nullptr, nullptr, collect_monitor,
                            reinterpret_cast<LPARAM>(&screen_->monitors));
    }
    return *screen_;
}

std::int32_t win32_desktop::screen_width() { return screen().width; }
std::int32_t win32_desktop::screen_height() { return screen().height; }
rect win32_desktop::virtual_screen() { return screen().virtual_screen; }
std::vector<rect> win32_desktop::monitors() { return screen().monitors; }

bool win32_desktop::is_desktop(window_handle wnd) {
    const HWND hwnd = to_HWND(wnd);
    if (!hwnd)
        return false;
    if (hwnd == GetDesktopWindow())
        return true;
    // The shell's desktop is more than its one window: clicking the bare
    // desktop of Windows 10 can bring a WorkerW window of the same thread to
    // the front. Without a shell (Wine's virtual desktop) there is none.
    const HWND shell = GetShellWindow();
    return shell && (hwnd == shell || GetWindowThreadProcessId(hwnd, nullptr) ==
                                          GetWindowThreadProcessId(shell, nullptr));
}

bool win32_desktop::has_caption(window_handle wnd) {
    return (GetWindowLongW(to_HWND(wnd), GWL_STYLE) & WS_CAPTION) == WS_CAPTION;
}

notification_state win32_desktop::user_notification_state() {
    QUERY_USER_NOTIFICATION_STATE state{};
    const bool ok = SUCCEEDED(SHQueryUserNotificationState(&state));
    // QUNS_NOT_PRESENT (1) to QUNS_APP (7, Windows 8; not in the Windows 7 headers).
    const int value = static_cast<int>(state);
    if (!ok || value < 1 || value > 7)
        return notification_state::accepts_notifications;
    return static_cast<notification_state>(value);
}

int screen_dpi() {
    const unique_release_dc screen = win32_handles::get_dc(nullptr);
    const int value = screen ? GetDeviceCaps(screen.get().dc, LOGPIXELSX) : 0;
    return value > 0 ? value : USER_DEFAULT_SCREEN_DPI;
}

void win32_desktop::process_pending_events() { pump_.process_pending(); }

void win32_desktop::let_uncovered_repaint() {
    // Composed, the screen shows the windows below from their last picture as
    // soon as the compositor next draws: at most a frame away.
    BOOL composed = FALSE;
    if (is_composition_enabled_ && flush_ && SUCCEEDED(is_composition_enabled_(&composed)) &&
        composed && SUCCEEDED(flush_()))
        return;
    // Otherwise (Windows without composition, Wine) the windows below repaint
    // when their programs get to it; a responsive one does within a
    // millisecond or two. Meanwhile the program's own sent and posted
    // messages are served, its input left for its own loop.
    LARGE_INTEGER frequency{}, start{}, now{};
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    const LONGLONG moment = frequency.QuadPart * 2 / 1000;
    for (;;) {
        QueryPerformanceCounter(&now);
        const LONGLONG left = moment - (now.QuadPart - start.QuadPart);
        if (left <= 0)
            return;
        const DWORD ms =
            static_cast<DWORD>((left * 1000 + frequency.QuadPart - 1) / frequency.QuadPart);
        if (MsgWaitForMultipleObjects(0, nullptr, FALSE, ms,
                                      QS_PAINT | QS_POSTMESSAGE | QS_SENDMESSAGE) == WAIT_OBJECT_0)
            pump_.process_pending();
    }
}

} // namespace nuppel::win32
