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
    desktop& desk = services_.desk;
    const bool sprite_drawn = pic_bg_at_ && drawn_.contains(*pic_bg_at_);
    bool put_back = false;
    if (sprite_drawn || !drawn_.carried().empty()) {
        screen_bracket bracket(services_.gfx, state.screen_dc);
        // First what a moved target carried along, from the background as it
        // was saved: the healing below takes what shows at the place now,
        // and may take pixels of the carried copy in.
        for (const carried_piece& piece : drawn_.carried())
            put_back_carried(piece);
        // The background goes back over the sprite: then nothing of it is
        // left on the screen, however late the windows below repaint (a
        // program that does not respond repaints nothing until it does
        // again). It takes in what the windows painted there since the last
        // frame, so that none of it is undone, and with it every pixel there
        // is what the windows show: nothing needs repainting.
        if (sprite_drawn) {
            const std::vector<placed_window> over = windows_over_the_place();
            std::vector<rect> parts{*pic_bg_at_};
            for (const placed_window& w : over)
                parts = cut_away(parts, w.bounds);
            put_back = true;
            for (const rect& part : parts) {
                heal_background(part);
                put_back = put_background_back(part) && put_back;
            }
            // Where such a window lies, it paints by itself what it did not
            // show before; where the frame still shows, it alone repaints.
            for (std::size_t i = 0; put_back && i < over.size(); ++i) {
                std::vector<rect> its{};
                if (const std::optional<rect> part = overlap(*pic_bg_at_, over[i].bounds))
                    its.push_back(*part);
                for (std::size_t above = 0; above < i; ++above)
                    its = cut_away(its, over[above].bounds);
                for (const rect& part : its)
                    if (frame_still_shows(part))
                        desk.invalidate_window(over[i].wnd, part);
            }
        }
    }
    // Where the sprite was drawn and no background could go back, or may
    // hold what no window shows, every window there repaints.
    for (const rect& place : drawn_.places())
        if (!put_back || place != *pic_bg_at_ || painted_beside_) {
            state.repaint_rect = place;
            desk.invalidate(state.repaint_rect);
        }
    drawn_.clear();
    painted_beside_ = false;
}

std::vector<placed_window> mascot::windows_over_the_place() {
    desktop& desk = services_.desk;
    std::vector<placed_window> over;
    // A window that came in front has painted over the sprite, or is about
    // to: what it shows there is no background of the sprite's.
    const window_handle front = desk.foreground_window();
    rect in_front{};
    if (front != state.last_wnd && read_window_rect(desk, front, in_front))
        over.push_back({front, in_front});
    // The target where it moved to shows its own pixels, which follow it
    // (under Wine a moment after its rectangle did), not those saved there.
    if (state.target_wnd != 0 && state.target_wnd == state.last_wnd &&
        state.target_rect != state.last_rect)
        over.push_back({state.target_wnd, state.target_rect});
    return over;
}

} // namespace nuppel
