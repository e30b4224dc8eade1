// The perch window on the simulated desktop: a topmost window that never
// takes the activation, whose client area is its picture surface.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/sim/sim_desktop.h"
#include "platform/sim/sim_graphics.h"
#include "platform/sim/sim_timers.h"
#include "ports/perch_window.h"

namespace nuppel::sim {

class sim_perch_window final : public perch_window {
public:
    // load() makes the window hidden at `load_bounds` with its timer off,
    // titled "Form1". Until then, or when it could not be made, there is no
    // window: every call does nothing and the queries answer 0.
    sim_perch_window(sim_desktop& desk, sim_graphics& gfx, sim_timers& timers,
                     rect load_bounds = {0, 0, 108, 92});
    ~sim_perch_window() override;
    sim_perch_window(const sim_perch_window&) = delete;
    sim_perch_window& operator=(const sim_perch_window&) = delete;

    // Where the window's mouse and timer events go (may stay null).
    void set_events(perch_events* events) { events_ = events; }

    // Set before load: the window cannot be made (out of window handles).
    bool cannot_be_made = false;
    // Runs when load is called, before the window is made.
    std::function<void()> on_load;

    // perch_window
    bool load() override;
    window_handle handle() override { return handle_; }
    surface& picture() override { return *picture_; }
    // Repaints the window's visible part from the picture at once, without
    // waiting for pending events.
    void refresh_picture() override;
    std::int32_t left() override { return bounds().left; }
    std::int32_t top() override { return bounds().top; }
    void move(std::int32_t left, std::int32_t top) override;
    void resize(std::int32_t width, std::int32_t height) override;
    void set_bounds(std::int32_t left, std::int32_t top, std::int32_t width,
                    std::int32_t height) override;
    void hide() override;
    void bring_to_top(bool show) override;
    void restack_on_top() override;
    void set_timer_enabled(bool enabled) override;
    bool timer_enabled() const override { return timers_.enabled(timer_); }
    // The move loop, scripted as Wine's runs: it takes the window along from
    // the pointer's place at the message being handled (the last mouse event
    // given) to where the user lets go, which script_drag gives (if
    // anything), runs the script's hook as the loop's own dispatching would,
    // and returns. While it runs, every move of the window, the program's
    // own too, is reported as on_perch_dragged, as the loop's WM_MOVE is.
    void begin_drag() override;
    point message_point() override { return pointer_; }
    // The message comes back through the desktop's queue.
    void post_deferred() override;

    // For tests.
    rect bounds() const;
    bool visible() const override;
    sim_surface& picture_pixels() { return *picture_; }
    // SetWindowPos flags of every bring_to_top, in order (0x53 or 0x13).
    const std::vector<std::uint32_t>& bring_to_top_flags() const { return flags_; }
    int restacks() const { return restacks_; }
    // The next drag: the user lets go where the window, had it stayed under
    // the pointer from the press on, would stand at (left, top).
    void script_drag(std::int32_t left, std::int32_t top, std::function<void()> during = {});
    int drags() const { return drags_; }
    // The user's mouse on the picture. A press of the left button activates
    // the window, as it does a window that does not refuse the activation:
    // the perch becomes the foreground window. A move without a point keeps
    // the pointer where it was.
    void press(point at);
    void mouse_move(int buttons);
    void mouse_move(int buttons, point at);
    void click();

    // Colour of the client area that the picture does not cover.
    static constexpr std::uint32_t back_colour = 0x00F0F0F0u;

private:
    sim_desktop& desk_;
    sim_timers& timers_;
    std::unique_ptr<sim_surface> picture_;
    rect load_bounds_;
    window_handle handle_ = 0;
    sim_timers::timer_id timer_;
    perch_events* events_ = nullptr;
    std::vector<std::uint32_t> flags_;
    struct drag {
        std::int32_t left, top;
        std::function<void()> during;
    };
    std::vector<drag> drag_script_;
    point pointer_;
    // Where the left button went down, and where the window stood then.
    std::optional<point> pressed_at_;
    point window_at_press_;
    int drags_ = 0;
    bool in_move_loop_ = false;
    int restacks_ = 0;
};

} // namespace nuppel::sim
