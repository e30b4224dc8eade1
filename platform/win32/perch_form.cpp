#include "platform/win32/perch_form.h"

#include <windowsx.h>

#include "platform/win32/convert.h"

namespace nuppel::win32 {

namespace {

constexpr UINT_PTR timer1_id = 1;
constexpr UINT timer1_interval_ms = 500;
// post_deferred's message to the window itself.
constexpr UINT deferred_message = WM_APP + 1;

int buttons_of(WPARAM keys) {
    return ((keys & MK_LBUTTON) ? 1 : 0) | ((keys & MK_RBUTTON) ? 2 : 0) |
           ((keys & MK_MBUTTON) ? 4 : 0);
}

} // namespace

bool perch_form::load() {
    window_args args;
    args.class_name = L"nuppel.nuppelform";
    args.title = L"Form1";
    args.style = WS_POPUP;
    args.ex_style = WS_EX_TOOLWINDOW;
    // Owned by the hidden main window: a shell that gives unowned tool windows
    // a taskbar button (Wine's does) gives none to an owned one.
    args.owner = owner_hwnd_;
    // Painted from mainpic alone, so no background brush: nothing flickers.
    return window::create(args);
}

window_handle perch_form::handle() { return to_handle(hwnd()); }

// Painted straight into the window: one copy, without the round trips of a
// paint message. Any part that is invalid still gets its WM_PAINT, from the
// same picture.
void perch_form::refresh_picture() {
    if (!IsWindowVisible(hwnd()))
        return;
    const unique_release_dc dc = win32_handles::get_dc(hwnd());
    if (dc)
        BitBlt(dc.get().dc, 0, 0, mainpic_.width(), mainpic_.height(), to_HDC(mainpic_.dc()), 0, 0,
               SRCCOPY);
}

std::int32_t perch_form::left() {
    RECT r{};
    GetWindowRect(hwnd(), &r);
    return static_cast<std::int32_t>(r.left);
}

std::int32_t perch_form::top() {
    RECT r{};
    GetWindowRect(hwnd(), &r);
    return static_cast<std::int32_t>(r.top);
}

// The tick hides and parks the perch window before every edge pose, mostly
// when it is hidden and parked already: those calls are skipped, since each
// is a round trip to the window server.
void perch_form::move(std::int32_t x, std::int32_t y) {
    RECT r{};
    if (GetWindowRect(hwnd(), &r) && r.left == x && r.top == y)
        return;
    SetWindowPos(hwnd(), nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Every perch draw shrinks the window to nothing and gives it its size back
// a moment later. The shrink lets the windows below repaint the place it
// left, as they must where no compositor keeps their pixels. The growth asks
// no window to repaint (SWP_NOREDRAW): the window paints itself
// (refresh_picture), and without the flag Wine has the desktop's process
// repaint the place on every draw, a good part of a perched second's cost.
// Neither sends WM_WINDOWPOSCHANGING: the window does not move, and
// DefWindowProc's answer to it asks for the monitors, each a few round trips
// under Wine. A call for the size the window has already is skipped, since
// under Wine each SetWindowPos costs a few dozen round trips to the server.
void perch_form::resize(std::int32_t width, std::int32_t height) {
    RECT before{};
    if (!GetWindowRect(hwnd(), &before))
        return;
    const std::int64_t w = std::int64_t{before.right} - before.left;
    const std::int64_t h = std::int64_t{before.bottom} - before.top;
    if (w == width && h == height)
        return;
    const bool grows = width > w || height > h;
    SetWindowPos(hwnd(), nullptr, 0, 0, width, height,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOSENDCHANGING |
                     (grows ? SWP_NOREDRAW : 0));
}

void perch_form::set_bounds(std::int32_t x, std::int32_t y, std::int32_t width,
                            std::int32_t height) {
    RECT before{};
    if (GetWindowRect(hwnd(), &before) && before.left == x && before.top == y) {
        resize(width, height);
        return;
    }
    SetWindowPos(hwnd(), nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void perch_form::hide() {
    if (IsWindowVisible(hwnd()))
        ShowWindow(hwnd(), SW_HIDE);
}

bool perch_form::visible() const { return IsWindowVisible(hwnd()) != FALSE; }

void perch_form::bring_to_top(bool show) {
    // 0x53 = SWP_SHOWWINDOW | SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE; 0x13 without the show.
    const UINT flags = SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE | (show ? SWP_SHOWWINDOW : 0);
    SetWindowPos(hwnd(), HWND_TOPMOST, 0, 0, 0, 0, flags);
}

void perch_form::restack_on_top() {
    // The first call moves the window below the other always-on-top ones,
    // so that the second is a real change of its place: only then does
    // Wine's X driver restack its X window over the others.
    constexpr UINT flags = SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE;
    SetWindowPos(hwnd(), HWND_NOTOPMOST, 0, 0, 0, 0, flags);
    SetWindowPos(hwnd(), HWND_TOPMOST, 0, 0, 0, 0, flags);
}

void perch_form::set_timer_enabled(bool enabled) {
    if (!enabled)
        timer1_.reset();
    else if (!timer1_)
        timer1_ = win32_handles::set_timer(hwnd(), timer1_id, timer1_interval_ms);
}

void perch_form::begin_drag() {
    // The press that started the drag ends inside the system's move loop,
    // which takes the button release, so it never becomes a click.
    pressed_ = false;
    ReleaseCapture();
    SendMessageW(hwnd(), WM_NCLBUTTONDOWN, HTCAPTION, 0);
}

point perch_form::message_point() {
    // Screen coordinates, signed: a monitor left of or above the primary
    // one has negative ones.
    const DWORD at = GetMessagePos();
    return {GET_X_LPARAM(at), GET_Y_LPARAM(at)};
}

void perch_form::post_deferred() { PostMessageW(hwnd(), deferred_message, 0, 0); }

void perch_form::paint() {
    const unique_end_paint paint = win32_handles::begin_paint(hwnd());
    if (!paint)
        return;
    const RECT& r = paint.get().ps.rcPaint;
    // Only what mainpic holds; BitBlt clips to both.
    BitBlt(paint.get().dc(), r.left, r.top, r.right - r.left, r.bottom - r.top,
           to_HDC(mainpic_.dc()), r.left, r.top, SRCCOPY);
}

void perch_form::on_button_up(LPARAM lparam) {
    const bool was_pressed = pressed_;
    pressed_ = false;
    if (GetCapture() == hwnd())
        ReleaseCapture();
    RECT client{};
    GetClientRect(hwnd(), &client);
    const POINT at{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
    // Like a button: the release must come over the window to count.
    if (was_pressed && PtInRect(&client, at) && events_)
        events_->on_perch_click();
}

LRESULT perch_form::handle_message(UINT msg, WPARAM wparam, LPARAM lparam) {
    switch (msg) {
    case WM_PAINT: paint(); return 0;
    case WM_ERASEBKGND: return 1; // the paint covers everything
    case WM_CLOSE:
        // Asked from outside (a task list closing every window of the
        // program): the perch window goes only with the program, which the
        // main window's close request ends, saving this window's position.
        return 0;
    case WM_TIMER:
        if (wparam == timer1_id && events_)
            events_->on_perch_timer();
        return 0;
    case WM_LBUTTONDOWN:
        // The mouse is captured on the press, so that a release outside the
        // window is seen too; begin_drag hands it on to the move loop.
        pressed_ = true;
        SetCapture(hwnd());
        if (events_)
            events_->on_perch_pressed(message_point());
        return 0;
    case WM_LBUTTONUP: on_button_up(lparam); return 0;
    case WM_CAPTURECHANGED:
        if (reinterpret_cast<HWND>(lparam) != hwnd())
            pressed_ = false;
        return 0;
    case WM_MOUSEMOVE:
        if (events_)
            events_->on_perch_mouse_move(buttons_of(wparam));
        return 0;
    case WM_WINDOWPOSCHANGING:
        on_moving(*reinterpret_cast<const WINDOWPOS*>(lparam));
        return window::handle_message(msg, wparam, lparam);
    case deferred_message:
        if (events_)
            events_->on_perch_deferred();
        return 0;
    case WM_ENTERSIZEMOVE: in_move_loop_ = true; return 0;
    case WM_EXITSIZEMOVE: in_move_loop_ = false; return 0;
    case WM_MOVE:
        if (in_move_loop_ && events_)
            events_->on_perch_dragged();
        return 0;
    default: return window::handle_message(msg, wparam, lparam);
    }
}

void perch_form::on_moving(const WINDOWPOS& pos) {
    if ((pos.flags & SWP_NOMOVE) != 0 || !events_)
        return;
    RECT now{};
    if (GetWindowRect(hwnd(), &now) && (now.left != pos.x || now.top != pos.y))
        events_->on_perch_moving(pos.x, pos.y);
}

void perch_form::on_destroyed() { (void)timer1_.release(); }

} // namespace nuppel::win32
