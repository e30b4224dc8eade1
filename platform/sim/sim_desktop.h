// The simulated desktop: a screen framebuffer and the windows on it, with the
// Windows behaviours the program relies on (see README.md beside this file).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/sim/framebuffer.h"
#include "platform/sim/sim_events.h"
#include "ports/desktop.h"

namespace nuppel::sim {

// What a window shows at a point of its own, in window-local coordinates
// (64-bit, so that a window at an absurd place cannot overflow them).
using window_painter = std::function<std::uint32_t(std::int64_t x, std::int64_t y)>;

window_painter solid(std::uint32_t colour);
// Squares of `cell` pixels, `a` at the window's top-left corner.
window_painter checker(std::uint32_t a, std::uint32_t b, int cell);
// A fixed pseudo-random colour per pixel: every seed gives another picture,
// the same seed always the same one.
window_painter noise(std::uint32_t seed);

// How far a window's visible frame lies inside its rectangle on each side.
struct frame_insets {
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;
};

struct window_traits {
    rect bounds;
    std::string title; // narrow text as GetWindowTextA would copy it
    std::intptr_t dialog_procedure = 0;
    window_painter paint = solid(0x00C0C0C0u);
    bool visible = true;
    bool topmost = false;
    // With desktop composition, the invisible resize borders that Windows 10
    // and 11 count in the window's rectangle (7, 0, 7, 7 at 96 DPI): the
    // window paints only inside them, what lies under them shows through, and
    // the frame query reports the rest. None: no composition, and the frame
    // query fails.
    std::optional<frame_insets> frame = std::nullopt;
    // A caption bar (WS_CAPTION), as the windows people work in have; a
    // borderless popup, as a program in full screen shows, has none.
    bool caption = true;
    // A window of the program under test: it repaints when the program
    // processes its pending events. Every other window belongs to another
    // program, which repaints in its own time, later (see README.md).
    bool own = false;
};

class sim_desktop final : public desktop {
public:
    // What the desktop background window shows.
    static constexpr std::uint32_t background_colour = 0x003A6EA5u;

    sim_desktop(std::int32_t width, std::int32_t height);

    // desktop
    window_handle foreground_window() override { return foreground_; }
    int window_text_length(window_handle wnd) override;
    bool is_dialog(window_handle wnd) override;
    bool window_rect(window_handle wnd, rect& out) override;
    std::vector<placed_window> windows_at(const rect& place) override;
    bool visible_frame(window_handle wnd, rect& out) override;
    void invalidate(const rect& area) override;
    void invalidate_window(window_handle wnd, const rect& area) override;
    void taskbar_pos(appbar_data& data) override;
    bool taskbar_window_rect(rect& out) override;
    std::int32_t screen_width() override { return monitors_.front().right; }
    std::int32_t screen_height() override { return monitors_.front().bottom; }
    rect virtual_screen() override;
    std::vector<rect> monitors() override { return monitors_; }
    bool is_desktop(window_handle wnd) override { return wnd != 0 && wnd == background_; }
    bool has_caption(window_handle wnd) override;
    notification_state user_notification_state() override { return notification_state_; }
    void process_pending_events() override;
    // The other programs repaint what waits for them, once; hung ones go on
    // waiting. Counted.
    void let_uncovered_repaint() override;

    // What the user sees: the virtual screen, every monitor. Its points are
    // screen points: left of and above (0, 0) where a monitor lies there.
    framebuffer& screen() { return screen_; }
    // What the windows alone show at a point, or everywhere: the screen as it
    // would be if nothing had been drawn straight onto it. With `ignore`,
    // what would show if that window were not there.
    std::uint32_t window_pixel(std::int64_t x, std::int64_t y, window_handle ignore = 0) const;
    framebuffer render_windows() const;

    // The desktop background: at the bottom, as large as the screen, untitled.
    window_handle background() const { return background_; }

    // A new window on top of its band (topmost windows above all others),
    // not activated. Its first paint waits in the queue, as WM_PAINT does.
    window_handle add_window(window_traits traits);
    // Gone: its handle is stale from now on, and the place it covered repaints
    // when events are processed.
    void close_window(window_handle wnd);
    bool exists(window_handle wnd) const { return find(wnd) != nullptr; }
    const window_traits* traits(window_handle wnd) const;

