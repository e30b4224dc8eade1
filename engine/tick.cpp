// The once-a-second tick: pick the target, test whether an excluded window
// covers the sprite, notice a change of the target's rectangle, and draw.
#include <cstdint>

#include "engine/mascot.h"
#include "engine/monitors.h"
#include "engine/pose_geometry.h"
#include "engine/visible_rect.h"

namespace nuppel {

namespace {

// Whether the excluded foreground window fg lies over the w x h sprite at
// (x, y): one of the sprite's side edges lies inside the window's columns or
// the sprite spans them, and one of its top and bottom edges lies inside the
// window's rows or it spans them. Not a plain intersection: every comparison
// is strict, so a sprite edge lying exactly on a window edge does not count.
// (A sprite wholly inside the rows has its top edge inside them.)
bool sprite_covered(const rect& fg, std::int64_t x, std::int64_t y, std::int64_t w,
                    std::int64_t h) {
    const std::int64_t l = fg.left, t = fg.top, r = fg.right, b = fg.bottom;
    const bool left_edge_inside = l < x && x < r;
    const bool right_edge_inside = l < x + w && x + w < r;
    const bool spans_columns = x < l && r < x + w;
    const bool top_edge_inside = t < y && y < b;
    const bool bottom_edge_inside = t < y + h && y + h < b;
    const bool spans_rows = y < t && b < y + h;
    return (left_edge_inside || right_edge_inside || spans_columns) &&
           (top_edge_inside || bottom_edge_inside || spans_rows);
}

bool contains(const rect& outer, const rect& inner) {
    return outer.left <= inner.left && outer.top <= inner.top && outer.right >= inner.right &&
           outer.bottom >= inner.bottom;
}

// A game, a film or a slide show in full screen: the shell says the user is
// busy with one, or the window in front covers a whole monitor, taskbar
// included, with no caption bar (a maximized window leaves the taskbar free,
// or keeps its caption bar where the taskbar hides itself). The desktop
// covers the screen too, and is none. `r` is the window's rectangle, all zero
// when it could not be read.
bool full_screen_in_front(desktop& desk, window_handle fg, const rect& r) {
    switch (desk.user_notification_state()) {
    case notification_state::busy:
    case notification_state::running_d3d_full_screen:
    case notification_state::presentation_mode: return true;
    default: break;
    }
    bool covers_a_monitor = false;
    for (const rect& monitor : desk.monitors())
        covers_a_monitor =
            covers_a_monitor ||
            (monitor.left < monitor.right && monitor.top < monitor.bottom && contains(r, monitor));
    return covers_a_monitor && !desk.has_caption(fg) && !desk.is_desktop(fg);
}

} // namespace

void mascot::yield_to_full_screen() {
    if (yielding_)
        return;
    yielding_ = true;
    repaint_all(); // wipes a sprite drawn on a window edge
    if (perch_loaded_) {
        // Hidden where it is: neither parked nor saved, and its autosave
        // stops, so that nothing is stored while the program is in front.
        services_.perch.set_timer_enabled(false);
        services_.perch.hide();
    }
}

void mascot::tick() {
    // Pumping events below can deliver another tick; it would only draw over
    // the half-finished one, so it is dropped. While the character is away
    // nothing is drawn, also by a tick message that was already waiting when
    // the timer stopped.
    if (ticking_ || away_)
        return;
    ticking_ = true;
    placement_waits_ = false;
    struct reset {
        bool& flag;
        ~reset() { flag = false; }
    } reset_ticking{ticking_};

    desktop& desk = services_.desk;
    mascot_state& s = state;

    // The foreground window is the candidate. Both queries run whatever the
    // options are.
    s.target_wnd = desk.foreground_window();
    const int title_length = desk.window_text_length(s.target_wnd);
    const bool dialog = desk.is_dialog(s.target_wnd);
    const bool excluded = (s.option2 == 1 && title_length == 0) || (s.option3 == 1 && dialog);

    // The window in front is read once a tick: for the full-screen test, as
    // the target's rectangle and for the covered test. Each read is a round
    // trip to the window server.
    rect front{};
    const bool front_read = read_window_rect(desk, s.target_wnd, front);

    // A program in full screen is left alone, whatever the options: nothing
    // of ours shows over it. Once another window is in front, the tick goes
    // on as after a change of target.
    if (full_screen_in_front(desk, s.target_wnd, front)) {
        yield_to_full_screen();
        return;
    }
    const bool back_from_full_screen = yielding_;
    yielding_ = false;
    // The screen's size, the monitors or the work area changed: whatever
    // place the character had may lie off the screen, or over the taskbar.
    const bool display_changed = display_changed_;
    display_changed_ = false;

    // An excluded window leaves the character on the previous target, and may
    // lie over the sprite.
    if (!excluded) {
        s.covered = 0;
        fields.covered_ticks = 0;
    } else {
        s.target_wnd = s.last_wnd;
        // Before the first draw on a target (pose 0) the sprite has no size.
        const pose_geometry* drawn = geometry_of(s.pose);
        if (sprite_covered(front, s.mleft, s.mtop, drawn ? drawn->w : 0, drawn ? drawn->h : 0)) {
            s.covered = 1;
            if (fields.covered_ticks < INT32_MAX)
                ++fields.covered_ticks;
        } else {
            s.covered = 0;
            fields.covered_ticks = 0;
        }
    }

    // A previous target whose rectangle cannot be read no longer exists (it
    // closed while an excluded window was in front): it counts as none, and
    // the character goes where the rules put it without a target, instead of
    // on the edge of a window that is gone. (A window in front that cannot
    // be read is a moment of a change of windows: its last rectangle stays.)
    if (excluded) {
        if (!read_window_rect(desk, s.target_wnd, s.target_rect)) {
            s.target_wnd = 0;
            s.target_rect = rect{};
        }
    } else if (front_read) {
        s.target_rect = front;
    }
    // A change of the target's rectangle places the sprite afresh. Its bottom
    // is not compared.
    const bool changed =
        back_from_full_screen || display_changed || s.target_rect.left != s.last_rect.left ||
        s.target_rect.top != s.last_rect.top || s.target_rect.right != s.last_rect.right;
    // The first tick has no previous rectangle (it starts all zero): no
    // window has moved from one we knew.
    const bool changed_from_known = changed && s.last_rect != rect{};
    if (changed) {
        s.placed = 0;
        s.perch_tick = 0;
        s.pose = 0;
        // A target that moved took the pixels over it along, a piece of the
        // sprite with them.
        if (s.target_wnd == s.last_wnd)
            drawn_.follow_move(s.target_wnd, s.last_rect, s.target_rect);
        repaint_all();
        // Our own windows repaint what the wipe invalidated. A handler run
        // there may send the character away: then this tick ends here.
        for (int i = 0; i < 11; ++i) {
            desk.process_pending_events();
            if (away_)
                return;
        }
    }
    s.last_rect = s.target_rect;
    s.last_wnd = s.target_wnd;

    if (s.covered == 1) {
        if (fields.covered_ticks == 1)
            repaint_all(); // wipes a sprite drawn on a window edge, once per covered run
        return;
    }
    // After a change the windows repaint in their own programs' time: the
    // target that moved, what it uncovered, what the wipe invalidated. The
    // sprite is placed by a tick a moment later (placement_waits), over what
    // they show by then; waiting for them here would mean waiting on other
    // programs. What one of them paints later still becomes the background
    // at the next draw.
    if (changed_from_known) {
        placement_waits_ = true;
        return;
    }
    // The perch window itself in front (the user pressed it) takes no edge.
    const pose_geometry* edge =
        s.target_wnd == services_.perch.handle()
            ? nullptr
            : first_fitting_edge_pose(s.target_rect, monitor_of(desk, s.target_rect));
    if (edge == nullptr) {
        shownuppel5();
        return;
    }
    save5setting();
    switch (edge->number) {
    case 1: shownuppel1(); break;
    case 2: shownuppel2(); break;
    case 3: shownuppel3(); break;
    default: shownuppel4(); break;
    }
}

} // namespace nuppel
