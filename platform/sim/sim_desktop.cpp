#include "platform/sim/sim_desktop.h"

#include <algorithm>
#include <memory>

#include "ports/arithmetic.h"

namespace nuppel::sim {

namespace {

// GetWindowTextA with a buffer of 255 characters copies at most 254 and the NUL.
constexpr int title_buffer = 255;

// A rectangle in 64 bits, where insets may take it past the int32 range.
struct box {
    std::int64_t left, top, right, bottom;
};

// The part of the window that shows: its visible frame where it has one.
box shown_part(const window_traits& s) {
    const frame_insets in = s.frame.value_or(frame_insets{});
    return {std::int64_t{s.bounds.left} + in.left, std::int64_t{s.bounds.top} + in.top,
            std::int64_t{s.bounds.right} - in.right, std::int64_t{s.bounds.bottom} - in.bottom};
}

bool contains(const box& b, std::int64_t x, std::int64_t y) {
    return x >= b.left && x < b.right && y >= b.top && y < b.bottom;
}

std::int64_t floor_div(std::int64_t a, std::int64_t b) {
    const std::int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

} // namespace

window_painter solid(std::uint32_t colour) {
    return [colour](std::int64_t, std::int64_t) { return colour; };
}

window_painter checker(std::uint32_t a, std::uint32_t b, int cell) {
    const std::int64_t size = cell > 0 ? cell : 1;
    return [a, b, size](std::int64_t x, std::int64_t y) {
        return ((floor_div(x, size) + floor_div(y, size)) & 1) == 0 ? a : b;
    };
}

window_painter noise(std::uint32_t seed) {
    return [seed](std::int64_t x, std::int64_t y) {
        std::uint64_t z = static_cast<std::uint64_t>(x) * 0x9E3779B97F4A7C15ull ^
                          static_cast<std::uint64_t>(y) * 0xC2B2AE3D27D4EB4Full ^ seed;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return static_cast<std::uint32_t>(z ^ (z >> 31)) & white;
    };
}

sim_desktop::sim_desktop(std::int32_t width, std::int32_t height)
    : screen_(width, height, black), primary_width_(screen_.width),
      primary_height_(screen_.height) {
    background_ = next_handle_;
    next_handle_ += 0x10;
    windows_.push_back(
        {background_,
         {{0, 0, screen_.width, screen_.height}, "", 0, solid(background_colour), true, false}});
    repaint({0, 0, screen_.width, screen_.height});
}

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
    return static_cast<int>(std::min<std::size_t>(w->traits.title.size(), title_buffer - 1));
}

bool sim_desktop::is_dialog(window_handle wnd) {
    const window* w = find(wnd);
    return w && w->traits.dialog_procedure != 0;
}

bool sim_desktop::window_rect(window_handle wnd, rect& out) {
    const window* w = find(wnd);
    if (w)
        out = w->traits.bounds;
    return w != nullptr;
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

void sim_desktop::invalidate(const rect& area) {
    invalidated_.push_back(area);
    post_repaint(area);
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

void sim_desktop::taskbar_pos(appbar_data& data) {
    ++taskbar_queries_;
    if (taskbar_)
        if (const window* w = find(*taskbar_))
            data.rc = w->traits.bounds;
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
    for (int round = 0; round < 100 && !(events_.empty() && others_.empty()); ++round) {
        events_.process_pending();
        if (events_.empty())
            others_.process_pending();
    }
}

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
    return s.paint ? s.paint(x - s.bounds.left, y - s.bounds.top) : black;
}

framebuffer sim_desktop::render_windows() const {
    framebuffer out(screen_.width, screen_.height, black);
    paint_windows(out, {0, 0, out.width, out.height});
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
        const std::int64_t x0 = std::max<std::int64_t>({area.left, shown.left, 0});
        const std::int64_t y0 = std::max<std::int64_t>({area.top, shown.top, 0});
        const std::int64_t x1 = std::min<std::int64_t>({area.right, shown.right, fb.width});
        const std::int64_t y1 = std::min<std::int64_t>({area.bottom, shown.bottom, fb.height});
        for (std::int64_t y = y0; y < y1; ++y) {
            std::uint32_t* row =
                &fb.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(fb.width)];
            for (std::int64_t x = x0; x < x1; ++x)
                row[x] = s.paint(x - s.bounds.left, y - s.bounds.top);
        }
    }
}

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

void sim_desktop::repaint_where(
    const rect& area,
    const std::function<bool(std::int64_t, std::int64_t, const window&)>& wanted) {
    const std::optional<rect> on_screen = overlap(area, {0, 0, screen_.width, screen_.height});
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
                if (std::find(hung.begin(), hung.end(), w.handle) == hung.end())
                    hung.push_back(w.handle);
                continue;
            }
            screen_.at(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)) =
                w.traits.paint(x - w.traits.bounds.left, y - w.traits.bounds.top);
        }
    for (window_handle h : hung)
        if (const std::optional<rect> in_it = overlap(part, find(h)->traits.bounds))
            waiting_for_hung_.push_back({h, *in_it});
}

void sim_desktop::post_repaint(const rect& area) {
    events_.post([this, area] { repaint_owned(area, true); });
    others_.post([this, area] { repaint_owned(area, false); });
}

void sim_desktop::stack_on_top(window_handle wnd) {
    auto it = position(wnd);
    if (it == windows_.end() || wnd == background_)
        return;
    window w = std::move(*it);
    windows_.erase(it);
    windows_.push_back(std::move(w));
}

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
    const rect old = w->traits.bounds;
    w->traits.bounds = bounds;
    if (w->traits.visible) {
        post_repaint(old);
        post_repaint(bounds);
    }
}