    // SetWindowPos / ShowWindow: nothing repaints at once; the area the window
    // left and the area it now takes are painted when events are processed.
    void set_bounds(window_handle wnd, const rect& bounds);
    // SetWindowPos with SWP_NOREDRAW: nothing repaints, neither the window's
    // new area, which goes on showing what the screen showed there, nor what
    // it uncovered. The program must paint what needs it.
    void set_bounds_without_redraw(window_handle wnd, const rect& bounds);
    // A move as Wine makes it: the screen's pixels over the window's visible
    // part go along with it at once, whatever was drawn over them, and the
    // window does not paint them afresh. Only what it uncovered, and what of
    // it was not visible before, paint when events are processed.
    void move_carrying(window_handle wnd, const rect& bounds);
    // The same move as another program sees it under Wine, where the
    // window's own process moves its pixels: its rectangle is the new one at
    // once, and its pixels go along when the returned carry runs, taking
    // what the screen shows then over the part of the window that showed.
    std::function<void()> move_then_carry(window_handle wnd, const rect& bounds);
    void set_visible(window_handle wnd, bool visible);
    // To the top of its band; what it now covers paints later. A topmost
    // window that no other topmost window lies above stays where it is,
    // even below a window stacked over it as a newcomer (see README.md).
    void raise(window_handle wnd);
    // Above every window, as a window whose place in the z-order really
    // changes is stacked.
    void restack_on_top(window_handle wnd);
    void set_topmost(window_handle wnd, bool topmost);
    void set_title(window_handle wnd, std::string title);
    void set_dialog_procedure(window_handle wnd, std::intptr_t value);
    // New content: the window is invalidated and repaints its visible part
    // when events are processed.
    void set_painter(window_handle wnd, window_painter paint);
    // Repaints the window's visible part within `area` now, as UpdateWindow.
    void update_window(window_handle wnd, const rect& area);

    // The window the user works in. Any value, even a handle that no longer
    // names a window (the queries then fail as they do on Windows).
    void set_foreground(window_handle wnd);
    // Called through the program's queue when the activation goes from a
    // window of the program's own to another program's, as WM_ACTIVATEAPP
    // reaches the program; it runs when the program next processes its
    // events. Under Wine 8 that is the one change of the foreground the
    // program hears of: no EVENT_SYSTEM_FOREGROUND hook is ever called.
    void watch_deactivation(std::function<void()> on_change) {
        foreground_watchers_.push_back(std::move(on_change));
    }
    // A click on a window: above every window, as a newcomer is stacked,
    // and into the foreground.
    void activate(window_handle wnd);

    // The taskbar: a topmost, untitled window whose rectangle the taskbar
    // query reports. Without one, the query fails and leaves the record alone.
    // A change of it changes the work area: the program's top-level windows
    // hear WM_SETTINGCHANGE with SPI_SETWORKAREA.
    void set_taskbar(const rect& bounds, std::uint32_t colour = 0x00202020u);
    void remove_taskbar();
    std::optional<window_handle> taskbar() const { return taskbar_; }
    // What the taskbar query answers instead of the taskbar window's
    // rectangle: Wine's stub answers a one-pixel strip along the bottom of
    // the screen (0, 767, 1024, 768 on 1024 x 768). None: the window's
    // rectangle, as Windows answers.
    void set_taskbar_answer(std::optional<rect> answer) { taskbar_answer_ = answer; }

    // The monitors, the primary's first, its top-left corner at (0, 0); any
    // others anywhere around it, of any size. The virtual screen, the screen
    // DC and the desktop background span them all; the screen's metrics are
    // the primary's. A new layout is a change of the display settings: the
    // screen shows every window afresh at once, the windows keep their
    // rectangles (Windows moves none but maximized ones, Wine not even
    // those), and the program's top-level windows hear WM_DISPLAYCHANGE.
    void set_monitors(std::vector<rect> layout);
    // The primary monitor's new size, the other monitors where they were.
    void set_screen_size(std::int32_t width, std::int32_t height);
    // One more monitor right of the primary, as tall as it.
    void add_monitor_right(std::int32_t width);
    // A top-level window of the program: it hears WM_DISPLAYCHANGE and
    // WM_SETTINGCHANGE with SPI_SETWORKAREA sent after it was made, when the
    // program processes its events (a message sent from another thread
    // waits for the receiver's next look at its queue).
    void add_display_listener(std::function<void()> on_change);
    int display_messages() const { return display_messages_; }
    // What the shell says the user is doing; accepts_notifications at first.
    void set_notification_state(notification_state state) { notification_state_ = state; }

