// Construction, start-up, sending away and the wipe.
#include "engine/mascot.h"
#include "engine/screen_bracket.h"
#include "engine/settings.h"
#include "engine/visible_rect.h"
#include "ports/arithmetic.h"

namespace nuppel {

mascot::mascot(const mascot_services& services)
    : services_(services), pic1_(services.gfx.load_picture(picture_id::pic1)),
      pic2_(services.gfx.load_picture(picture_id::pic2)),
      pic3_(services.gfx.load_picture(picture_id::pic3)),
      pic4_(services.gfx.load_picture(picture_id::pic4)), pic_work_(services.gfx.create_surface()),
      pic_bg_(services.gfx.create_surface()), mainpic_(services.gfx.create_surface()),
      perch_bg_(services.gfx.create_surface()) {}

void mascot::load() {
    services_.random.seed(services_.clk.seed());
    state.option2 = read_setting_int16(services_.store, key_option2, 1);
    state.option3 = read_setting_int16(services_.store, key_option3, 1);
}

void mascot::load_perch() {
    perch_loaded_ = services_.perch.load();
    // Until its first placement the perch window waits parked, so a window-edge
    // pose drawn before it stores no stray position.
    if (perch_loaded_)
        park_perch();
}

void mascot::send_away() {
    away_ = true;
    state.placed = 0;
    state.perch_tick = 0;
    // Only hidden: the perch window keeps its place and its autosave, so the
    // stored position stays what the user left.
    if (perch_loaded_)
        services_.perch.hide();
    perch_bg_at_.reset();
    repaint_all();
}

void mascot::call_back() { away_ = false; }

void mascot::repaint_all() {
    // The background goes back over the sprite first: then nothing of it is
    // left on the screen, however late the windows below repaint (a program
    // that does not respond repaints nothing until it does again). It takes
    // in what the windows painted there since the last frame, so that none
    // of it is undone. Not where another window has come in front, though:
    // that window has painted over the sprite there, or is about to, and
    // what it shows there is no background of the sprite's.
    if (pic_bg_at_ && drawn_.contains(*pic_bg_at_)) {
        desktop& desk = services_.desk;
        const window_handle front = desk.foreground_window();
        rect in_front{};
        if (front != state.last_wnd)
            read_window_rect(desk, front, in_front);
        screen_bracket bracket(services_.gfx, state.screen_dc);
        for (const rect& part : parts_outside(*pic_bg_at_, in_front)) {
            heal_background(part);
            put_background_back(part);
        }
    }
    // The sprite's pixels are the only ones we put on the screen, so only the
    // places it was drawn at need repainting, not the whole screen.
    for (const rect& place : drawn_.all()) {
        state.repaint_rect = place;
        services_.desk.invalidate(state.repaint_rect);
    }
    drawn_.clear();
}

} // namespace nuppel
