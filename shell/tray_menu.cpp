#include "shell/tray_menu.h"

namespace nuppel {

tray_menu::tray_menu(mascot& engine, main_window& mainform, tray_icon& tray)
    : engine_(engine), mainform_(mainform), tray_(tray) {}

void tray_menu::tuskicon1() { tray_.add(tray_tip); }

void tray_menu::tuskicon2() { tray_.remove(); }

void tray_menu::on_notification(int x) {
    if (x != wm_lbuttonup && x != wm_rbuttonup)
        return;
    desktop& desk = engine_.desk();
    // The menu only closes on a click outside it if one of our windows is in
    // front, so the hidden main window comes forward, wholly off screen.
    mainform_.move(desk.screen_width(), desk.screen_height());
    mainform_.show();
    desk.process_pending_events();
    mainform_.popup_menu();
    mainform_.hide();
}

void tray_menu::on_mhide() {
    if (mainform_.menu_caption(menu_item::mhide) == mhide_present) {
        mainform_.set_menu_caption(menu_item::mhide, mhide_away);
        mainform_.set_timer_enabled(false);
        engine_.state.placed = 0;
        engine_.state.perch_tick = 0;
        // Only hidden: the perch window keeps its place and its autosave, so
        // the stored position stays what the user left.
        engine_.perch().hide();
        engine_.repaint_all();
    } else {
        mainform_.set_menu_caption(menu_item::mhide, mhide_present);
        // placed is 0, so the first tick places the character afresh.
        mainform_.set_timer_enabled(true);
    }
}

void tray_menu::on_mend() {
    engine_.repaint_all();
    tuskicon2();
    mainform_.end_program();
}

} // namespace nuppel
