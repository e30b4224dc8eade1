/*
 * Plays the perch window on the simulated desktop: a window painted from a picture surface, with
 * scripted mouse, drag and timer activity passed on as perch_events calls. load() registers the
 * window with the desktop and keeps the handle that the other methods work through. move and
 * resize both end in set_bounds, so the moving and dragged notifications come from one place.
 * script_drag queues a drag and begin_drag plays it, starting from the pointer place that press
 * and mouse_move recorded.
 */
#include "platform/sim/sim_perch_window.h"

#include <cstdint>

#include "ports/arithmetic.h"

namespace nuppel::sim {

namespace {

constexpr std::uint32_t swp_nosize = 0x0001, swp_nomove = 0x0002, swp_noactivate = 0x0010,
                        swp_showwindow = 0x0040;

} // namespace

sim_perch_window::sim_perch_window(sim_desktop& desk, sim_graphics& gfx, sim_timers& timers,
                                   rect load_bounds)
    : desk_(desk), timers_(timers), picture_(gfx.create_sim_surface()), load_bounds_(load_bounds) {
    // The timer starts disabled. events_ is looked at when it fires, so set_events may come after
    // construction.
    timer_ = timers_.create(500, false, [this] {
        if (events_)
            events_->on_perch_timer();
    });
}

sim_perch_window::~sim_perch_window() {
    timers_.destroy(timer_);
    if (handle_)
        desk_.close_window(handle_);
}

bool sim_perch_window::load() {
    if (on_load)
        on_load();
    if (cannot_be_made)
        return false;
    // The window shows its picture at (0, 0), its background colour elsewhere.
    window_painter paint = [this](std::int64_t x, std::int64_t y) {
        // Read at paint time, so a changed picture shows at the next repaint. The callback holds
        // `this`, which is why the destructor closes the window.
        const framebuffer& p = picture_->pixels();
        return p.contains(x, y) ? p.at(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y))
                                : back_colour;
    };
    window_traits traits{load_bounds_, "Form1", 0, std::move(paint), false, true};
    traits.caption = false;
    traits.own = true;
    handle_ = desk_.add_window(std::move(traits));
    return true;
}

rect sim_perch_window::bounds() const {
    const window_traits* s = desk_.traits(handle_);
    return s ? s->bounds : rect{};
}

bool sim_perch_window::visible() const {
    const window_traits* s = desk_.traits(handle_);
    return s && s->visible;
}

void sim_perch_window::refresh_picture() {
    if (visible())
        desk_.update_window(handle_, bounds());
}

void sim_perch_window::move(std::int32_t left, std::int32_t top) {
    const rect b = bounds();
    set_bounds(left, top, static_cast<std::int32_t>(std::int64_t{b.right} - b.left),
               static_cast<std::int32_t>(std::int64_t{b.bottom} - b.top));
}

void sim_perch_window::resize(std::int32_t width, std::int32_t height) {
    const rect b = bounds();
    set_bounds(b.left, b.top, width, height);
}

void sim_perch_window::set_bounds(std::int32_t left, std::int32_t top, std::int32_t width,
                                  std::int32_t height) {
    // Windows keeps a window's size at 0 or more; the right and bottom edges
    // of a window pushed to the end of the coordinate range stop there.
    const std::int64_t w = width > 0 ? width : 0, h = height > 0 ? height : 0;
    // Only the upper end needs a stop, as w and h are not negative: left 2147483600 with width 108
    // would end at 2147483708 and is cut to 2147483647.
    const auto edge = [](std::int64_t v) {
        return static_cast<std::int32_t>(v > INT32_MAX ? INT32_MAX : v);
    };
    const rect before = bounds();
    const bool moves = before.left != left || before.top != top;
    // Called before the desktop is told, so the handler still sees the old bounds.
    if (moves && events_)
        events_->on_perch_moving(left, top);
    const rect after{left, top, edge(left + w), edge(top + h)};
    // Grown where it stands, it asks for no repaint (SWP_NOREDRAW, as the
    // Windows perch does): the grown part shows what the screen showed there
    // until the program refreshes the picture.
    const bool grows = !moves && (w > std::int64_t{before.right} - before.left ||
                                  h > std::int64_t{before.bottom} - before.top);
    // From 108 x 92 to 120 x 92 in place counts as growing; the same change with a new left or top
    // does not, and goes through the ordinary set_bounds.
    if (grows)
        desk_.set_bounds_without_redraw(handle_, after);
    else
        desk_.set_bounds(handle_, after);
    // Comes after the new bounds are set, so the handler reads the window's new place.
    if (moves && in_move_loop_ && events_)
        events_->on_perch_dragged();
}

