// The simulated desktop's paints: who repaints what, and when. The program's
// own windows repaint when it processes its pending events, the other
// programs' once it is idle, a hung program's once it pumps again; a move
// under Wine carries the screen's pixels along (see README.md).
#include "platform/sim/sim_desktop.h"

#include <algorithm>
#include <memory>

#include "ports/arithmetic.h"

namespace nuppel::sim {

// The area is recorded as well as queued; nothing is painted until the queues are processed.
void sim_desktop::invalidate(const rect& area) {
    invalidated_.push_back(area);
    post_repaint(area);
}

// Repaints only the points of `area` where `wnd` is the top window. The request is recorded even
// for an unknown handle, but then no paint is queued.
void sim_desktop::invalidate_window(window_handle wnd, const rect& area) {
    windows_invalidated_.push_back({wnd, area});
    const window* w = find(wnd);
    if (!w)
        return;
    (w->traits.own ? events_ : others_).post([this, wnd, area] { repaint(area, wnd); });
}

void sim_desktop::set_hung(window_handle wnd, bool hung) {
    window* w = find(wnd);
    if (!w)
        return;
    w->hung = hung;
    if (hung)
        return;
    // Pumping again, it paints what waited for it, in its owner's time.
    std::vector<waiting_paint> others;
    // Splits the waiting paints: those of this window go to its owner's queue, the rest stay.
    // Should the window hang again before they run, repaint_where puts them back on the waiting
    // list.
    for (const waiting_paint& p : waiting_for_hung_) {
        if (p.wnd == wnd)
            (w->traits.own ? events_ : others_).post([this, p] { repaint(p.area, p.wnd); });
        else
            others.push_back(p);
    }
    waiting_for_hung_ = std::move(others);
}

bool sim_desktop::paints_wait_for(window_handle wnd) const {
    return std::any_of(waiting_for_hung_.begin(), waiting_for_hung_.end(),
                       [wnd](const waiting_paint& p) { return p.wnd == wnd; });
}

void sim_desktop::process_pending_events() {
    ++pending_rounds_;
    events_.process_pending();
}

void sim_desktop::let_uncovered_repaint() {
    ++repaint_moments_;
    others_.process_pending();
}

void sim_desktop::run_message_loop() {
    // The other programs get a turn only when a round leaves the own queue empty. The cap of 100
    // rounds ends the loop even if events keep posting new ones.
    for (int round = 0; round < 100 && !(events_.empty() && others_.empty()); ++round) {
        events_.process_pending();
        if (events_.empty())
            others_.process_pending();
    }
}

// With no window filter and no visible hung window, the area is painted in one go. Otherwise it
// goes point by point, so that a hung window's points keep what the screen shows.
void sim_desktop::repaint(const rect& area, std::optional<window_handle> only) {
    const bool any_hung = std::any_of(windows_.begin(), windows_.end(),
                                      [](const window& w) { return w.hung && w.traits.visible; });
    if (!only && !any_hung) {
        paint_windows(screen_, area);
        return;
    }
    repaint_where(area, [&](std::int64_t, std::int64_t, const window& w) {
        return !only || w.handle == *only;
    });
}

void sim_desktop::repaint_owned(const rect& area, bool own) {
    repaint_where(
        area, [own](std::int64_t, std::int64_t, const window& w) { return w.traits.own == own; });
}

// Paints each point from its top window, if `wanted` accepts it. The first window in the list is
// the desktop background, so clipping to its bounds keeps every write on the screen's grid.
void sim_desktop::repaint_where(
    const rect& area,
    const std::function<bool(std::int64_t, std::int64_t, const window&)>& wanted) {
    const std::optional<rect> on_screen = overlap(area, windows_.front().traits.bounds);
    if (!on_screen)
        return;
    const rect part = *on_screen;
    std::vector<window_handle> hung;
    for (std::int64_t y = part.top; y < part.bottom; ++y)
        for (std::int64_t x = part.left; x < part.right; ++x) {
            const int i = top_window_at(x, y);
            if (i < 0)
                continue;
            const window& w = windows_[static_cast<std::size_t>(i)];
            if (!w.traits.paint || !wanted(x, y, w))
                continue;
            if (w.hung) {
                // Each hung window is listed once per call, however many of its points were hit.
                if (std::find(hung.begin(), hung.end(), w.handle) == hung.end())
                    hung.push_back(w.handle);
                continue;
            }
            // Painters take window coordinates: x 305 in a window whose left is 300 asks for
            // column 5.
            screen_.at(x, y) = w.traits.paint(x - w.traits.bounds.left, y - w.traits.bounds.top);
        }
    // What waits is the window's whole overlap with the area, not the single points: a repaint of
    // (0, 0)-(100, 100) over a hung window at (50, 50)-(200, 200) leaves (50, 50)-(100, 100)
    // waiting. The `wanted` test is not kept with it.
    for (window_handle h : hung)
        if (const std::optional<rect> in_it = overlap(part, find(h)->traits.bounds))
            waiting_for_hung_.push_back({h, *in_it});
}

void sim_desktop::post_repaint(const rect& area) {
    // Both queues get the full area; each paints only the points whose top window is its own kind
    // when it runs.
    events_.post([this, area] { repaint_owned(area, true); });
    others_.post([this, area] { repaint_owned(area, false); });
}

namespace {

// Points of the screen's grid, kept with the grid's place and size at the
// time, which may change before a posted repaint runs.
class point_set {
public:
    point_set(const framebuffer& grid, std::vector<bool> in)
        : left_(grid.left), top_(grid.top), width_(grid.width), height_(grid.height),
          in_(std::make_shared<const std::vector<bool>>(std::move(in))) {}
    // Points are stored row by row from the grid's corner: with left -100 and width 300, x -90 in
    // the third row is entry 2 * 300 + 10 = 610. A point off the grid is simply not contained.
    bool contains(std::int64_t x, std::int64_t y) const {
        return x >= left_ && y >= top_ && x < std::int64_t{left_} + width_ &&
               y < std::int64_t{top_} + height_ &&
               (*in_)[static_cast<std::size_t>(y - top_) * static_cast<std::size_t>(width_) +
                      static_cast<std::size_t>(x - left_)];
    }

private:
    std::int32_t left_, top_, width_, height_;
    // Shared, so copying a queued event does not copy a flag for every screen point.
    std::shared_ptr<const std::vector<bool>> in_;
};

} // namespace

// Flags, in the order of the screen's pixels, where `wnd` is the top window. An unknown or
// off-screen window gives all false.
std::vector<bool> sim_desktop::shown_points(window_handle wnd) const {
    std::vector<bool> shown(screen_.pixels.size(), false);
    const window* w = find(wnd);
    if (!w)
        return shown;
    const rect part = overlap(w->traits.bounds, windows_.front().traits.bounds).value_or(rect{});
    for (std::int64_t y = part.top; y < part.bottom; ++y)
        for (std::int64_t x = part.left; x < part.right; ++x)
            shown[screen_.index(x, y)] = top_handle(x, y) == wnd;
    return shown;
}

void sim_desktop::bring_up(window_handle wnd, const std::function<void()>& restack) {
    // Must be taken before restack(), which changes what is on top. The queued paint then covers
    // just the points the window gained; those it already showed keep their pixels.
    const point_set shown_before(screen_, shown_points(wnd));
    restack();
    const window* w = find(wnd);
    if (!w || !w->traits.visible)
        return;
    const rect bounds = w->traits.bounds;
    (w->traits.own ? events_ : others_).post([this, wnd, bounds, shown_before] {
        repaint_where(bounds, [&](std::int64_t x, std::int64_t y, const window& top) {
            return top.handle == wnd && !shown_before.contains(x, y);
        });
    });
}

void sim_desktop::move_carrying(window_handle wnd, const rect& bounds) {
    move_then_carry(wnd, bounds)();
}

// Splits a move in two: the bounds change at once, while the screen's pixels are carried and the
// repaints queued only when the returned function is called. An unknown window, unchanged bounds
// or a hidden window gives a function that does nothing.
std::function<void()> sim_desktop::move_then_carry(window_handle wnd, const rect& bounds) {
    window* w = find(wnd);
    if (!w || w->traits.bounds == bounds)
        return [] {};
    const rect old = w->traits.bounds;
    // Where the window was the visible one: what the screen shows there goes
    // along.
    const point_set was_visible(screen_, shown_points(wnd));
    w->traits.bounds = bounds;
    if (!w->traits.visible)
        return [] {};
    return [this, wnd, old, bounds, was_visible] {
        // Moving left from 100 to 140 makes dx 40, so the new column 150 takes its pixels from old
        // column 110.
        const std::int64_t dx = std::int64_t{bounds.left} - old.left;
        const std::int64_t dy = std::int64_t{bounds.top} - old.top;
        // Old and new place may overlap, so reading from the live screen could pick up pixels this
        // loop has already written.
        const framebuffer before = screen_;
        std::vector<bool> carried(before.pixels.size(), false);
        // The virtual screen: the desktop background spans it.
        const rect new_part = overlap(bounds, windows_.front().traits.bounds).value_or(rect{});
        for (std::int64_t y = new_part.top; y < new_part.bottom; ++y)
            for (std::int64_t x = new_part.left; x < new_part.right; ++x) {
                const std::int64_t sx = x - dx, sy = y - dy;
                // A point is carried only if its source lies on the grid and showed this window
                // before the move, and the window is on top at the new place now.
                if (!before.contains(sx, sy) || !was_visible.contains(sx, sy) ||
                    top_handle(x, y) != wnd)
                    continue;
                screen_.at(x, y) = before.at(sx, sy);
                carried[before.index(x, y)] = true;
            }
        // Each owner repaints what was not carried, in its own time.
        const point_set kept(before, std::move(carried));
        for (const bool own : {true, false})
            (own ? events_ : others_).post([this, old, bounds, own, kept] {
                // The old place needs what the window uncovered, the new one the window's points
                // that had no visible source. Carried points are left out of both.
                for (const rect& area : {old, bounds})
                    repaint_where(area, [&](std::int64_t x, std::int64_t y, const window& v) {
                        return v.traits.own == own && !kept.contains(x, y);
                    });
            });
    };
}

} // namespace nuppel::sim
