#include "shell/tray_menu.h"

namespace nuppel {

tray_menu::tray_menu(mascot& engine, main_window& mainform, tray_icon& tray)
    : engine_(engine), mainform_(mainform), tray_(tray) {}

void tray_menu::tuskicon1() { tray_.add(tray_tip); }

void tray_menu::tuskicon2() { tray_.remove(); }

void tray_menu::on_notification(int x) {
    if (x != tray_lbuttonup && x != tray_rbuttonup)
        return;
    // The tick processes events in the middle of its work, the perch draw
    // with its window shrunk to nothing and the screen DC held. The menu's
    // modal loop there would hold all that for as long as the menu is open,
    // drop every tick meanwhile, and return into a draw that a send-away
    // picked from it cannot stop any more.
    if (engine_.ticking()) {
        if (!waiting_)
            waiting_ = x;
        return;
    }
    desktop& desk = engine_.desk();
    // The menu only closes on a click outside it if one of our windows is in
    // front, so the hidden main window comes forward, wholly off screen:
    // beyond the bottom-right corner of the virtual screen, clear of every
    // monitor.
    const rect all = desk.virtual_screen();
    mainform_.move(all.right, all.bottom);
    mainform_.show();
    desk.process_pending_events();
    mainform_.popup_menu();
    mainform_.hide();
}

void tray_menu::after_tick() {
    if (!waiting_)
        return;
    // Posted rather than handled here, and only now: a message posted while
    // the tick was still processing events would have come straight back to
    // that same loop.
    mainform_.post_tray_notification(*waiting_);
    waiting_.reset();
}

void tray_menu::on_mhide() {
    if (mainform_.menu_caption(menu_item::mhide) == mhide_present) {
        mainform_.set_menu_caption(menu_item::mhide, mhide_away);
        mainform_.set_timer_enabled(false);
        engine_.send_away();
    } else {
        mainform_.set_menu_caption(menu_item::mhide, mhide_present);
        // placed is 0, so the first tick places the character afresh.
        engine_.call_back();
        mainform_.set_timer_enabled(true);
    }
}

void tray_menu::on_mend() {
    engine_.repaint_all();
    tuskicon2();
    mainform_.end_program();
}

} // namespace nuppel
