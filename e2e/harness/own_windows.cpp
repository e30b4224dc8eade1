// The windows the tests put on the desktop: plain titled windows that the
// mascot climbs on, dialogs and untitled windows that its options exclude,
// and a full-screen wallpaper at the bottom whose pattern makes every pixel
// of a misplaced or badly composited sprite stand out.
#include "harness.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "platform/win32/helpers/dib.h"

namespace harness {
namespace {

using namespace nuppel::win32;

const wchar_t* const window_class = L"nuppel_harness_window";

struct own_window {
    HWND hwnd = nullptr;
    COLORREF color = RGB(40, 90, 160);
    bool pattern = false;
    bool wallpaper = false;
    unique_brush brush;
    // The pattern, drawn once: a wallpaper that repaints at once keeps the
    // time short in which a repaint of the screen has wiped the sprite and
    // the program has not drawn it again. Released in reverse: the DC's own
    // bitmap goes back in, then the pattern is deleted, then the DC.
    unique_delete_dc pattern_dc;
    unique_bitmap pattern_bitmap;
    unique_select_object pattern_selection;
};

std::vector<std::unique_ptr<own_window>>& registry() {
    static std::vector<std::unique_ptr<own_window>> windows;
    return windows;
}

bool serving_one_shot() {
    static const bool one_shot = [] {
        int argc = 0;
        const auto argv = win32_handles::command_line_to_argv(GetCommandLineW(), argc);
        return !argv || argc < 2 || std::wstring(argv.get()[1]) != L"serve";
    }();
    return one_shot;
}

void forget(HWND hwnd) {
    auto& windows = registry();
    auto it = std::find_if(windows.begin(), windows.end(),
                           [&](const auto& w) { return w->hwnd == hwnd; });
    if (it == windows.end())
        return;
    windows.erase(it);
    if (windows.empty() && serving_one_shot())
        PostQuitMessage(0);
}

own_window* lookup(HWND hwnd) {
    for (auto& w : registry())
        if (w->hwnd == hwnd)
            return w.get();
    return nullptr;
}

// The wallpaper: soft colours that change from pixel to pixel, so that a
// sprite composited one pixel off, or a background not let through bit for
// bit, shows up; every seventh 16-pixel tile is a black and white checker,
// since black and white are where masked compositing goes wrong first.
COLORREF pattern_at(int x, int y) {
    if ((x / 16 + 3 * (y / 16)) % 7 == 0)
        return ((x + y) & 1) ? RGB(0, 0, 0) : RGB(255, 255, 255);
    return RGB(190 + (x % 37), 200 + (y % 31), 235 - ((x + 2 * y) % 29));
}

// Fills the window's pattern bitmap, which covers its client area; the
// pattern follows screen positions.
void make_pattern(own_window& w) {
    RECT client;
    GetClientRect(w.hwnd, &client);
    int width = client.right - client.left;
    int height = client.bottom - client.top;
    if (width <= 0 || height <= 0)
        return;
    POINT origin{0, 0};
    ClientToScreen(w.hwnd, &origin);

    BITMAPINFO info{};
    info.bmiHeader = top_down_header(width, height, 32);
    void* bits = nullptr;
    unique_bitmap bitmap;
    {
        const auto screen = win32_handles::get_dc(nullptr);
        bitmap = win32_handles::create_dib_section(screen.get().dc, info, &bits);
    }
    if (!bits)
        return;
    auto* pixels = static_cast<DWORD*>(bits);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            COLORREF c = pattern_at(origin.x + x, origin.y + y);
            pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] =
                (static_cast<DWORD>(GetRValue(c)) << 16) | (static_cast<DWORD>(GetGValue(c)) << 8) |
                GetBValue(c);
        }
    }
    unique_delete_dc dc = win32_handles::create_compatible_dc(nullptr);
    unique_select_object selection = win32_handles::select_object(dc.get(), bitmap.get());
    if (!selection)
        return;
    w.pattern_dc = std::move(dc);
    w.pattern_bitmap = std::move(bitmap);
    w.pattern_selection = std::move(selection);
}

void paint(own_window& w) {
    const unique_end_paint paint = win32_handles::begin_paint(w.hwnd);
    if (!paint)
        return;
    const RECT& area = paint.get().ps.rcPaint;
    RECT client;
    GetClientRect(w.hwnd, &client);
    if (w.pattern && w.pattern_dc) {
        BitBlt(paint.get().dc(), area.left, area.top, area.right - area.left,
               area.bottom - area.top, w.pattern_dc.get(), area.left, area.top, SRCCOPY);
    } else {
        FillRect(paint.get().dc(), &client, w.brush.get());
    }
}

