// optionform, built from the options layout.
#pragma once

#include "platform/win32/layout_dialog.h"
#include "ports/dialogs.h"

namespace nuppel::win32 {

class options_form final : public layout_dialog, public options_view {
public:
    options_form(message_pump& pump, HICON big_icon, HICON small_icon);
    void set_events(options_events* events) { events_ = events; }

    bool loaded() override { return is_loaded(); }
    void load() override { load_window(); }
    void set_skip_untitled(std::int16_t value) override;
    void set_skip_dialogs(std::int16_t value) override;
    std::int16_t skip_untitled() override;
    std::int16_t skip_dialogs() override;
    void show() override { show_window(); }
    void unload() override { unload_window(); }

private:
    // Command1 reports to the program, which stores the options and unloads;
    // the close box unloads and stores nothing.
    void on_button(int id) override;

    options_events* events_ = nullptr;
};

} // namespace nuppel::win32
