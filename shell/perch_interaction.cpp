#include "shell/perch_interaction.h"

#include <cmath>

#include "engine/settings.h"
#include "ports/arithmetic.h"
#include "shell/random_case.h"
#include "shell/talk_texts.h"

namespace nuppel {

std::string date_time_text(const local_time& t) {
    std::string text;
    text += date_intro;
    text += std::to_string(t.month);
    text += date_month;
    text += std::to_string(t.day);
    text += date_day;
    text += crlf;
    text += time_intro;
    text += std::to_string(t.hour);
    text += time_hour;
    text += std::to_string(t.minute);
    text += time_minute;
    return text;
}

std::uint64_t thousands(std::uint64_t bytes) {
    std::uint64_t q = bytes / 1000;
    const std::uint64_t rest = bytes % 1000;
    if (rest > 500 || (rest == 500 && q % 2 == 1))
        ++q;
    return q;
}

std::int64_t resources_left_percent(const memory_status& status) {
    // Each sum stays below 2^64 / 1000 * 2, far from overflowing.
    const std::uint64_t available =
        thousands(status.avail_phys) + thousands(status.avail_page_file);
    const std::uint64_t total = thousands(status.total_phys) + thousands(status.total_page_file);
    if (total == 0)
        return 0;
    const double q = static_cast<double>(available) / static_cast<double>(total);
    // At most about 3.7e18 (both available sums at their largest over a total
    // of 1), so the value fits a 64-bit integer.
    return static_cast<std::int64_t>(std::floor(q * 100));
}

std::string memory_text(const memory_status& status) {
    std::string text;
    text += memory_intro;
    text += std::to_string(resources_left_percent(status));
    text += memory_percent;
    text += crlf;
    text += memory_question;
    return text;
}

std::string talk_text(int n, clock& clk, shell_services& shell) {
    switch (n) {
    case 1:
    case 2:
    case 3: return std::string(talk_greeting);
    case 4: return std::string(talk_busy);
    case 5: return std::string(talk_what_now);
    case 6: return std::string(talk_friend);
    case 7: return date_time_text(clk.now());
    default: return memory_text(shell.global_memory_status());
    }
}

perch_interaction::perch_interaction(mascot& engine, shell_services& shell)
    : engine_(engine), shell_(shell) {}

void perch_interaction::on_pressed(point at) { pressed_at_ = at; }

void perch_interaction::on_mouse_move(int buttons) {
    // The perch draw processes pending events inside the move loop and can
    // hand it one of the loop's own mouse moves: no second loop inside it.
    if ((buttons & 1) == 0 || dragging_)
        return;
    if (!waits_for_the_tick(input::drag))
        drag();
}

void perch_interaction::drag() {
    dragging_ = true;
    perch_window& perch = engine_.perch();
    // The move loop takes the window along from where the pointer is at this
    // message, the first motion after the press: the way from the press to
    // here would be lost, and the perch would end that much short of the
    // pointer. The window goes that way first.
    if (pressed_at_) {
        const point now = perch.message_point();
        const std::int64_t dx = std::int64_t{now.x} - pressed_at_->x;
        const std::int64_t dy = std::int64_t{now.y} - pressed_at_->y;
        pressed_at_.reset();
        if (dx != 0 || dy != 0) {
            perch.move(clamp_to_int32(perch.left() + dx), clamp_to_int32(perch.top() + dy));
            save_while_perched();
        }
    }
    perch.begin_drag();
    dragging_ = false;
    // Saved at once where it was dropped: pressing the perch made it the
    // foreground window, so the next tick sees a new target and places the
    // perch afresh from the store, which must not hold a place of mid-drag.
    save_while_perched();
}

void perch_interaction::on_dragged() { save_while_perched(); }

void perch_interaction::save_while_perched() {
    // A window that came to the front during the drag sent the character to
    // its edge: the perch window is hidden and parked (that very move is
    // reported as a step of the drag), its place no longer the user's, and
    // mleft/mtop belong to the edge pose.
    if (engine_.perch().timer_enabled())
        on_timer();
}

void perch_interaction::on_click() {
    if (!waits_for_the_tick(input::click))
        talk();
}

bool perch_interaction::waits_for_the_tick(input what) {
    if (!engine_.ticking())
        return false;
    // The first one the user did is taken up after the tick.
    if (waiting_ == input::none)
        waiting_ = what;
    return true;
}

void perch_interaction::talk() {
    const int n = random_case(engine_.random().next());
    shell_.message_box(talk_title, talk_text(n, engine_.clk(), shell_));
}

void perch_interaction::after_tick() {
    // Posted rather than run here: a message posted while the tick was still
    // processing events would have come straight back into it.
    if (waiting_ == input::none || posted_)
        return;
    posted_ = true;
    engine_.perch().post_deferred();
}

void perch_interaction::on_deferred() {
    posted_ = false;
    // Taken up by another tick's event processing: it waits for that one.
    if (engine_.ticking())
        return;
    const input what = waiting_;
    waiting_ = input::none;
    if (what == input::click)
        talk();
    else if (what == input::drag)
        drag();
}

void perch_interaction::on_timer() {
    perch_window& perch = engine_.perch();
    engine_.state.mleft = perch.left();
    engine_.state.mtop = perch.top();
    write_setting(engine_.store(), key_mleft5, engine_.state.mleft);
    write_setting(engine_.store(), key_mtop5, engine_.state.mtop);
}

} // namespace nuppel
