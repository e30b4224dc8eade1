// Construction, start-up and the screen-wide repaint.
#include "engine/arithmetic.h"
#include "engine/mascot.h"
#include "engine/settings.h"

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
        services_.perch.move(services_.desk.screen_width(), services_.desk.screen_height());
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
    // The screen's extent in twips: larger than the screen in pixels, so the
    // whole screen is covered whatever the scale.
    const std::int64_t dpi = services_.desk.dpi() > 0 ? services_.desk.dpi() : 96;
    state.repaint_rect = {
        0, 0, clamp_to_int32(std::int64_t{services_.desk.screen_width()} * 1440 / dpi),
        clamp_to_int32(std::int64_t{services_.desk.screen_height()} * 1440 / dpi)};
    services_.desk.invalidate_all(state.repaint_rect);
}

} // namespace nuppel
