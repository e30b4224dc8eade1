// nuppelform: the perch window. A borderless popup without a taskbar button
// whose whole client area shows its picture surface, mainpic.
#pragma once

#include "platform/win32/dib_surface.h"
#include "platform/win32/window.h"
#include "ports/perch_window.h"

namespace nuppel::win32 {

class perch_form final : public window, public perch_window {
public:
    // The window is made by load(), owned by `owner`.
    explicit perch_form(HWND owner) : owner_hwnd_(owner) {}
    void set_events(perch_events* events) { events_ = events; }

    bool load() override;
    window_handle handle() override;
    surface& picture() override { return mainpic_; }
    void refresh_picture() override;
    std::int32_t left() override;
    std::int32_t top() override;
    void move(std::int32_t x, std::int32_t y) override;
    void resize(std::int32_t width, std::int32_t height) override;
    void set_bounds(std::int32_t x, std::int32_t y, std::int32_t width,
                    std::int32_t height) override;
    void hide() override;
    bool visible() const override;
    void bring_to_top(bool show) override;
    void restack_on_top() override;
    void set_timer_enabled(bool enabled) override;
    bool timer_enabled() const override { return static_cast<bool>(timer1_); }
    void begin_drag() override;
    point message_point() override;
    void post_deferred() override;

private:
    LRESULT handle_message(UINT msg, WPARAM wparam, LPARAM lparam) override;
    void on_destroyed() override;
    void paint();
    // WM_WINDOWPOSCHANGING: a move is about to happen.
    void on_moving(const WINDOWPOS& pos);
    void on_button_up(LPARAM lparam);

    HWND owner_hwnd_;
    perch_events* events_ = nullptr;
    dib_surface mainpic_;
    unique_kill_timer timer1_;
    bool pressed_ = false;      // the left button went down on the window and is still held
    bool in_move_loop_ = false; // the system's move loop is dragging the window
};

} // namespace nuppel::win32
