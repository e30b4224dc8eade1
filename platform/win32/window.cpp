/*
 * Ties a Win32 window to a C++ object through the window's GWLP_USERDATA slot. create passes the
 * object along as the creation parameter, and window_proc stores it and routes messages to it
 * until WM_NCDESTROY cuts the link. hwnd_ is set during the creation call, so handle_message can
 * use it before create returns, while owner_ is filled only afterwards.
 */
#include "platform/win32/window.h"

namespace nuppel::win32 {

HINSTANCE module_instance() { return GetModuleHandleW(nullptr); }

namespace {

bool register_class(const window_args& args, WNDPROC proc) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    // A class registered earlier is reused as it is, whatever icons or background args brings now.
    if (GetClassInfoExW(module_instance(), args.class_name, &wc))
        return true;
    wc = WNDCLASSEXW{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = proc;
    wc.hInstance = module_instance();
    wc.hIcon = args.big_icon;
    wc.hIconSm = args.small_icon;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = args.background;
    wc.lpszClassName = args.class_name;
    return RegisterClassExW(&wc) != 0;
}

} // namespace

window::~window() {
    if (hwnd_) {
        // With the slot cleared, the messages sent by owner_.reset() go to DefWindowProcW, so
        // on_destroyed does not run on this path.
        SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
        hwnd_ = nullptr;
    }
    owner_.reset();
}

bool window::create(const window_args& args) {
    if (hwnd_ || !register_class(args, &window::window_proc))
        return false;
    owner_ = win32_handles::create_window_ex(args.ex_style, args.class_name, args.title, args.style,
                                             args.x, args.y, args.width, args.height, args.owner,
                                             nullptr, module_instance(), this);
    return owner_.valid();
}

void window::destroy() {
    // The owner gives the handle up in WM_NCDESTROY, so this closes it once.
    if (hwnd_)
        DestroyWindow(hwnd_);
}

LRESULT window::handle_message(UINT msg, WPARAM wparam, LPARAM lparam) {
    return DefWindowProcW(hwnd_, msg, wparam, lparam);
}

LRESULT CALLBACK window::window_proc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
    window* self = nullptr;
    if (msg == WM_NCCREATE) {
        self = static_cast<window*>(reinterpret_cast<CREATESTRUCTW*>(lparam)->lpCreateParams);
        self->hwnd_ = hwnd;
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    } else {
        self = reinterpret_cast<window*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    }
    // Some messages, such as WM_GETMINMAXINFO, can arrive before WM_NCCREATE, when no object is
    // stored yet.
    if (!self)
        return DefWindowProcW(hwnd, msg, wparam, lparam);
    if (msg == WM_NCDESTROY) {
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        self->hwnd_ = nullptr;
        (void)self->owner_.release();
        // Called last, with hwnd_ and owner_ already empty, so exists() is false inside it. The
        // object is not touched afterwards.
        self->on_destroyed();
        return DefWindowProcW(hwnd, msg, wparam, lparam);
    }
    return self->handle_message(msg, wparam, lparam);
}

} // namespace nuppel::win32
