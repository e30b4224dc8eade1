#include "platform/sim/sim_shell_main_window.h"

#include <stdexcept>

#include "shell/tray_menu.h"

namespace nuppel::sim {

sim_main_window::sim_main_window(sim_timers& timers, sim_desktop& desk, window_handle handle)
    : timers_(timers), desk_(desk), handle_(handle) {
    timer_ = timers_.create(1000, true, [this] {
        if (events_)
            events_->on_tick();
    });
    follow_up_ = timers_.create(0, false, [this] {
        timers_.set_enabled(follow_up_, false);
        if (events_)
            events_->on_follow_up();
    });
    perch_check_ = timers_.create(0, false, [this] {
        timers_.set_enabled(perch_check_, false);
        if (events_)
            events_->on_perch_check();
    });
    desk_.watch_deactivation([this] {
        if (events_ && !ended_)
            events_->on_foreground_changed();
    });
    // The menu is made with the same items and first captions as the real one.
    for (const menu_entry& entry : menu1_items)
        captions_[entry.item] = std::string(entry.caption);
    desk_.add_display_listener([this] {
        if (events_)
            events_->on_display_change();
    });
}

main_window_events& sim_main_window::events() {
    if (!events_)
        throw std::logic_error("sim_main_window: no events connected");
    return *events_;
}

void sim_main_window::tray_callback(int mouse_message) {
    events().on_tray_notification(mouse_message);
}

void sim_main_window::request_close() { events().on_close_request(); }

void sim_main_window::taskbar_created() { events().on_taskbar_created(); }

void sim_main_window::move(std::int32_t left, std::int32_t top) {
    left_ = left;
    top_ = top;
    changes_.push_back({change::moved, left_, top_});
}

void sim_main_window::show() {
    visible_ = true;
    changes_.push_back({change::shown, left_, top_});
}

void sim_main_window::hide() {
    visible_ = false;
    changes_.push_back({change::hidden, left_, top_});
}

void sim_main_window::set_timer_enabled(bool enabled) { timers_.set_enabled(timer_, enabled); }

void sim_main_window::start_follow_up(int ms) {
    timers_.set_interval(follow_up_, ms);
    timers_.set_enabled(follow_up_, true);
}

void sim_main_window::start_perch_check(int ms) {
    timers_.set_interval(perch_check_, ms);
    timers_.set_enabled(perch_check_, true);
}

void sim_main_window::post_tray_notification(int x) {
    // Runs when the desktop's queue is processed, so this window must still exist then.
    desk_.post([this, x] { tray_callback(x); });
}

// An item that the constructor did not take from menu1_items makes at() throw std::out_of_range.
std::string sim_main_window::menu_caption(menu_item item) { return captions_.at(item); }

void sim_main_window::set_menu_caption(menu_item item, std::string_view text) {
    captions_.at(item) = std::string(text);
}

void sim_main_window::popup_menu() {
    if (script_.empty())
        throw std::logic_error("sim_main_window: popup_menu with nothing scripted");
    // Recorded before the hook or the handler can move or hide the window.
    popups_.push_back({visible_, left_, top_});
    const std::optional<menu_item> pick = script_.front();
    // Removed before any callback, so a popup opened from inside one takes the next outcome.
    script_.pop_front();
    if (while_menu_open)
        while_menu_open();
    if (pick)
        events().on_menu(*pick);
}

void sim_main_window::end_program() {
    ended_ = true;
    timers_.destroy(timer_);
    timers_.destroy(follow_up_);
    timers_.destroy(perch_check_);
    throw program_ended{};
}

} // namespace nuppel::sim
