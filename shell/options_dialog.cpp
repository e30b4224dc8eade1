#include "shell/options_dialog.h"

#include "engine/settings.h"

namespace nuppel {

namespace {

// Only 1 switches an option on, so only 1 ticks its box; any other stored
// number shows as cleared, and the button then stores "0" for it.
std::int16_t box_value(std::int16_t option) { return option == 1 ? 1 : 0; }

} // namespace

options_dialog::options_dialog(mascot& engine, options_view& view) : engine_(engine), view_(view) {}

void options_dialog::open() {
    // The boxes are set while the window is still hidden, so it is never
    // seen with stale values.
    if (!view_.loaded())
        view_.load();
    engine_.state.option2 = read_setting_int16(engine_.store(), key_option2, 1);
    view_.set_skip_untitled(box_value(engine_.state.option2));
    engine_.state.option3 = read_setting_int16(engine_.store(), key_option3, 1);
    view_.set_skip_dialogs(box_value(engine_.state.option3));
    view_.show();
}

void options_dialog::on_confirm() {
    const std::int16_t untitled = view_.skip_untitled();
    const std::int16_t dialogs = view_.skip_dialogs();
    engine_.state.option2 = untitled;
    engine_.state.option3 = dialogs;
    write_setting(engine_.store(), key_option2, untitled);
    write_setting(engine_.store(), key_option3, dialogs);
    view_.unload();
}

} // namespace nuppel