LRESULT CALLBACK window_proc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
    own_window* w = lookup(hwnd);
    switch (msg) {
    case WM_ERASEBKGND: return 1; // WM_PAINT fills every pixel
    case hang_message: Sleep(static_cast<DWORD>(wparam)); return 0;
    case WM_PAINT:
        if (w) {
            paint(*w);
            return 0;
        }
        break;
    case WM_WINDOWPOSCHANGING:
        // The wallpaper stays below everything, whoever is activated.
        if (w && w->wallpaper) {
            auto* pos = reinterpret_cast<WINDOWPOS*>(lparam);
            pos->hwndInsertAfter = HWND_BOTTOM;
            pos->flags &= ~static_cast<UINT>(SWP_NOZORDER);
        }
        break;
    case WM_MOUSEACTIVATE:
        if (w && w->wallpaper)
            return MA_NOACTIVATE;
        break;
    case WM_CLOSE: DestroyWindow(hwnd); return 0;
    case WM_NCDESTROY: forget(hwnd); break;
    default: break;
    }
    return DefWindowProcW(hwnd, msg, wparam, lparam);
}

INT_PTR CALLBACK dialog_proc(HWND hwnd, UINT msg, WPARAM, LPARAM) {
    own_window* w = lookup(hwnd);
    switch (msg) {
    case WM_INITDIALOG: return FALSE;
    case WM_CTLCOLORDLG:
        if (w)
            return reinterpret_cast<INT_PTR>(w->brush.get());
        break;
    case WM_CLOSE: DestroyWindow(hwnd); return TRUE;
    case WM_NCDESTROY: forget(hwnd); break;
    default: break;
    }
    return FALSE;
}

// A dialog made from a template in memory, so that the window really is a
// dialog (its DWLP_DLGPROC is set) as those of other programs are.
HWND create_dialog(const std::wstring& title) {
    alignas(4) WORD buffer[64] = {};
    auto* tmpl = reinterpret_cast<DLGTEMPLATE*>(buffer);
    tmpl->style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    tmpl->cdit = 0;
    tmpl->cx = 100;
    tmpl->cy = 50;
    WORD* p = reinterpret_cast<WORD*>(tmpl + 1);
    *p++ = 0; // no menu
    *p++ = 0; // default dialog class
    *p++ = 0; // title set below, since it may not fit here
    HWND hwnd =
        CreateDialogIndirectParamW(GetModuleHandleW(nullptr), tmpl, nullptr, dialog_proc, 0);
    if (hwnd)
        SetWindowTextW(hwnd, title.c_str());
    return hwnd;
}

HWND own_target(const command& cmd, reply& out) {
    if (cmd.has("hwnd")) {
        HWND hwnd = reinterpret_cast<HWND>(
            static_cast<UINT_PTR>(std::strtoull(cmd.get("hwnd").c_str(), nullptr, 0)));
        if (lookup(hwnd))
            return hwnd;
        out.fail("no window of ours with that handle");
        return nullptr;
    }
    std::wstring title = to_wide(cmd.get("title"));
    for (auto& w : registry()) {
        wchar_t text[512] = {};
        GetWindowTextW(w->hwnd, text, 512);
        if (title == text)
            return w->hwnd;
    }
    out.fail("no window of ours titled '" + cmd.get("title") + "'");
    return nullptr;
}

// Wine hands the foreground over through its server and the window manager,
// so on a loaded machine it can come a while after the calls return; the
// tests look at the foreground window, so wait for it (with a deadline).
bool bring_to_front(HWND hwnd) {
    SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    SetForegroundWindow(hwnd);
    SetActiveWindow(hwnd);
    const DWORD start = GetTickCount();
    while (GetForegroundWindow() != hwnd) {
        if (GetTickCount() - start > 5000)
            return false;
        pump_for(20);
    }
    return true;
}

} // namespace

void register_own_classes() {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = window_proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = window_class;
    RegisterClassExW(&wc);
}

