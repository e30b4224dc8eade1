// The taskbar perch: when no window edge fits, the character sits in its own
// small always-on-top window, which imitates transparency by showing the
// screen content under it with the figure composited over it.
#include "engine/mascot.h"
#include "engine/monitors.h"
#include "engine/pose_geometry.h"
#include "engine/screen_bracket.h"
#include "engine/settings.h"
#include "ports/arithmetic.h"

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

// Whether `answer` is a mere strip of `window` along the same edge: as long
// as the window along that edge, flush with one of its sides, and thinner.
bool strip_of(const rect& answer, const rect& window) {
    const std::int64_t answer_w = std::int64_t{answer.right} - answer.left;
    const std::int64_t answer_h = std::int64_t{answer.bottom} - answer.top;
    const std::int64_t window_w = std::int64_t{window.right} - window.left;
    const std::int64_t window_h = std::int64_t{window.bottom} - window.top;
    const bool along_a_row = answer.left == window.left && answer.right == window.right &&
                             (answer.top == window.top || answer.bottom == window.bottom) &&
                             answer_h < window_h;
    const bool along_a_column = answer.top == window.top && answer.bottom == window.bottom &&
                                (answer.left == window.left || answer.right == window.right) &&
                                answer_w < window_w;
    return along_a_row || along_a_column;
}

// The taskbar the user sees: the shell's answer, unless it is a mere strip of
// the taskbar window along the same edge (Wine answers a one-pixel strip at
// the bottom of the screen, whatever its taskbar's height); then the window's
// own rectangle. Where the two agree, as on Windows, or where the window is
// the strip (a taskbar that hides itself), the shell's answer stands.
rect seen_taskbar(desktop& desk, const rect& answer) {
    rect window{};
    return desk.taskbar_window_rect(window) && strip_of(answer, window) ? window : answer;
}

} // namespace

