// The desktop as the engine sees it, from user32 and shell32.
#pragma once

#include "platform/desktop.h"
#include "platform/win32/message_pump.h"

namespace nuppel::win32 {

// The screen DC's LOGPIXELSX: the system DPI on every version (96 at 100 %).
int screen_dpi();

class win32_desktop final : public desktop {
public:
    explicit win32_desktop(message_pump& pump) : pump_(pump) {}

    window_handle foreground_window() override;
    int window_text_length(window_handle wnd) override;
    std::intptr_t dialog_procedure(window_handle wnd) override;
    void window_rect(window_handle wnd, rect& out) override;
    void invalidate_all(const rect& area) override;
    void taskbar_pos(appbar_data& data) override;
    std::int32_t screen_width() override;
    std::int32_t screen_height() override;
    int dpi() override;
    void process_pending_events() override;

private:
    message_pump& pump_;
};

} // namespace nuppel::win32
