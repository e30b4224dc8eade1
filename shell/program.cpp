#include "shell/program.h"

namespace nuppel {

// Members initialise in declaration order, so engine_ must stay declared ahead of the handlers
// that receive it.
program::program(const program_services& services)
    : mainform_(services.mainform), engine_(services.engine),
      tray_(engine_, services.mainform, services.tray), perch_(engine_, services.shell),
      options_(engine_, services.options), profile_(services.engine.random, services.profile) {}

void program::load() {
    engine_.load();
    tray_.tuskicon1();
    engine_.load_perch();
}

namespace {

// Long enough for the windows of other programs to repaint what a change of
// target left (each in its own process, a few milliseconds as a rule), short
// enough that the character is on the new target as soon as the tick that
// saw the change would have put it there.
constexpr int follow_up_ms = 50;
// A second look at the perch after another window came to the front.
constexpr int perch_check_ms = 100;

} // namespace

void program::on_tick() { tick(true); }

void program::on_follow_up() { tick(false); }

void program::tick(bool may_follow_up) {
    engine_.tick();
    // A tick dropped because another one is still running ends nothing.
    if (engine_.ticking())
        return;
    tray_.after_tick();
    perch_.after_tick();
    if (may_follow_up && engine_.placement_waits())
        mainform_.start_follow_up(follow_up_ms);
}

void program::on_foreground_changed() {
    engine_.bring_perch_back();
    mainform_.start_perch_check(perch_check_ms);
}

void program::on_perch_check() { engine_.bring_perch_back(); }

void program::on_menu(menu_item item) {
    switch (item) {
    case menu_item::mhide: tray_.on_mhide(); break;
    case menu_item::moption: options_.open(); break;
    case menu_item::mabout: profile_.open(); break;
    case menu_item::mend: tray_.on_mend();
    }
}

// tray_menu::on_mend repeats the last three steps without saving, so keep both shutdown orders in
// step.
void program::on_close_request() {
    engine_.save5setting();
    engine_.repaint_all();
    tray_.tuskicon2();
    mainform_.end_program();
}

void program::on_taskbar_created() { tray_.tuskicon1(); }

void program::on_display_change() { engine_.display_changed(); }

void program::on_confirm() { options_.on_confirm(); }

void program::on_tray_notification(int x) { tray_.on_notification(x); }
void program::on_perch_pressed(point at) { perch_.on_pressed(at); }
void program::on_perch_mouse_move(int buttons) { perch_.on_mouse_move(buttons); }
void program::on_perch_dragged() { perch_.on_dragged(); }
void program::on_perch_click() { perch_.on_click(); }
void program::on_perch_timer() { perch_.on_timer(); }
void program::on_perch_moving(std::int32_t left, std::int32_t top) {
    engine_.perch_moving(left, top);
}
void program::on_perch_deferred() { perch_.on_deferred(); }
void program::on_profile_background_mouse_move() { profile_.randomtip(); }
void program::on_profile_timer() { profile_.blink(); }

} // namespace nuppel
