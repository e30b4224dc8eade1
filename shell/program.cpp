#include "shell/program.h"

namespace nuppel {

program::program(const program_services& services)
    : mainform_(services.mainform), engine_(services.engine),
      tray_(engine_, services.mainform, services.tray), perch_(engine_, services.shell),
      options_(engine_, services.options), profile_(services.engine.random, services.profile) {}

void program::load() {
    engine_.load();
    tray_.tuskicon1();
    engine_.load_perch();
}

void program::on_tick() {
    engine_.tick();
    // A tick dropped because another one is still running ends nothing.
    if (!engine_.ticking())
        tray_.after_tick();
}

void program::on_menu(menu_item item) {
    switch (item) {
    case menu_item::mhide: tray_.on_mhide(); break;
    case menu_item::moption: options_.open(); break;
    case menu_item::mabout: profile_.open(); break;
    case menu_item::mend: tray_.on_mend();
    }
}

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
void program::on_perch_mouse_move(int buttons) { perch_.on_mouse_move(buttons); }
void program::on_perch_dragged() { perch_.on_dragged(); }
void program::on_perch_click() { perch_.on_click(); }
void program::on_perch_timer() { perch_.on_timer(); }
void program::on_perch_moving(std::int32_t left, std::int32_t top) {
    engine_.perch_moving(left, top);
}
void program::on_profile_background_mouse_move() { profile_.randomtip(); }
void program::on_profile_timer() { profile_.blink(); }

} // namespace nuppel
