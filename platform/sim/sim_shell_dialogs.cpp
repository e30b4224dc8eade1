#include "platform/sim/sim_shell_dialogs.h"

#include <stdexcept>

namespace nuppel::sim {

void sim_options_view::require_loaded() const {
    if (!loaded_)
        throw std::logic_error("sim_options_view: control of an unloaded dialog");
}

void sim_options_view::user_set_skip_untitled(std::int16_t value) {
    require_loaded();
    skip_untitled_ = value;
}

void sim_options_view::user_set_skip_dialogs(std::int16_t value) {
    require_loaded();
    skip_dialogs_ = value;
}

void sim_options_view::click_confirm() {
    require_loaded();
    if (!events_)
        throw std::logic_error("sim_options_view: no events connected");
    events_->on_confirm();
}

void sim_options_view::close_box() { unload(); }

void sim_options_view::load() {
    if (loaded_)
        return;
    loaded_ = true;
    visible_ = false;
    ++loads_;
    // A freshly made window shows its boxes cleared until the program sets them.
    skip_untitled_ = skip_dialogs_ = 0;
}

void sim_options_view::set_skip_untitled(std::int16_t value) {
    require_loaded();
    skip_untitled_ = value;
}

void sim_options_view::set_skip_dialogs(std::int16_t value) {
    require_loaded();
    skip_dialogs_ = value;
}

std::int16_t sim_options_view::skip_untitled() {
    require_loaded();
    return skip_untitled_;
}

std::int16_t sim_options_view::skip_dialogs() {
    require_loaded();
    return skip_dialogs_;
}

void sim_options_view::show() {
    require_loaded();
    visible_ = true;
}

void sim_options_view::unload() {
    loaded_ = false;
    visible_ = false;
}

void sim_profile_view::require_loaded() const {
    if (!loaded_)
        throw std::logic_error("sim_profile_view: control of an unloaded dialog");
}

void sim_profile_view::move_over_background() {
    require_loaded();
    if (!events_)
        throw std::logic_error("sim_profile_view: no events connected");
    events_->on_profile_background_mouse_move();
}

int sim_profile_view::timer_interval() const { return loaded_ ? timers_.interval(timer_) : 0; }

void sim_profile_view::load() {
    if (loaded_)
        return;
    loaded_ = true;
    visible_ = false;
    ++loads_;
    portrait_ = 0;
    tip_.clear();
    timer_ = timers_.create(500, true, [this] {
        if (events_)
            events_->on_profile_timer();
    });
}

void sim_profile_view::show() {
    require_loaded();
    visible_ = true;
}

void sim_profile_view::set_portrait(int frame) {
    require_loaded();
    if (frame < 0 || frame > 3)
        throw std::logic_error("sim_profile_view: no such portrait frame");
    portrait_ = frame;
    portrait_changes_.push_back({timers_.now_ms(), frame});
}

void sim_profile_view::set_portrait_tip(std::string_view text) {
    require_loaded();
    tip_ = std::string(text);
}

void sim_profile_view::set_timer_interval(int milliseconds) {
    require_loaded();
    timers_.set_interval(timer_, milliseconds);
}

void sim_profile_view::unload() {
    if (!loaded_)
        return;
    timers_.destroy(timer_);
    timer_ = -1;
    loaded_ = false;
    visible_ = false;
}

} // namespace nuppel::sim
