// mainform: the hidden main window with the one-second timer, the tray
// icon's callback and the popup menu.
#pragma once

#include "platform/win32/win32_desktop.h"
#include "platform/win32/window.h"
#include "ports/main_window.h"

namespace nuppel::win32 {

class main_form final : public window, public main_window {
public:
    // The desktop hears of changes of the display settings through it.
    main_form(win32_desktop& desk, HICON big_icon, HICON small_icon);

    // Creates the window hidden with Timer1 running; its ticks reach the
    // events once they are set.
    bool create();
    void set_events(main_window_events* events) { events_ = events; }

    window_handle handle() override;
    void move(std::int32_t left, std::int32_t top) override;
    void show() override;
    void hide() override;
    void set_timer_enabled(bool enabled) override;
    void start_follow_up(int ms) override;
    void start_perch_check(int ms) override;
    void post_tray_notification(int x) override;
    std::string menu_caption(menu_item item) override;
    void set_menu_caption(menu_item item, std::string_view text) override;
    void popup_menu() override;
    [[noreturn]] void end_program() override;

private:
    LRESULT handle_message(UINT msg, WPARAM wparam, LPARAM lparam) override;
    void on_destroyed() override;
    // The screen's metrics are read afresh, and the program places the
    // character afresh.
    void display_changed();
    static void CALLBACK on_win_event(HWINEVENTHOOK, DWORD, HWND, LONG, LONG, DWORD, DWORD);

    win32_desktop& desk_;
    HICON big_icon_;
    HICON small_icon_;
    main_window_events* events_ = nullptr;
    unique_destroy_menu menu1_; // the menu bar; it owns file_menu_
    HMENU file_menu_ = nullptr;
    unique_kill_timer timer1_;
    unique_kill_timer follow_up_;
    unique_kill_timer perch_check_;
    // EVENT_SYSTEM_FOREGROUND from every program, for on_foreground_changed
    // (Windows calls it; Wine 8 does not).
    unique_unhook_win_event foreground_hook_;
    // The registered message a restarted shell sends every top-level window;
    // 0 until it is registered.
    UINT taskbar_created_ = 0;
};

} // namespace nuppel::win32