void sim_desktop::move_carrying(window_handle wnd, const rect& bounds) {
    window* w = find(wnd);
    if (!w || w->traits.bounds == bounds)
        return;
    const rect old = w->traits.bounds;
    const std::int64_t dx = std::int64_t{bounds.left} - old.left;
    const std::int64_t dy = std::int64_t{bounds.top} - old.top;
    // What the screen shows where the window is the visible one goes along.
    const framebuffer before = screen_;
    std::vector<bool> was_visible(before.pixels.size(), false);
    const auto index = [&](std::int64_t x, std::int64_t y) {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(screen_.width) +
               static_cast<std::size_t>(x);
    };
    const rect old_part = overlap(old, {0, 0, screen_.width, screen_.height}).value_or(rect{});
    for (std::int64_t y = old_part.top; y < old_part.bottom; ++y)
        for (std::int64_t x = old_part.left; x < old_part.right; ++x)
            was_visible[index(x, y)] = top_handle(x, y) == wnd;
    w->traits.bounds = bounds;
    if (!w->traits.visible)
        return;
    std::vector<bool> carried(before.pixels.size(), false);
    const rect new_part = overlap(bounds, {0, 0, screen_.width, screen_.height}).value_or(rect{});
    for (std::int64_t y = new_part.top; y < new_part.bottom; ++y)
        for (std::int64_t x = new_part.left; x < new_part.right; ++x) {
            const std::int64_t sx = x - dx, sy = y - dy;
            if (sx < 0 || sy < 0 || sx >= screen_.width || sy >= screen_.height ||
                !was_visible[index(sx, sy)] || top_handle(x, y) != wnd)
                continue;
            screen_.at(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)) =
                before.at(static_cast<std::int32_t>(sx), static_cast<std::int32_t>(sy));
            carried[index(x, y)] = true;
        }
    // Each owner repaints what was not carried, in its own time.
    const auto not_carried = [carried =
                                  std::make_shared<const std::vector<bool>>(std::move(carried)),
                              width = screen_.width](std::int64_t x, std::int64_t y) {
        const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                              static_cast<std::size_t>(x);
        return i >= carried->size() || !(*carried)[i];
    };
    for (const bool own : {true, false})
        (own ? events_ : others_).post([this, old, bounds, own, not_carried] {
            for (const rect& area : {old, bounds})
                repaint_where(area, [&](std::int64_t x, std::int64_t y, const window& w) {
                    return w.traits.own == own && not_carried(x, y);
                });
        });
}

void sim_desktop::set_visible(window_handle wnd, bool visible) {
    window* w = find(wnd);
    if (!w || w->traits.visible == visible)
        return;
    w->traits.visible = visible;
    const rect bounds = w->traits.bounds;
    if (visible)
        stack_on_top(wnd); // a window shown later is stacked over all
    post_repaint(bounds);
}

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
    window w = std::move(*it);
    windows_.erase(it);
    const bool visible = w.traits.visible;
    const rect bounds = w.traits.bounds;
    insert_in_band(std::move(w));
    if (visible)
        post_repaint(bounds);
}

void sim_desktop::restack_on_top(window_handle wnd) {
    const window* w = find(wnd);
    if (!w || wnd == background_)
        return;
    const bool visible = w->traits.visible;
    const rect bounds = w->traits.bounds;
    stack_on_top(wnd);
    if (visible)
        post_repaint(bounds);
}

void sim_desktop::set_topmost(window_handle wnd, bool topmost) {
    window* w = find(wnd);
    if (!w || wnd == background_ || w->traits.topmost == topmost)
        return;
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
    if (const window* w = find(wnd)) {
        const bool visible = w->traits.visible;
        const rect bounds = w->traits.bounds;
        stack_on_top(wnd);
        if (visible)
            post_repaint(bounds);
    }
    foreground_ = wnd;
}

void sim_desktop::set_taskbar(const rect& bounds, std::uint32_t colour) {
    if (taskbar_ && exists(*taskbar_)) {
        set_bounds(*taskbar_, bounds);
        return;
    }
    taskbar_ = add_window({bounds, "", 0, solid(colour), true, true});
}

void sim_desktop::remove_taskbar() {
    if (taskbar_)
        close_window(*taskbar_);
    taskbar_.reset();
}

void sim_desktop::set_screen_size(std::int32_t width, std::int32_t height) {
    screen_.reset(width, height, black);
    primary_width_ = screen_.width;
    primary_height_ = screen_.height;
    windows_.front().traits.bounds = {0, 0, screen_.width, screen_.height};
    repaint({0, 0, screen_.width, screen_.height});
}

bool sim_desktop::has_caption(window_handle wnd) {
    const window* w = find(wnd);
    return w && w->traits.caption;
}

std::vector<rect> sim_desktop::monitors() {
    std::vector<rect> out{{0, 0, primary_width_, primary_height_}};
    if (screen_.width > primary_width_)
        out.push_back({primary_width_, 0, screen_.width, primary_height_});
    return out;
}

void sim_desktop::add_monitor_right(std::int32_t width) {
    screen_.reset(primary_width_ + std::max(width, 0), primary_height_, black);
    windows_.front().traits.bounds = {0, 0, screen_.width, screen_.height};
    repaint({0, 0, screen_.width, screen_.height});
}

} // namespace nuppel::sim
