// aboutform, built from the profile layout: the blinking portrait with its
// tooltip, the profile texts and the button that closes it.
#pragma once

#include <array>
#include <memory>

#include "platform/win32/layout_dialog.h"
#include "ports/dialogs.h"
#include "ports/graphics.h"

namespace nuppel::win32 {

class profile_form final : public layout_dialog, public profile_view {
public:
    profile_form(message_pump& pump, graphics& gfx, HICON big_icon, HICON small_icon);
    void set_events(profile_events* events) { events_ = events; }

    bool loaded() override { return is_loaded(); }
    void load() override { load_window(); }
    void show() override { show_window(); }
    void set_portrait(int frame) override;
    void set_portrait_tip(std::string_view text) override;
    void set_timer_interval(int milliseconds) override;

private:
    void on_loaded() override;
    void on_unloaded() override;
    void on_background_mouse_move() override;
    void on_timer(UINT_PTR id) override;
    const surface* picture(int frame) const override;

    graphics& gfx_;
    profile_events* events_ = nullptr;
    // The four frames, loaded with the first dialog and kept for the run.
    mutable std::array<std::unique_ptr<surface>, 4> portraits_;
    int portrait_id_; // the one visible picture
    unique_kill_timer timer1_;
};

} // namespace nuppel::win32