    // The program owning `wnd` stops pumping messages, or pumps again. While
    // hung, the window paints nothing, neither what was invalidated in it nor
    // what a move uncovered; it paints what waited once it pumps again, in
    // its owner's time.
    void set_hung(window_handle wnd, bool hung);
    // Whether a hung window has paints waiting for it.
    bool paints_wait_for(window_handle wnd) const;

    // The message queue. post() adds an event; run_message_loop() is the
    // program's idle loop between timer ticks: it dispatches until nothing is
    // left (bounded, in case events keep posting events), and meanwhile the
    // other programs repaint what waits for them.
    void post(std::function<void()> event) { events_.post(std::move(event)); }
    bool events_pending() const { return !events_.empty(); }
    void run_message_loop();

    // Counters for tests.
    // Every area passed to invalidate, in order.
    const std::vector<rect>& invalidated() const { return invalidated_; }
    // Every window and area passed to invalidate_window, in order.
    const std::vector<placed_window>& windows_invalidated() const { return windows_invalidated_; }
    int invalidate_calls() const { return static_cast<int>(invalidated_.size()); }
    int pending_rounds() const { return pending_rounds_; }
    int repaint_moments() const { return repaint_moments_; }
    int taskbar_queries() const { return taskbar_queries_; }
    int rect_queries() const { return rect_queries_; }

private:
    struct window {
        window_handle handle;
        window_traits traits;
        bool hung = false;
    };
    // An area that a hung window is to paint once it pumps again.
    struct waiting_paint {
        window_handle wnd;
        rect area;
    };
    const window* find(window_handle wnd) const;
    window* find(window_handle wnd);
    // Where the window stands in the stacking order; end() if nowhere.
    std::vector<window>::iterator position(window_handle wnd);
    // Index of the topmost visible window at a screen point, or -1.
    int top_window_at(std::int64_t x, std::int64_t y, window_handle ignore = 0) const;
    // The topmost visible window at a screen point, or 0.
    window_handle top_handle(std::int64_t x, std::int64_t y) const;
    // Every pixel of `area` on the screen takes what the windows show there;
    // with `only`, just the pixels where that window is the visible one.
    // Pixels of a hung window are left alone and wait for it.
    void repaint(const rect& area, std::optional<window_handle> only = std::nullopt);
    // Just the pixels of `area` whose visible window is the program's own
    // (or, with `own` false, another program's).
    void repaint_owned(const rect& area, bool own);
    // The pixels of `area` for which `wanted` holds take what their visible
    // window shows. A hung window's pixels are left alone and wait for it.
    void
    repaint_where(const rect& area,
                  const std::function<bool(std::int64_t, std::int64_t, const window&)>& wanted);
    void paint_windows(framebuffer& fb, const rect& area) const;
    // The area is repainted by whichever windows lie there when their owners
    // get to it: the program's own in its next round of pending events, the
    // others' once the program is idle.
    void post_repaint(const rect& area);
    // WM_DISPLAYCHANGE or WM_SETTINGCHANGE to every listener.
    void send_display_message();
    // The screen takes the monitors' layout: its grid, the background.
    void lay_out_screen();
    void insert_in_band(window w);
    // Moves the window to the top of the stacking order, above every band.
    void stack_on_top(window_handle wnd);
    // Changes the window's place in the stacking order by `restack`; what it
    // shows then and did not show before is repainted in its owner's time,
    // what it showed already is not painted afresh.
    void bring_up(window_handle wnd, const std::function<void()>& restack);
    // The points of the screen's grid where `wnd` is the visible window.
    std::vector<bool> shown_points(window_handle wnd) const;

    framebuffer screen_;
    std::vector<rect> monitors_; // the primary first
    std::vector<std::function<void()>> display_listeners_;
    int display_messages_ = 0;
    std::optional<rect> taskbar_answer_;
    notification_state notification_state_ = notification_state::accepts_notifications;
    std::vector<window> windows_; // bottom to top
    window_handle next_handle_ = 0x10010;
    window_handle background_ = 0;
    window_handle foreground_ = 0;
    std::optional<window_handle> taskbar_;
    sim_events events_;
    std::vector<std::function<void()>> foreground_watchers_;
    // What the other programs have yet to repaint.
    sim_events others_;
    std::vector<waiting_paint> waiting_for_hung_;
    std::vector<rect> invalidated_;
    std::vector<placed_window> windows_invalidated_;
    int pending_rounds_ = 0;
    int repaint_moments_ = 0;
    int taskbar_queries_ = 0;
    int rect_queries_ = 0;
};

} // namespace nuppel::sim