// A hidden window of ours that owns the wallpaper (owned windows get no
// taskbar button) and the menus the harness opens itself.
HWND harness_owner() {
    static HWND owner =
        CreateWindowExW(WS_EX_TOOLWINDOW, L"STATIC", L"nuppel harness", WS_POPUP, 0, 0, 1, 1,
                        nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    return owner;
}

int own_window_count() { return static_cast<int>(registry().size()); }

void open_window(const command& cmd, reply& out) {
    auto w = std::make_unique<own_window>();
    w->wallpaper = cmd.has("wallpaper");
    w->pattern = w->wallpaper || cmd.has("pattern");
    if (cmd.has("color")) {
        unsigned long rgb = std::strtoul(cmd.get("color").c_str(), nullptr, 16);
        w->color = RGB((rgb >> 16) & 0xff, (rgb >> 8) & 0xff, rgb & 0xff);
    }
    w->brush = win32_handles::create_solid_brush(w->color);

    RECT rect{100, 100, 500, 400};
    if (w->wallpaper) {
        // Wine stacks its taskbar below a bottom-most window that covers it,
        // so the wallpaper leaves the taskbar's strip free.
        rect = RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
        HWND taskbar = FindWindowW(L"Shell_TrayWnd", nullptr);
        RECT bar{};
        if (taskbar && IsWindowVisible(taskbar) && GetWindowRect(taskbar, &bar) && bar.top > 0)
            rect.bottom = bar.top;
    }
    if (cmd.has("rect") && !parse_rect(cmd.get("rect"), rect)) {
        out.fail("bad --rect, want l,t,r,b");
        return;
    }
    std::wstring title =
        cmd.has("untitled") ? std::wstring() : to_wide(cmd.get("title", "harness window"));

    own_window* raw = w.get();
    registry().push_back(std::move(w));
    HWND hwnd = nullptr;
    if (cmd.has("dialog")) {
        hwnd = create_dialog(title);
    } else if (raw->wallpaper) {
        hwnd = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, window_class, title.c_str(),
                               WS_POPUP, rect.left, rect.top, rect.right - rect.left,
                               rect.bottom - rect.top, harness_owner(), nullptr,
                               GetModuleHandleW(nullptr), nullptr);
    } else {
        // --popup: no caption and no border, as a game or a film in full
        // screen has.
        const DWORD style = cmd.has("popup") ? WS_POPUP : WS_OVERLAPPEDWINDOW;
        hwnd = CreateWindowExW(0, window_class, title.c_str(), style, rect.left, rect.top,
                               rect.right - rect.left, rect.bottom - rect.top, nullptr, nullptr,
                               GetModuleHandleW(nullptr), nullptr);
    }
    if (!hwnd) {
        registry().pop_back();
        out.fail("window creation failed");
        return;
    }
    raw->hwnd = hwnd;
    if (raw->pattern)
        make_pattern(*raw);

    if (raw->wallpaper) {
        SetWindowPos(hwnd, HWND_BOTTOM, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    } else {
        SetWindowPos(hwnd, nullptr, rect.left, rect.top, rect.right - rect.left,
                     rect.bottom - rect.top, SWP_NOZORDER | SWP_NOACTIVATE);
        if (cmd.has("maximized")) {
            ShowWindow(hwnd, SW_SHOWMAXIMIZED);
        } else {
            ShowWindow(hwnd, cmd.has("noactivate") ? SW_SHOWNOACTIVATE : SW_SHOW);
        }
        if (!cmd.has("noactivate") && !bring_to_front(hwnd)) {
            out.fail("the window did not come to the foreground");
            return;
        }
    }
    UpdateWindow(hwnd);
    pump_for(0);
    out.say(describe_window(hwnd));
}

void move_window(const command& cmd, reply& out) {
    HWND hwnd = own_target(cmd, out);
    if (!hwnd)
        return;
    RECT rect;
    if (!parse_rect(cmd.get("rect"), rect)) {
        out.fail("bad --rect, want l,t,r,b");
        return;
    }
    SetWindowPos(hwnd, nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    // Painted afresh, whole, before the reply: a move carries the window's
    // pixels along as the screen shows them, with a sprite drawn over them,
    // and a tick that grabs its background at the new place before the
    // window repaints would keep a piece of the old sprite there.
    RedrawWindow(hwnd, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN);
    pump_for(0);
    out.say(describe_window(hwnd));
}

void close_window(const command& cmd, reply& out) {
    HWND hwnd = own_target(cmd, out);
    if (!hwnd)
        return;
    DestroyWindow(hwnd);
    pump_for(0);
}

void front_window(const command& cmd, reply& out) {
    HWND hwnd = own_target(cmd, out);
    if (!hwnd)
        return;
    if (!bring_to_front(hwnd)) {
        out.fail("the window did not come to the foreground");
        return;
    }
    pump_for(0);
    out.say(describe_window(hwnd));
}

// recolor --title T --color RRGGBB: the window turns that colour, painted
// at once, as a program whose content changes repaints it.
void recolor_window(const command& cmd, reply& out) {
    HWND hwnd = own_target(cmd, out);
    if (!hwnd)
        return;
    own_window* w = lookup(hwnd);
    const unsigned long rgb = std::strtoul(cmd.get("color").c_str(), nullptr, 16);
    w->color = RGB((rgb >> 16) & 0xff, (rgb >> 8) & 0xff, rgb & 0xff);
    w->brush = win32_handles::create_solid_brush(w->color);
    w->pattern = false;
    RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    pump_for(0);
    out.say(describe_window(hwnd));
}

void list_own_windows(reply& out) {
    for (auto& w : registry())
        out.say(describe_window(w->hwnd));
}

} // namespace harness
