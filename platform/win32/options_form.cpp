/*
 * Carries two option values between the program and the dialog's check boxes, which are their only
 * store here, so they must be set after loading and read before unloading.
 */
#include "platform/win32/options_form.h"

#include "shell/options_layout.h"

namespace nuppel::win32 {

namespace {

void set_check(HWND box, std::int16_t value) {
    // Any value but 1 and 2 clears the box, so -1 written here reads back as 0.
    const WPARAM state = value == 1 ? BST_CHECKED : value == 2 ? BST_INDETERMINATE : BST_UNCHECKED;
    SendMessageW(box, BM_SETCHECK, state, 0);
}

std::int16_t get_check(HWND box) {
    switch (SendMessageW(box, BM_GETCHECK, 0, 0)) {
    case BST_CHECKED: return 1;
    case BST_INDETERMINATE: return 2;
    default: return 0;
    }
}

} // namespace

options_form::options_form(message_pump& pump, HICON big_icon, HICON small_icon)
    : layout_dialog(options_layout, L"nuppel.optionform", pump, big_icon, small_icon) {}

void options_form::set_skip_untitled(std::int16_t value) {
    set_check(control(options_id_check2), value);
}
void options_form::set_skip_dialogs(std::int16_t value) {
    set_check(control(options_id_check3), value);
}
std::int16_t options_form::skip_untitled() { return get_check(control(options_id_check2)); }
std::int16_t options_form::skip_dialogs() { return get_check(control(options_id_check3)); }

// Replaces the base hook, which unloads on a button: here unloading is left to the events'
// handler, and without events a press does nothing.
void options_form::on_button(int id) {
    if (id == options_id_command1 && events_)
        events_->on_confirm();
}

} // namespace nuppel::win32
