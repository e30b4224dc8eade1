#include "platform/win32/main_form.h"

#include <windowsx.h>

#include <cwchar>
#include <iterator>
#include <vector>

#include "platform/win32/convert.h"
#include "platform/win32/helpers/text.h"
#include "shell/tray_menu.h"

namespace nuppel::win32 {

namespace {

constexpr UINT_PTR timer1_id = 1;
constexpr UINT_PTR follow_up_id = 2;
constexpr UINT_PTR perch_check_id = 3;

// The one main window of the thread, which the event hook's callback, given
// no context of its own, reports to.
main_form* hooked_form = nullptr;
// A build option: the soak build ticks much faster to run weeks of ticks in
// minutes; the shipped program ticks once a second.
#ifndef NUPPEL_MAIN_TIMER_MS
#define NUPPEL_MAIN_TIMER_MS 1000
#endif
constexpr UINT timer1_interval_ms = NUPPEL_MAIN_TIMER_MS;
constexpr UINT first_command = 40001;

UINT command_of(menu_item item) { return first_command + static_cast<UINT>(item); }

bool item_of(UINT command, menu_item& item) {
    for (const menu_entry& entry : menu1_items) {
        if (command_of(entry.item) == command) {
            item = entry.item;
            return true;
        }
    }
    return false;
}

BOOL CALLBACK collect_own_window(HWND hwnd, LPARAM list) {
    wchar_t name[64] = {};
    const int n = GetClassNameW(hwnd, name, 64);
    const int prefix = static_cast<int>(std::size(class_prefix)) - 1;
    if (n >= prefix && wcsncmp(name, class_prefix, static_cast<std::size_t>(prefix)) == 0)
        reinterpret_cast<std::vector<HWND>*>(list)->push_back(hwnd);
    return TRUE;
}

} // namespace

main_form::main_form(win32_desktop& desk, HICON big_icon, HICON small_icon)
    : desk_(desk), big_icon_(big_icon), small_icon_(small_icon) {}

bool main_form::create() {
    // A fixed single border, no minimize or maximize box, an empty caption;
    // the tool-window style keeps it off the taskbar.
    window_args args;
    args.class_name = L"nuppel.mainform";
    args.title = L"";
    args.style = WS_CAPTION | WS_SYSMENU;
    args.ex_style = WS_EX_TOOLWINDOW;
    args.width = 160;
    args.height = 48;
    args.big_icon = big_icon_;
    args.small_icon = small_icon_;
    args.background = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    if (!window::create(args))
        return false;

    unique_destroy_menu bar = win32_handles::create_menu();
    unique_destroy_menu file = win32_handles::create_popup_menu();
    if (bar && file) {
        for (const menu_entry& entry : menu1_items)
            AppendMenuW(file.get(), MF_STRING, command_of(entry.item),
                        to_wide(entry.caption).c_str());
        if (AppendMenuW(bar.get(), MF_POPUP, reinterpret_cast<UINT_PTR>(file.get()),
                        to_wide(menu1_caption).c_str())) {
            file_menu_ = file.release(); // the bar destroys it from now on
            menu1_ = std::move(bar);
        }
    }
    timer1_ = win32_handles::set_timer(hwnd(), timer1_id, timer1_interval_ms);
    taskbar_created_ = RegisterWindowMessageW(L"TaskbarCreated");
    hooked_form = this;
    foreground_hook_ = win32_handles::set_win_event_hook(EVENT_SYSTEM_FOREGROUND, on_win_event);
    return true;
}

window_handle main_form::handle() { return to_handle(hwnd()); }

void main_form::move(std::int32_t left, std::int32_t top) {
    SetWindowPos(hwnd(), nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void main_form::show() { ShowWindow(hwnd(), SW_SHOW); }

void main_form::hide() { ShowWindow(hwnd(), SW_HIDE); }

void main_form::set_timer_enabled(bool enabled) {
    if (!enabled)
        timer1_.reset();
    else if (!timer1_)
        timer1_ = win32_handles::set_timer(hwnd(), timer1_id, timer1_interval_ms);
}

void main_form::start_follow_up(int ms) {
    follow_up_.reset();
    follow_up_ = win32_handles::set_timer(hwnd(), follow_up_id, static_cast<UINT>(ms));
}

void main_form::start_perch_check(int ms) {
    perch_check_.reset();
    perch_check_ = win32_handles::set_timer(hwnd(), perch_check_id, static_cast<UINT>(ms));
}

void CALLBACK main_form::on_win_event(HWINEVENTHOOK, DWORD event, HWND, LONG, LONG, DWORD, DWORD) {
    if (event == EVENT_SYSTEM_FOREGROUND && hooked_form && hooked_form->events_)
        hooked_form->events_->on_foreground_changed();
}

void main_form::post_tray_notification(int x) {
    // The shell's way: the icon's ID (1) in wParam, the mouse message in lParam.
    PostMessageW(hwnd(), WM_MOUSEMOVE, 1, static_cast<LPARAM>(x));
}

std::string main_form::menu_caption(menu_item item) {
    if (!file_menu_)
        return {};
    MENUITEMINFOW info{};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_STRING;
    if (!GetMenuItemInfoW(file_menu_, command_of(item), FALSE, &info))
        return {};
    std::wstring text(static_cast<std::size_t>(info.cch) + 1, L'\0');
    info.dwTypeData = text.data();
    info.cch += 1;
    if (!GetMenuItemInfoW(file_menu_, command_of(item), FALSE, &info))
        return {};
    text.resize(info.cch);
    return to_utf8(text);
}

void main_form::set_menu_caption(menu_item item, std::string_view text) {
    if (!file_menu_)
        return;
    std::wstring wide = to_wide(text);
    MENUITEMINFOW info{};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_STRING;
    info.dwTypeData = wide.data();
    SetMenuItemInfoW(file_menu_, command_of(item), FALSE, &info);
}

void main_form::popup_menu() {
    if (!file_menu_)
        return;
    POINT at{};
    GetCursorPos(&at);
    // TPM_RETURNCMD: the picked item comes back as the result instead of as a
    // WM_COMMAND posted for later, so its handler runs here, before
    // popup_menu returns; the tray handler hides this window right after, and
    // END must not find the menu still tracking.
    const UINT command = static_cast<UINT>(
        TrackPopupMenu(file_menu_, TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD, at.x, at.y, 0,
                       hwnd(), nullptr));
    // The TrackPopupMenu documentation asks for a message to the window once
    // the menu is closed, or the next menu from a tray click may not close on
    // an outside click. Posted before the handler, which does not return for END.
    PostMessageW(hwnd(), WM_NULL, 0, 0);
    menu_item item{};
    if (command != 0 && events_ && item_of(command, item))
        events_->on_menu(item);
}

void main_form::end_program() {
    // Every top-level window of ours on this thread: the perch window and the
    // open dialogs (their tooltips and any message box go with their owners),
    // then this one. Nothing asks to close and nothing else is undone.
    std::vector<HWND> windows;
    EnumThreadWindows(GetCurrentThreadId(), collect_own_window, reinterpret_cast<LPARAM>(&windows));
    for (HWND w : windows) {
        if (w != hwnd() && IsWindow(w))
            DestroyWindow(w);
    }
    destroy();
    ExitProcess(0);
}

LRESULT main_form::handle_message(UINT msg, WPARAM wparam, LPARAM lparam) {
    // A registered message has no fixed number, so it cannot be a case label.
    // The hidden window hears it too: the shell sends it to every top-level
    // window once its notification area is up again, empty.
    if (taskbar_created_ != 0 && msg == taskbar_created_) {
        if (events_)
            events_->on_taskbar_created();
        return 0;
    }
    switch (msg) {
    case WM_TIMER:
        if (wparam == timer1_id && events_) {
            events_->on_tick();
        } else if (wparam == follow_up_id) {
            follow_up_.reset(); // once
            if (events_)
                events_->on_follow_up();
        } else if (wparam == perch_check_id) {
            perch_check_.reset();
            if (events_)
                events_->on_perch_check();
        }
        return 0;
    case WM_MOUSEMOVE:
        // The tray icon's callback message: the mouse message over the icon
        // arrives in lParam, so it reads as x (514, 517, ...).
        if (events_)
            events_->on_tray_notification(GET_X_LPARAM(lparam));
        return 0;
    case WM_CLOSE:
        // Never refused; the handler ends the program.
        if (events_)
            events_->on_close_request();
        return 0;
    case WM_ACTIVATEAPP:
        // The activation leaves the program for another one's window: the
        // one change of the foreground that Wine 8 tells of (it calls no
        // EVENT_SYSTEM_FOREGROUND hook). Every top-level window of ours gets
        // it, this hidden one too.
        if (!wparam && events_)
            events_->on_foreground_changed();
        return 0;
    case WM_DISPLAYCHANGE:
        // Another size of the screen, monitors added, removed or moved.
        display_changed();
        return 0;
    case WM_SETTINGCHANGE:
        // The work area changed with the taskbar: moved, resized, hidden.
        if (wparam == SPI_SETWORKAREA)
            display_changed();
        return window::handle_message(msg, wparam, lparam);
    case WM_ENDSESSION:
        // Windows shutting down asks the window to close like any other source.
        if (wparam && events_)
            events_->on_close_request();
        return 0;
    default: return window::handle_message(msg, wparam, lparam);
    }
}

void main_form::display_changed() {
    desk_.display_changed();
    if (events_)
        events_->on_display_change();
}

// The timers died with the window.
void main_form::on_destroyed() {
    (void)timer1_.release();
    (void)follow_up_.release();
    (void)perch_check_.release();
    foreground_hook_.reset();
    hooked_form = nullptr;
}

} // namespace nuppel::win32
