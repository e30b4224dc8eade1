// The two modeless dialogs as the program logic sees them. Their windows are
// built by the toolkit layer from the layouts in shell/.
#pragma once

#include <cstdint>
#include <string_view>

namespace nuppel {

class options_events {
public:
    virtual ~options_events() = default;
    // The button was clicked (closing any other way unloads and stores nothing).
    virtual void on_confirm() = 0;
};

// optionform
class options_view {
public:
    virtual ~options_view() = default;
    virtual bool loaded() = 0;
    // Loads the dialog hidden if it is not loaded: centred on the monitor the
    // user works on, the one the pointer is on, and laid out at its DPI.
    virtual void load() = 0;
    // The two boxes: keep off windows without a title (Check2, option2) and
    // keep off dialog windows (Check3, option3).
    virtual void set_skip_untitled(std::int16_t value) = 0;
    virtual void set_skip_dialogs(std::int16_t value) = 0;
    virtual std::int16_t skip_untitled() = 0;
    virtual std::int16_t skip_dialogs() = 0;
    virtual void show() = 0;
    virtual void unload() = 0;
};

class profile_events {
public:
    virtual ~profile_events() = default;
    // The mouse moved over the dialog's own background, not over a control.
    virtual void on_profile_background_mouse_move() = 0;
    // A tick of the dialog's timer.
    virtual void on_profile_timer() = 0;
};

// aboutform; the button and the close box unload it (which stops its timer).
class profile_view {
public:
    virtual ~profile_view() = default;
    virtual bool loaded() = 0;
    // Loads the dialog hidden and placed as the options dialog is, as it
    // first shows: portrait frame 0, its timer running at 500 ms.
    virtual void load() = 0;
    virtual void show() = 0;
    // Shows portrait frame 0 to 3 in the visible picture.
    virtual void set_portrait(int frame) = 0;
    virtual void set_portrait_tip(std::string_view text) = 0;
    virtual void set_timer_interval(int milliseconds) = 0;
};

} // namespace nuppel
