// The two modeless dialogs on the simulated desktop: the state of their
// controls, what the user does to them, where their windows stand and at
// which DPI, and the profile dialog's timer on the virtual clock. Touching a
// control of a dialog that is not loaded throws std::logic_error, so a
// handler that forgets to load is caught.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/sim/sim_desktop.h"
#include "platform/sim/sim_timers.h"
#include "ports/dialogs.h"
#include "ports/graphics.h"
#include "shell/dialog_geometry.h"

namespace nuppel::sim {

// What the dialogs find where they open, as the toolkit does on Windows: the
// desktop's monitors, each with its DPI (96 until a test sets another), and
// the mouse pointer.
class sim_dialog_screen {
public:
    explicit sim_dialog_screen(sim_desktop& desk) : desk_(desk) {}

    // `monitor` counts in the desktop's monitors(), the primary first.
    void set_dpi(std::size_t monitor, int dpi);
    void move_pointer(std::int32_t x, std::int32_t y) { pointer_x_ = x, pointer_y_ = y; }

    struct monitor {
        rect area;
        int dpi;
    };
    // As MonitorFromPoint with MONITOR_DEFAULTTONEAREST: the monitor the
    // pointer is on, else the nearest one.
    monitor at_pointer() const;
    // As MonitorFromRect with MONITOR_DEFAULTTONEAREST: the monitor most of
    // the window lies on, else the nearest one; a window's DPI is its.
    monitor of(const rect& window) const;

private:
    monitor at(std::size_t index) const;

    sim_desktop& desk_;
    std::vector<int> dpis_;
    std::int32_t pointer_x_ = 0, pointer_y_ = 0;
};

// A dialog's window as layout_dialog makes it on Windows: laid out at the DPI
// of the monitor it opens on, centred there, and laid out afresh when a move
// brings it to a monitor of another DPI.
class sim_dialog_window {
public:
    // The user drags the window, its top-left corner to (left, top). If most
    // of it then lies on a monitor of another DPI, the system tells it so, as
    // WM_DPICHANGED does, suggesting the place moved to with the size scaled
    // by the two DPIs; it lays itself out there, its fonts at that DPI.
    void user_move(std::int32_t left, std::int32_t top);

    rect window() const { return window_; }
    int dpi() const { return dpi_; }
    const dialog_pixels& pixels() const { return pixels_; }
    // The window's outer size for a client area at a DPI: a caption and
    // borders of 26 and 3 pixels at 96 DPI, scaled.
    static extent outer_size(extent client, int dpi);

protected:
    sim_dialog_window(const dialog_layout& layout, sim_dialog_screen& screen)
        : layout_(layout), screen_(screen) {}
    virtual ~sim_dialog_window() = default;

    void open_window();
    // The size of a picture frame, for the pictures sized to it; none here.
    virtual std::optional<extent> picture_size(int /*frame*/) { return std::nullopt; }

private:
    // The contents measured with the fonts at `dpi`, and the layout there.
    void fit_to_dpi(int dpi);
    void on_dpi_changed(int dpi, const rect& suggested);

    const dialog_layout& layout_;
    sim_dialog_screen& screen_;
    rect window_;
    int dpi_ = layout_dpi;
    dialog_pixels pixels_;
};

class sim_options_view final : public options_view, public sim_dialog_window {
public:
    explicit sim_options_view(sim_dialog_screen& screen);

    void connect(options_events& events) { events_ = &events; }

    // The user ticks or clears a box, clicks the button, or closes the
    // window with its close box (which stores nothing).
    void user_set_skip_untitled(std::int16_t value);
    void user_set_skip_dialogs(std::int16_t value);
    void click_confirm();
    void close_box();

    bool visible() const { return visible_; }
    int loads() const { return loads_; }

    // options_view
    bool loaded() override { return loaded_; }
    void load() override;
    void set_skip_untitled(std::int16_t value) override;
    void set_skip_dialogs(std::int16_t value) override;
    std::int16_t skip_untitled() override;
    std::int16_t skip_dialogs() override;
    void show() override;
    void unload() override;

private:
    void require_loaded() const;

    options_events* events_ = nullptr;
    bool loaded_ = false;
    bool visible_ = false;
    int loads_ = 0;
    std::int16_t skip_untitled_ = 0, skip_dialogs_ = 0;
};

class sim_profile_view final : public profile_view, public sim_dialog_window {
public:
    sim_profile_view(sim_timers& timers, sim_dialog_screen& screen, graphics& gfx);

    void connect(profile_events& events) { events_ = &events; }

    // The user moves the mouse over the dialog's background or over the
    // portrait (a control, which reports nothing), or closes the dialog with
    // the button or the close box.
    void move_over_background();
    void move_over_portrait() {}
    void click_done() { unload(); }
    void close_box() { unload(); }

    bool visible() const { return visible_; }
    int loads() const { return loads_; }
    int portrait() const { return portrait_; }
    const std::string& portrait_tip() const { return tip_; }
    // The timer's interval, or 0 while the dialog is not loaded.
    int timer_interval() const;

    struct portrait_change {
        std::int64_t at_ms;
        int frame;
    };
    // Every set_portrait, with the virtual time it happened.
    const std::vector<portrait_change>& portrait_changes() const { return portrait_changes_; }

    // profile_view
    bool loaded() override { return loaded_; }
    void load() override;
    void show() override;
    void set_portrait(int frame) override;
    void set_portrait_tip(std::string_view text) override;
    void set_timer_interval(int milliseconds) override;

private:
    void require_loaded() const;
    void unload();
    std::optional<extent> picture_size(int frame) override;

    sim_timers& timers_;
    graphics& gfx_;
    profile_events* events_ = nullptr;
    bool loaded_ = false;
    bool visible_ = false;
    int loads_ = 0;
    int portrait_ = 0;
    std::string tip_;
    sim_timers::timer_id timer_ = -1;
    std::vector<portrait_change> portrait_changes_;
    // The portraits' size, read from the first frame when first wanted.
    std::optional<extent> portrait_size_;
};

} // namespace nuppel::sim
