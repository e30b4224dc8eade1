// The perch window: a small borderless, always-on-top window without a
// taskbar button whose whole client area is one picture surface.
#pragma once

#include <cstdint>

#include "ports/graphics.h"
#include "ports/types.h"

namespace nuppel {

// What the perch window reports to the program.
class perch_events {
public:
    virtual ~perch_events() = default;
    // The left button went down on the picture, the pointer at `at`.
    virtual void on_perch_pressed(point at) = 0;
    // The mouse moved over the picture; `buttons` has bit 1 for the left
    // button, 2 for the right and 4 for the middle one.
    virtual void on_perch_mouse_move(int buttons) = 0;
    // The system's move loop moved the window: the user is dragging it.
    virtual void on_perch_dragged() = 0;
    // A click (press and release without a drag) on the picture.
    virtual void on_perch_click() = 0;
    // A tick of the window's 500 ms timer.
    virtual void on_perch_timer() = 0;
    // The window is about to move to (left, top), by the system's move loop
    // or by the program; it still stands at its old place.
    virtual void on_perch_moving(std::int32_t left, std::int32_t top) = 0;
    // The message post_deferred sent the window has come back through the
    // message loop.
    virtual void on_perch_deferred() = 0;
};

class perch_window {
public:
    virtual ~perch_window() = default;

    // Makes the window, hidden, its timer off; false if it cannot be made.
    virtual bool load() = 0;

    virtual window_handle handle() = 0;

    // The picture that fills the window, and its refresh: what was drawn into
    // the surface reaches the screen.
    virtual surface& picture() = 0;
    virtual void refresh_picture() = 0;

    // Outer position and size in screen pixels.
    virtual std::int32_t left() = 0;
    virtual std::int32_t top() = 0;
    // A move takes the window's picture along to the new place.
    virtual void move(std::int32_t left, std::int32_t top) = 0;
    // A change of size alone; the window does not repaint itself when it
    // grows: the program paints it (refresh_picture).
    virtual void resize(std::int32_t width, std::int32_t height) = 0;
    virtual void set_bounds(std::int32_t left, std::int32_t top, std::int32_t width,
                            std::int32_t height) = 0;
    virtual void hide() = 0;
    virtual bool visible() const = 0;
    // SetWindowPos(HWND_TOPMOST, 0, 0, 0, 0) without moving, sizing or
    // activating: flags 0x53 with `show`, 0x13 without.
    virtual void bring_to_top(bool show) = 0;
    // Above every other window, the always-on-top ones too, without the
    // activation: a real change of its place in the z-order (not topmost,
    // then topmost). Wine carries out no raise of a window that is first in
    // the z-order already, even when its X server has stacked another
    // program's window above it since.
    virtual void restack_on_top() = 0;

    // The 500 ms timer (off when the window is loaded).
    virtual void set_timer_enabled(bool enabled) = 0;
    virtual bool timer_enabled() const = 0;

    // Hands the mouse to the system's window-move loop as if the caption bar
    // had been pressed; returns when the button is released. The loop takes
    // the window along from the pointer's place at the message being handled
    // (message_point): Wine's takes that message's position, whatever the
    // press, and so does Windows'.
    virtual void begin_drag() = 0;
    // The pointer's place at the message being handled (GetMessagePos).
    virtual point message_point() = 0;
    // Posts the window a message that comes back as on_perch_deferred once
    // the message loop gets to it.
    virtual void post_deferred() = 0;
};

} // namespace nuppel
