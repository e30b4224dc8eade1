// The one window class wrapper: WM_NCCREATE stores the object with its window,
// and every later message goes to the object's handle_message.
#pragma once

#include <windows.h>

#include "platform/win32/helpers/handles.h"

namespace nuppel::win32 {

// Every window class of the program starts with this, so that the end of the
// program can tell its own windows from the system's (IME windows, menus).
inline constexpr wchar_t class_prefix[] = L"nuppel.";

struct window_args {
    const wchar_t* class_name = nullptr; // begins with class_prefix
    const wchar_t* title = L"";
    DWORD style = WS_OVERLAPPED;
    DWORD ex_style = 0;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    HWND owner = nullptr;
    // Taken by the window class the first time it is registered.
    HICON big_icon = nullptr;
    HICON small_icon = nullptr;
    HBRUSH background = nullptr;
};

class window {
public:
    window(const window&) = delete;
    window& operator=(const window&) = delete;

    HWND hwnd() const { return hwnd_; }
    bool exists() const { return hwnd_ != nullptr; }

protected:
    window() = default;
    // Detaches first, so the messages of the destruction never reach a
    // half-destroyed object.
    virtual ~window();

    bool create(const window_args& args);
    // DestroyWindow now; on_destroyed runs from its WM_NCDESTROY.
    void destroy();

    virtual LRESULT handle_message(UINT msg, WPARAM wparam, LPARAM lparam);
    // The window is gone (closed by the system, by destroy(), or at the end of
    // the program); its timers and children went with it.
    virtual void on_destroyed() {}

private:
    static LRESULT CALLBACK window_proc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);

    HWND hwnd_ = nullptr;
    unique_destroy_window owner_;
};

// The program's module, for resources and window classes.
HINSTANCE module_instance();

} // namespace nuppel::win32