void sim_perch_window::hide() { desk_.set_visible(handle_, false); }

void sim_perch_window::bring_to_top(bool show) {
    // The flags are only recorded; the desktop calls below do the work.
    flags_.push_back(swp_nosize | swp_nomove | swp_noactivate | (show ? swp_showwindow : 0));
    if (show)
        desk_.set_visible(handle_, true);
    desk_.raise(handle_);
}

void sim_perch_window::restack_on_top() {
    ++restacks_;
    desk_.restack_on_top(handle_);
}

void sim_perch_window::set_timer_enabled(bool enabled) {
    // Enabling before load() has made a window leaves the timer off.
    timers_.set_enabled(timer_, enabled && handle_ != 0);
}

void sim_perch_window::script_drag(std::int32_t left, std::int32_t top,
                                   std::function<void()> during) {
    drag_script_.push_back({left, top, std::move(during)});
}

void sim_perch_window::begin_drag() {
    ++drags_;
    // The press is used up even when no drag is scripted, so it cannot leak into a later drag.
    const std::optional<point> pressed = pressed_at_;
    pressed_at_.reset();
    if (drag_script_.empty())
        return;
    // Taken out of the queue first, because the handlers and the hook run below may queue another
    // drag.
    drag d = std::move(drag_script_.front());
    drag_script_.erase(drag_script_.begin());
    const rect now = bounds();
    const point press = pressed.value_or(pointer_);
    const point window = pressed ? window_at_press_ : point{now.left, now.top};
    // With the window at (100, 50), a press at (110, 60) and a script of (200, 80), the release is
    // at (210, 90). If the last message came at (113, 60), the window moves to 100 + 210 - 113 =
    // 197, three short of 200. Without a press, the pointer and the present bounds stand in, and
    // the window lands exactly on the scripted place.
    const std::int64_t release_x = std::int64_t{press.x} + d.left - window.x;
    const std::int64_t release_y = std::int64_t{press.y} + d.top - window.y;
    in_move_loop_ = true;
    // From the message's place to the release, whatever the press: the way
    // from the press to the message's place is not the loop's to make.
    move(clamp_to_int32(now.left + release_x - pointer_.x),
         clamp_to_int32(now.top + release_y - pointer_.y));
    // Set after the move, so a handler called from it still gets the old place from message_point.
    pointer_ = {clamp_to_int32(release_x), clamp_to_int32(release_y)};
    if (d.during)
        d.during();
    in_move_loop_ = false;
}

void sim_perch_window::post_deferred() {
    desk_.post([this] {
        if (events_)
            events_->on_perch_deferred();
    });
}

void sim_perch_window::press(point at) {
    pointer_ = at;
    pressed_at_ = at;
    const rect b = bounds();
    // Noted before activation and the handler, either of which could lead to a move.
    window_at_press_ = {b.left, b.top};
    desk_.activate(handle_);
    if (events_)
        events_->on_perch_pressed(at);
}

void sim_perch_window::mouse_move(int buttons, point at) {
    pointer_ = at;
    mouse_move(buttons);
}

void sim_perch_window::mouse_move(int buttons) {
    if (buttons & 1)
        desk_.activate(handle_);
    if (events_)
        events_->on_perch_mouse_move(buttons);
}

void sim_perch_window::click() {
    desk_.activate(handle_);
    if (events_)
        events_->on_perch_click();
}

} // namespace nuppel::sim
