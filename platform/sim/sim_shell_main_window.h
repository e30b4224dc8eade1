// The hidden main window on the simulated desktop: its one-second timer on
// the virtual clock, the menu captions, a popup menu whose outcome the test
// scripts beforehand, and a log of where the window went and when it showed.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/sim/sim_desktop.h"
#include "platform/sim/sim_timers.h"
#include "ports/main_window.h"

namespace nuppel::sim {

// Thrown by end_program, which cannot really end a test's process: the
// fixture catches it where the program's message loop would have ended.
struct program_ended {};

class sim_main_window final : public main_window {
public:
    // The timer runs from creation, as the real window's does; it fires
    // nothing until connect(). Posted messages wait in the desktop's queue,
    // and so do the display and work-area changes it hears of and
    // WM_ACTIVATEAPP when the program loses the activation.
    sim_main_window(sim_timers& timers, sim_desktop& desk, window_handle handle = 0x1000);

    void connect(main_window_events& events) { events_ = &events; }

    // What the next popup_menu does: pick an item (whose on_menu runs inside
    // the call, as in the real menu's modal loop) or close without a choice.
    // A popup with nothing scripted throws std::logic_error.
    void script_pick(menu_item item) { script_.push_back(item); }
    void script_dismiss() { script_.push_back(std::nullopt); }
    std::size_t scripted_left() const { return script_.size(); }
    // Runs while a menu is open, before its scripted outcome, as the menu's
    // modal loop dispatches timers and paints.
    std::function<void()> while_menu_open;

    // The tray icon's callback: the mouse message over the icon arrives as
    // the x of a mouse move on the window.
    void tray_callback(int mouse_message);
    // The platform or the user asks the window to close.
    void request_close();
    // The shell's "TaskbarCreated" broadcast after it (re)started.
    void taskbar_created();

    enum class change { moved, shown, hidden };
    struct window_change {
        change what;
        std::int32_t left, top; // the position after the change
    };
    const std::vector<window_change>& changes() const { return changes_; }
    bool visible() const { return visible_; }
    std::int32_t left() const { return left_; }
    std::int32_t top() const { return top_; }

    struct popup_record {
        bool visible; // the window's state while the menu was up
        std::int32_t left, top;
    };
    const std::vector<popup_record>& popups() const { return popups_; }

    bool timer_enabled() const { return timers_.enabled(timer_); }
    bool follow_up_pending() const { return timers_.enabled(follow_up_); }
    bool ended() const { return ended_; }

    // main_window
    window_handle handle() override { return handle_; }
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
    main_window_events& events();

    sim_timers& timers_;
    sim_desktop& desk_;
    sim_timers::timer_id timer_;
    sim_timers::timer_id follow_up_;
    sim_timers::timer_id perch_check_;
    window_handle handle_;
    main_window_events* events_ = nullptr;
    std::map<menu_item, std::string> captions_;
    std::deque<std::optional<menu_item>> script_;
    std::vector<window_change> changes_;
    std::vector<popup_record> popups_;
    bool visible_ = false;
    std::int32_t left_ = 0, top_ = 0;
    bool ended_ = false;
};

} // namespace nuppel::sim
