/*
 * Simulates a desktop as a stack of windows, ordered bottom to top, over a grid of screen pixels.
 * Nearly every change works in two steps: the window record or its place in the stack changes at
 * once, while the painting waits in a queue, so queries see the new state before the screen shows
 * it. Laying out the monitors and update_window paint directly. What a point shows is found from
 * the stack, the visible frames and the painters, without reading the screen grid. The background
 * window must stay first in the stack, since several methods reach it by position.
 */
#include "platform/sim/sim_desktop.h"

#include <algorithm>

#include "ports/arithmetic.h"

namespace nuppel::sim {

namespace {

// GetWindowTextA with a buffer of 255 characters copies at most 254 and the NUL.
constexpr int title_buffer = 255;

// A rectangle in 64 bits, where insets may take it past the int32 range.
struct box {
    // Half-open: left and top belong to the box, right and bottom do not. Insets wider than the
    // window make right smaller than left; such a box contains no point.
    std::int64_t left, top, right, bottom;
};

// The part of the window that shows: its visible frame where it has one.
box shown_part(const window_traits& s) {
    // Without a frame the insets are all 0 and the whole rectangle shows. With insets (7, 0, 7,
    // 7), bounds (100, 50, 500, 350) give (107, 50, 493, 343).
    const frame_insets in = s.frame.value_or(frame_insets{});
    return {std::int64_t{s.bounds.left} + in.left, std::int64_t{s.bounds.top} + in.top,
            std::int64_t{s.bounds.right} - in.right, std::int64_t{s.bounds.bottom} - in.bottom};
}

bool contains(const box& b, std::int64_t x, std::int64_t y) {
    return x >= b.left && x < b.right && y >= b.top && y < b.bottom;
}

// Rounds down where C++ division rounds toward zero. With a cell of 8, -1 / 8 is 0 with remainder
// -1 and the signs differ, so the result is -1. Plain division would put -1 and 1 in the same cell
// and make the squares around 0 twice as wide.
std::int64_t floor_div(std::int64_t a, std::int64_t b) {
    const std::int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

} // namespace

window_painter solid(std::uint32_t colour) {
    return [colour](std::int64_t, std::int64_t) { return colour; };
}

window_painter checker(std::uint32_t a, std::uint32_t b, int cell) {
    // A cell of 0 or less counts as 1, which keeps the divisions below from dividing by zero.
    const std::int64_t size = cell > 0 ? cell : 1;
    return [a, b, size](std::int64_t x, std::int64_t y) {
        // An even sum of column and row gives `a`. With a cell of 8, (9, 3) lies in column 1, row
        // 0 and gives `b`; (9, 8) gives 1 + 1 and so `a`.
        return ((floor_div(x, size) + floor_div(y, size)) & 1) == 0 ? a : b;
    };
}

window_painter noise(std::uint32_t seed) {
    return [seed](std::int64_t x, std::int64_t y) {
        // The arithmetic is unsigned, so it wraps instead of overflowing, and the result depends
        // on nothing but the point and the seed.
        std::uint64_t z = static_cast<std::uint64_t>(x) * 0x9E3779B97F4A7C15ull ^
                          static_cast<std::uint64_t>(y) * 0xC2B2AE3D27D4EB4Full ^ seed;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        // Clears the top byte, so the colour keeps the 0x00RRGGBB form of the other pixels.
        return static_cast<std::uint32_t>(z ^ (z >> 31)) & white;
    };
}

sim_desktop::sim_desktop(std::int32_t width, std::int32_t height)
    : monitors_{{0, 0, std::max(width, 0), std::max(height, 0)}} {
    background_ = next_handle_;
    next_handle_ += 0x10;
    // Pushed directly, not through add_window, because insert_in_band starts its search one past
    // the first entry and needs the background there already. Its bounds stay empty until
    // lay_out_screen sets them.
    windows_.push_back({background_, {{}, "", 0, solid(background_colour), true, false}});
    lay_out_screen();
}

rect sim_desktop::virtual_screen() {
    return {screen_.left, screen_.top, clamp_to_int32(screen_.right()),
            clamp_to_int32(screen_.bottom())};
}

// Takes the smallest rectangle around all monitors. A primary of (0, 0, 1024, 768) with another at
// (-800, 0, 0, 600) gives (-800, 0, 1024, 768), a grid of 1824 x 768 whose first pixel stands for
// (-800, 0).
void sim_desktop::lay_out_screen() {
    rect all = monitors_.front();
    for (const rect& m : monitors_)
        all = {std::min(all.left, m.left), std::min(all.top, m.top), std::max(all.right, m.right),
               std::max(all.bottom, m.bottom)};
    screen_.reset(all.left, all.top, clamp_to_int32(std::int64_t{all.right} - all.left),
                  clamp_to_int32(std::int64_t{all.bottom} - all.top), black);
    // Before the repaint, so that the background already covers the new area when the pixels are
    // taken from the windows.
    windows_.front().traits.bounds = all;
    repaint(all);
}

// The pointer refers into windows_, so it must not be used after a window is added, erased or
// restacked.
const sim_desktop::window* sim_desktop::find(window_handle wnd) const {
    for (const window& w : windows_)
        if (w.handle == wnd)
            return &w;
    return nullptr;
}

sim_desktop::window* sim_desktop::find(window_handle wnd) {
    return const_cast<window*>(static_cast<const sim_desktop*>(this)->find(wnd));
}

std::vector<sim_desktop::window>::iterator sim_desktop::position(window_handle wnd) {
    return std::find_if(windows_.begin(), windows_.end(),
                        [wnd](const window& w) { return w.handle == wnd; });
}

const window_traits* sim_desktop::traits(window_handle wnd) const {
    const window* w = find(wnd);
    return w ? &w->traits : nullptr;
}

int sim_desktop::window_text_length(window_handle wnd) {
    const window* w = find(wnd);
    if (!w)
        return 0;
    // A title of 300 characters reports 254, one of 10 reports 10.
    return static_cast<int>(std::min<std::size_t>(w->traits.title.size(), title_buffer - 1));
}

bool sim_desktop::is_dialog(window_handle wnd) {
    const window* w = find(wnd);
    return w && w->traits.dialog_procedure != 0;
}

bool sim_desktop::window_rect(window_handle wnd, rect& out) {
    // Counted before the lookup, so queries on stale handles count too.
    ++rect_queries_;
    const window* w = find(wnd);
    if (w)
        out = w->traits.bounds;
    return w != nullptr;
}

// Walks from the top window down, keeping in left_over what the windows reported so far do not
// cover. A window that meets none of it is hidden there and is left out; the walk ends once
// nothing remains. Whole rectangles count here, invisible borders included.
std::vector<placed_window> sim_desktop::windows_at(const rect& place) {
    std::vector<placed_window> out;
    std::vector<rect> left_over{place};
    for (auto it = windows_.rbegin(); it != windows_.rend() && !left_over.empty(); ++it) {
        const rect& b = it->traits.bounds;
        if (!it->traits.visible || it->handle == background_ || !meets_any(left_over, b))
            continue;
        out.push_back({it->handle, b});
        left_over = cut_away(left_over, b);
    }
    return out;
}

bool sim_desktop::visible_frame(window_handle wnd, rect& out) {
    const window* w = find(wnd);
    if (!w || !w->traits.frame)
        return false;
    const box b = shown_part(w->traits);
    out = {clamp_to_int32(b.left), clamp_to_int32(b.top), clamp_to_int32(b.right),
           clamp_to_int32(b.bottom)};
    return true;
}

void sim_desktop::taskbar_pos(appbar_data& data) {
    ++taskbar_queries_;
    rect bounds{};
    // The set answer replaces the rectangle only while a taskbar window exists; without one the
    // record stays as it was.
    if (taskbar_window_rect(bounds))
        data.rc = taskbar_answer_.value_or(bounds);
}

bool sim_desktop::taskbar_window_rect(rect& out) {
    const window* w = taskbar_ ? find(*taskbar_) : nullptr;
    if (w)
        out = w->traits.bounds;
    return w != nullptr;
}

// Searches from the end of windows_, the top of the stack. A point under an invisible border falls
// through to the window below. An `ignore` of 0 skips no window.
int sim_desktop::top_window_at(std::int64_t x, std::int64_t y, window_handle ignore) const {
    for (int i = static_cast<int>(windows_.size()) - 1; i >= 0; --i) {
        const window& w = windows_[static_cast<std::size_t>(i)];
        const window_traits& s = w.traits;
        if (s.visible && contains(shown_part(s), x, y) && (ignore == 0 || w.handle != ignore))
            return i;
    }
    return -1;
}

window_handle sim_desktop::top_handle(std::int64_t x, std::int64_t y) const {
    const int i = top_window_at(x, y);
    return i < 0 ? 0 : windows_[static_cast<std::size_t>(i)].handle;
}

std::uint32_t sim_desktop::window_pixel(std::int64_t x, std::int64_t y,
                                        window_handle ignore) const {
    const int i = top_window_at(x, y, ignore);
    if (i < 0)
        return black;
    const window_traits& s = windows_[static_cast<std::size_t>(i)].traits;
    // Local coordinates count from the full rectangle, not from the visible frame: with a left
    // inset of 7, the first column that shows is local x 7.
    return s.paint ? s.paint(x - s.bounds.left, y - s.bounds.top) : black;
}

framebuffer sim_desktop::render_windows() const {
    framebuffer out;
    out.reset(screen_.left, screen_.top, screen_.width, screen_.height, black);
    paint_windows(out, windows_.front().traits.bounds);
    return out;
}

void sim_desktop::paint_windows(framebuffer& fb, const rect& area) const {
    // Bottom to top, each window over the ones below it: the same pixels as
    // asking every pixel for its topmost window, in a fraction of the time.
    for (const window& w : windows_) {
        const window_traits& s = w.traits;
        if (!s.visible || !s.paint)
            continue;
        const box shown = shown_part(s);
        // Clipped to the area, the window's visible part and the grid, as at() does no bounds
        // check of its own. Where the three do not meet, the start is not below the end and the
        // loops do nothing.
        const std::int64_t x0 = std::max<std::int64_t>({area.left, shown.left, fb.left});
        const std::int64_t y0 = std::max<std::int64_t>({area.top, shown.top, fb.top});
        const std::int64_t x1 = std::min<std::int64_t>({area.right, shown.right, fb.right()});
        const std::int64_t y1 = std::min<std::int64_t>({area.bottom, shown.bottom, fb.bottom()});
        for (std::int64_t y = y0; y < y1; ++y)
            for (std::int64_t x = x0; x < x1; ++x)
                fb.at(x, y) = s.paint(x - s.bounds.left, y - s.bounds.top);
    }
}

void sim_desktop::stack_on_top(window_handle wnd) {
    auto it = position(wnd);
    if (it == windows_.end() || wnd == background_)
        return;
    window w = std::move(*it);
    windows_.erase(it);
    windows_.push_back(std::move(w));
}

// With a stack of background, A, T, where T is topmost, a plain window B lands between A and T,
// and a topmost one lands after T.
void sim_desktop::insert_in_band(window w) {
    // Topmost windows stay above all others; the background stays at the bottom.
    auto first_topmost = std::find_if(windows_.begin() + 1, windows_.end(),
                                      [](const window& v) { return v.traits.topmost; });
    if (w.traits.topmost)
        windows_.push_back(std::move(w));
    else
        windows_.insert(first_topmost, std::move(w));
}

window_handle sim_desktop::add_window(window_traits traits) {
    const window_handle handle = next_handle_;
    next_handle_ += 0x10;
    // Copied now, because the traits are moved into the stack below.
    const bool visible = traits.visible;
    const rect bounds = traits.bounds;
    insert_in_band({handle, std::move(traits)});
    if (visible) {
        stack_on_top(handle); // a window shown later is stacked over all
        post_repaint(bounds);
    }
    return handle;
}

void sim_desktop::close_window(window_handle wnd) {
    if (wnd == background_)
        return;
    auto it = position(wnd);
    if (it == windows_.end())
        return;
    // Posted while the iterator is still valid; the erase below invalidates it.
    if (it->traits.visible)
        post_repaint(it->traits.bounds);
    windows_.erase(it);
    if (taskbar_ == wnd)
        taskbar_.reset();
}

void sim_desktop::set_bounds(window_handle wnd, const rect& bounds) {
    window* w = find(wnd);
    if (!w || w->traits.bounds == bounds)
        return;
    // Both rectangles are needed: the old one for what the window uncovers, the new one for where
    // it now shows.
    const rect old = w->traits.bounds;
    w->traits.bounds = bounds;
    if (w->traits.visible) {
        post_repaint(old);
        post_repaint(bounds);
    }
}

void sim_desktop::set_bounds_without_redraw(window_handle wnd, const rect& bounds) {
    if (window* w = find(wnd))
        w->traits.bounds = bounds;
}

void sim_desktop::set_visible(window_handle wnd, bool visible) {
    window* w = find(wnd);
    if (!w || w->traits.visible == visible)
        return;
    w->traits.visible = visible;
    // Copied before stack_on_top, which moves the entries of windows_ and leaves `w` pointing at
    // another window or at a moved-from place.
    const rect bounds = w->traits.bounds;
    if (visible)
        stack_on_top(wnd); // a window shown later is stacked over all
    post_repaint(bounds);
}

// A plain window goes just below the first topmost one, so it can also sink: in background, T, N,
// with T topmost and N a plain newcomer, raising N gives background, N, T. Raising T instead
// changes nothing.
void sim_desktop::raise(window_handle wnd) {
    if (wnd == background_)
        return;
    auto it = position(wnd);
    if (it == windows_.end())
        return;
    // First in the z-order already: Wine's X driver restacks nothing, so a
    // newcomer stacked over the window stays above it.
    if (it->traits.topmost &&
        std::none_of(it + 1, windows_.end(), [](const window& v) { return v.traits.topmost; }))
        return;
    bring_up(wnd, [this, wnd] {
        auto at = position(wnd);
        window w = std::move(*at);
        windows_.erase(at);
        insert_in_band(std::move(w));
    });
}

void sim_desktop::restack_on_top(window_handle wnd) {
    if (!find(wnd) || wnd == background_)
        return;
    bring_up(wnd, [this, wnd] { stack_on_top(wnd); });
}

void sim_desktop::set_topmost(window_handle wnd, bool topmost) {
    window* w = find(wnd);
    if (!w || wnd == background_ || w->traits.topmost == topmost)
        return;
    // Set before raise, since insert_in_band reads this flag to choose the band.
    w->traits.topmost = topmost;
    raise(wnd);
}

void sim_desktop::set_title(window_handle wnd, std::string title) {
    if (window* w = find(wnd))
        w->traits.title = std::move(title);
}

void sim_desktop::set_dialog_procedure(window_handle wnd, std::intptr_t value) {
    if (window* w = find(wnd))
        w->traits.dialog_procedure = value;
}

void sim_desktop::set_painter(window_handle wnd, window_painter paint) {
    window* w = find(wnd);
    if (!w)
        return;
    w->traits.paint = std::move(paint);
    (w->traits.own ? events_ : others_).post([this, wnd] {
        // Looked up again by handle, as the window may have been closed or moved since the event
        // was posted; the bounds are those of the moment it runs.
        if (const window* v = find(wnd))
            repaint(v->traits.bounds, wnd);
    });
}

void sim_desktop::update_window(window_handle wnd, const rect& area) {
    const window* w = find(wnd);
    if (!w)
        return;
    const rect& b = w->traits.bounds;
    repaint({std::max(area.left, b.left), std::max(area.top, b.top), std::min(area.right, b.right),
             std::min(area.bottom, b.bottom)},
            wnd);
}

void sim_desktop::activate(window_handle wnd) {
    // A stale handle skips the restacking but still becomes the foreground below.
    if (find(wnd))
        bring_up(wnd, [this, wnd] { stack_on_top(wnd); });
    set_foreground(wnd);
}

void sim_desktop::set_foreground(window_handle wnd) {
    const auto own = [this](window_handle h) {
        const window* w = find(h);
        return w && w->traits.own;
    };
    // Worked out before foreground_ is overwritten. A handle that names no window counts as not
    // the program's own, so going from an own window to 0 notifies the watchers, while going
    // between two own windows does not.
    const bool deactivates = own(foreground_) && !own(wnd);
    foreground_ = wnd;
    if (deactivates)
        for (const auto& watcher : foreground_watchers_)
            events_.post(watcher);
}

void sim_desktop::set_taskbar(const rect& bounds, std::uint32_t colour) {
    if (taskbar_ && exists(*taskbar_)) {
        // The same rectangle again sends no message. An existing taskbar is moved and keeps its
        // painter, so `colour` matters only when the window is created.
        if (traits(*taskbar_)->bounds == bounds)
            return;
        set_bounds(*taskbar_, bounds);
    } else {
        taskbar_ = add_window({bounds, "", 0, solid(colour), true, true});
    }
    send_display_message();
}

void sim_desktop::remove_taskbar() {
    if (!taskbar_)
        return;
    close_window(*taskbar_);
    taskbar_.reset();
    send_display_message();
}

void sim_desktop::set_monitors(std::vector<rect> layout) {
    // An empty layout is ignored, because monitors_.front() is read without a check elsewhere.
    if (layout.empty())
        return;
    monitors_ = std::move(layout);
    // Runs before the message is posted, so listeners find the new layout in place.
    lay_out_screen();
    send_display_message();
}

void sim_desktop::set_screen_size(std::int32_t width, std::int32_t height) {
    std::vector<rect> layout = monitors_;
    layout.front() = {0, 0, std::max(width, 0), std::max(height, 0)};
    set_monitors(std::move(layout));
}

void sim_desktop::add_monitor_right(std::int32_t width) {
    std::vector<rect> layout = monitors_;
    // Refers to monitors_, not to the copy, so the push_back into `layout` cannot invalidate it. A
    // primary of 1024 x 768 and a width of 800 add (1024, 0, 1824, 768).
    const rect& primary = monitors_.front();
    layout.push_back({primary.right, 0,
                      clamp_to_int32(std::int64_t{primary.right} + std::max(width, 0)),
                      primary.bottom});
    set_monitors(std::move(layout));
}

void sim_desktop::add_display_listener(std::function<void()> on_change) {
    display_listeners_.push_back(std::move(on_change));
}

void sim_desktop::send_display_message() {
    // Counts messages, not deliveries: one change adds 1 however many listeners there are, even
    // with none.
    ++display_messages_;
    // Each window made by then gets it.
    for (const std::function<void()>& listener : display_listeners_)
        events_.post(listener);
}

bool sim_desktop::has_caption(window_handle wnd) {
    const window* w = find(wnd);
    return w && w->traits.caption;
}

} // namespace nuppel::sim
