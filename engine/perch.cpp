// The taskbar perch: when no window edge fits, the character sits in its own
// small always-on-top window, which imitates transparency by showing the
// screen content under it with the figure composited over it.
#include "engine/arithmetic.h"
#include "engine/mascot.h"
#include "engine/pose_geometry.h"
#include "engine/screen_bracket.h"
#include "engine/settings.h"

namespace nuppel {

namespace {

constexpr std::int32_t perch_w = perch_pose.w, perch_h = perch_pose.h;

// By default the perch sits in the bottom-right corner, clear of a taskbar
// along the left or right edge (tw < sw) or along the bottom (th < sh).
std::int64_t default_position(std::int64_t screen, std::int64_t taskbar, std::int64_t size) {
    return taskbar < screen ? screen - size - taskbar : screen - size;
}

std::int32_t checked_position(std::int32_t stored, std::int64_t screen, std::int64_t size,
                              std::int32_t fallback) {
    return stored > screen - size || stored < 0 ? fallback : stored;
}

} // namespace

void mascot::perch_first_placement() {
    desktop& desk = services_.desk;
    perch_window& perch = services_.perch;

    state.appbar.cbSize = sizeof(state.appbar);
    desk.taskbar_pos(state.appbar);
    const rect& bar = state.appbar.rc;
    const std::int64_t tw = std::int64_t{bar.right} - bar.left;
    const std::int64_t th = std::int64_t{bar.bottom} - bar.top;
    const std::int64_t sw = desk.screen_width(), sh = desk.screen_height();

    const std::int32_t default_left = clamp_to_int32(default_position(sw, tw, perch_w));
    state.mleft = read_setting_int32(services_.store, key_mleft5, default_left);
    state.mleft = checked_position(state.mleft, sw, perch_w, default_left);
    const std::int32_t default_top = clamp_to_int32(default_position(sh, th, perch_h));
    state.mtop = read_setting_int32(services_.store, key_mtop5, default_top);
    state.mtop = checked_position(state.mtop, sh, perch_h, default_top);

    perch.move(state.mleft, state.mtop);
    state.placed = 1;
    {
        screen_bracket bracket(services_.gfx, state.screen_dc);
        grabscreen(perch.picture(), perch_w, perch_h);
    }
    perch.refresh_picture();
    perch.bring_to_top(true); // shown above all windows without taking the activation
    perch.set_timer_enabled(true);
}

void mascot::shownuppel5() {
    // Without a perch window nothing is shown, and nothing of the state
    // changes: the character is off the screen until an edge fits.
    if (!perch_loaded_)
        return;
    perch_window& perch = services_.perch;
    state.pose = 5;
    pic_work_->set_size(perch_w, perch_h);
    perch.resize(perch_w, perch_h);
    perch.picture().set_size(perch_w, perch_h);
    if (state.placed == 0)
        perch_first_placement();

    // The window shrinks to nothing first so that the windows below it repaint
    // the place it covered; only then is that place grabbed as background.
    perch.resize(0, 0);
    {
        screen_bracket bracket(services_.gfx, state.screen_dc);
        services_.desk.process_pending_events();
        // Sent away meanwhile: nothing more is drawn, and the window stays
        // hidden where it is.
        if (away_)
            return;
        grabscreen(perch.picture(), perch_w, perch_h);
        perch.refresh_picture();
        perch.set_bounds(state.mleft, state.mtop, perch_w, perch_h);
        // The window now shows the plain background, so this grab is the
        // background whether or not the restored window has painted yet.
        grabscreen(*pic_work_, perch_w, perch_h);
        compositeframe(*pic4_, perch_w * state.perch_frame, perch_w, perch_h);
        services_.gfx.bitblt(perch.picture().dc(), 0, 0, perch_w, perch_h, pic_work_->dc(), 0, 0,
                             raster_op::srccopy);
        perch.refresh_picture();
        perch.bring_to_top(false);
    }

    // Ten draws of each frame; a draw shows the frame set before it.
    ++state.perch_tick;
    if (state.perch_tick == 10)
        state.perch_frame = 1;
    if (state.perch_tick == 20) {
        state.perch_frame = 0;
        state.perch_tick = 0;
    }
}

void mascot::save5setting() {
    // No window, no position of the user's to keep.
    if (!perch_loaded_)
        return;
    desktop& desk = services_.desk;
    perch_window& perch = services_.perch;
    perch.set_timer_enabled(false);
    const std::int32_t sw = desk.screen_width(), sh = desk.screen_height();
    // A parked axis holds no position of the user's.
    if (perch.left() != sw)
        write_setting(services_.store, key_mleft5, perch.left());
    if (perch.top() != sh)
        write_setting(services_.store, key_mtop5, perch.top());
    perch.hide();
    perch.move(sw, sh);
}

} // namespace nuppel