void mascot::perch_first_placement() {
    desktop& desk = services_.desk;
    perch_window& perch = services_.perch;

    state.appbar.cbSize = sizeof(state.appbar);
    desk.taskbar_pos(state.appbar);
    const rect bar = seen_taskbar(desk, state.appbar.rc);
    const std::int64_t tw = std::int64_t{bar.right} - bar.left;
    const std::int64_t th = std::int64_t{bar.bottom} - bar.top;
    const std::int64_t sw = desk.screen_width(), sh = desk.screen_height();

    const std::int32_t default_left = clamp_to_int32(default_position(sw, tw, perch_w));
    const std::int32_t default_top = clamp_to_int32(default_position(sh, th, perch_h));
    state.mleft = read_setting_int32(services_.store, key_mleft5, default_left);
    state.mtop = read_setting_int32(services_.store, key_mtop5, default_top);
    // The place the user gave it stands wherever it lies whole on a monitor.
    // Elsewhere each axis out of the primary screen's range gives way to the
    // default, the other kept: on one monitor the same as checking the axes
    // alone.
    const rect stored{state.mleft, state.mtop, clamp_to_int32(std::int64_t{state.mleft} + perch_w),
                      clamp_to_int32(std::int64_t{state.mtop} + perch_h)};
    if (!on_one_monitor(desk, stored)) {
        state.mleft = checked_position(state.mleft, sw, perch_w, default_left);
        state.mtop = checked_position(state.mtop, sh, perch_h, default_top);
    }

    // A shown window that moves takes its background along (perch_moving).
    perch.move(state.mleft, state.mtop);
    perch_parked_ = false;
    state.placed = 1;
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
    perch_bg_->set_size(perch_w, perch_h);
    perch.resize(perch_w, perch_h);
    perch.picture().set_size(perch_w, perch_h);
    if (state.placed == 0)
        perch_first_placement();

    const perch_place here{state.mleft, state.mtop};
    {
        screen_bracket bracket(services_.gfx, state.screen_dc);
        const bool shown = perch.visible();
        // The background is known where the picture on the screen was made
        // over it.
        const bool known = shown && perch_bg_at_ == here;
        const bool covered = shown && !shows_its_picture(here);
        // Shrunk to nothing, so that the place it covered shows what lies
        // below. The windows there repaint it in their own processes: they
        // get a moment for it, and where one has not got to it by then, the
        // screen still holds the perch's own picture, which the grab below
        // may read back.
        if (shown)
            perch.resize(0, 0);
        services_.desk.process_pending_events();
        if (shown)
            services_.desk.let_uncovered_repaint();
        // Sent away meanwhile: nothing more is drawn, and the window stays
        // hidden where it is.
        if (away_)
            return;
        grabscreen(*pic_work_, perch_w, perch_h);
        if (known)
            keep_background_where_unchanged();
        services_.gfx.bitblt(perch_bg_->dc(), 0, 0, perch_w, perch_h, pic_work_->dc(), 0, 0,
                             raster_op::srccopy);
        perch_bg_at_ = here;
        compositeframe(*pic4_, perch_w * state.perch_frame, perch_w, perch_h);
        services_.gfx.bitblt(perch.picture().dc(), 0, 0, perch_w, perch_h, pic_work_->dc(), 0, 0,
                             raster_op::srccopy);
        perch.set_bounds(state.mleft, state.mtop, perch_w, perch_h);
        perch.refresh_picture();
        if (!shown)
            perch.bring_to_top(true); // shown above all windows without taking the activation
        else if (covered)
            perch.restack_on_top();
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

void mascot::bring_perch_back() {
    if (!perch_loaded_ || ticking_ || away_ || yielding_ || state.pose != 5 ||
        !services_.perch.visible())
        return;
    // Where the last draw put it, or where a drag has taken it since.
    screen_bracket bracket(services_.gfx, state.screen_dc);
    if (!shows_its_picture({state.mleft, state.mtop}))
        services_.perch.restack_on_top();
}

bool mascot::shows_its_picture(perch_place at) {
    const auto part =
        part_inside(services_.desk.virtual_screen(), at.left, at.top, perch_w, perch_h);
    if (!part)
        return true; // nothing of it is on the screen to be covered
    pic_work_->set_size(perch_w, perch_h);
    services_.gfx.bitblt(pic_work_->dc(), part->u, part->v, part->w, part->h, state.screen_dc,
                         part->x, part->y, raster_op::srccopy);
    const std::uint32_t* screen = pic_work_->bits();
    const std::uint32_t* picture = services_.perch.picture().bits();
    if (!screen || !picture)
        return true;
    for (std::int32_t y = part->v; y < part->v + part->h; ++y)
        for (std::int32_t x = part->u; x < part->u + part->w; ++x) {
            const std::size_t i =
                static_cast<std::size_t>(y) * perch_w + static_cast<std::size_t>(x);
            if (((screen[i] ^ picture[i]) & colour_bits) != 0)
                return false;
        }
    return true;
}

void mascot::keep_background_where_unchanged() {
    std::uint32_t* grab = pic_work_->bits();
    const std::uint32_t* shown = services_.perch.picture().bits();
    const std::uint32_t* known = perch_bg_->bits();
    if (!grab || !shown || !known)
        return;
    for (std::size_t i = 0; i < std::size_t{perch_w} * perch_h; ++i)
        if (((grab[i] ^ shown[i]) & colour_bits) == 0)
            grab[i] = known[i];
}

void mascot::perch_moving(std::int32_t left, std::int32_t top) {
    const perch_place to{left, top};
    if (!perch_loaded_ || !perch_bg_at_ || *perch_bg_at_ == to)
        return;
    const perch_place from = *perch_bg_at_;
    perch_bg_at_.reset();
    if (!services_.perch.visible())
        return;
    // The window takes its picture along. The new place shows what lies
    // below it, but where the window still is: there the background comes
    // from the one the picture was made over.
    std::optional<screen_bracket> bracket;
    if (state.screen_dc == 0)
        bracket.emplace(services_.gfx, state.screen_dc);
    if (const auto part = part_inside(services_.desk.virtual_screen(), left, top, perch_w, perch_h))
        services_.gfx.bitblt(pic_work_->dc(), part->u, part->v, part->w, part->h, state.screen_dc,
                             part->x, part->y, raster_op::srccopy);
    const rect old_place{from.left, from.top, clamp_to_int32(std::int64_t{from.left} + perch_w),
                         clamp_to_int32(std::int64_t{from.top} + perch_h)};
    if (const auto overlap = part_inside(old_place, left, top, perch_w, perch_h))
        services_.gfx.bitblt(pic_work_->dc(), overlap->u, overlap->v, overlap->w, overlap->h,
                             perch_bg_->dc(), overlap->x - from.left, overlap->y - from.top,
                             raster_op::srccopy);
    services_.gfx.bitblt(perch_bg_->dc(), 0, 0, perch_w, perch_h, pic_work_->dc(), 0, 0,
                         raster_op::srccopy);
    perch_bg_at_ = to;
}

void mascot::save5setting() {
    // No window, no position of the user's to keep.
    if (!perch_loaded_)
        return;
    perch_window& perch = services_.perch;
    perch.set_timer_enabled(false);
    // A parked window holds no position of the user's.
    if (!perch_parked_) {
        write_setting(services_.store, key_mleft5, perch.left());
        write_setting(services_.store, key_mtop5, perch.top());
    }
    perch.hide();
    perch_bg_at_.reset();
    park_perch();
}

void mascot::park_perch() {
    // Just beyond the bottom-right corner of the virtual screen, clear of
    // every monitor: on one monitor, at the screen's width and height.
    const rect all = services_.desk.virtual_screen();
    services_.perch.move(all.right, all.bottom);
    perch_parked_ = true;
}

} // namespace nuppel
