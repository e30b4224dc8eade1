#include "platform/win32/profile_form.h"

#include "shell/profile_layout.h"

namespace nuppel::win32 {

namespace {

constexpr UINT_PTR timer1_id = 1;
// The blink's resting interval, which the timer has when the dialog loads.
constexpr UINT timer1_load_interval_ms = 500;

int visible_picture_id(const dialog_layout& layout) {
    for (const control_layout& c : layout.controls) {
        if (c.kind == control_kind::picture && c.visible)
            return c.id;
    }
    return -1;
}

constexpr picture_id portrait_ids[] = {picture_id::portrait0, picture_id::portrait1,
                                       picture_id::portrait2, picture_id::portrait3};

} // namespace

profile_form::profile_form(message_pump& pump, graphics& gfx, HICON big_icon, HICON small_icon)
    : layout_dialog(profile_layout, L"nuppel.aboutform", pump, big_icon, small_icon), gfx_(gfx),
      portrait_id_(visible_picture_id(profile_layout)) {}

const surface* profile_form::picture(int frame) const {
    if (frame < 0 || frame >= static_cast<int>(portraits_.size()))
        return nullptr;
    std::unique_ptr<surface>& p = portraits_[static_cast<std::size_t>(frame)];
    if (!p)
        p = gfx_.load_picture(portrait_ids[frame]);
    return p.get();
}

void profile_form::on_loaded() {
    // Frame 0 is shown already: the layout sets it.
    timer1_ = win32_handles::set_timer(hwnd(), timer1_id, timer1_load_interval_ms);
}

// Unloading stops the timer: it died with the window.
void profile_form::on_unloaded() { (void)timer1_.release(); }

void profile_form::set_portrait(int frame) { set_picture_frame(portrait_id_, frame); }

void profile_form::set_portrait_tip(std::string_view text) { set_tooltip(portrait_id_, text); }

void profile_form::set_timer_interval(int milliseconds) {
    if (!exists() || milliseconds <= 0)
        return;
    // Re-armed, as a timer whose interval changes restarts its countdown.
    timer1_.reset();
    timer1_ = win32_handles::set_timer(hwnd(), timer1_id, static_cast<UINT>(milliseconds));
}

void profile_form::on_background_mouse_move() {
    if (events_)
        events_->on_profile_background_mouse_move();
}

void profile_form::on_timer(UINT_PTR id) {
    if (id == timer1_id && events_)
        events_->on_profile_timer();
}

} // namespace nuppel::win32
