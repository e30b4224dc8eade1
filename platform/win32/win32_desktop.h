// The desktop as the engine sees it, from user32, shell32 and dwmapi.
#pragma once

#include <optional>
#include <vector>

#include "platform/win32/helpers/handles.h"
#include "platform/win32/message_pump.h"
#include "ports/desktop.h"

namespace nuppel::win32 {

// The screen DC's LOGPIXELSX: the system DPI on every version (96 at 100 %).
int screen_dpi();

class win32_desktop final : public desktop {
public:
    explicit win32_desktop(message_pump& pump);

    window_handle foreground_window() override;
    int window_text_length(window_handle wnd) override;
    bool is_dialog(window_handle wnd) override;
    bool window_rect(window_handle wnd, rect& out) override;
    std::vector<placed_window> windows_at(const rect& place) override;
    bool visible_frame(window_handle wnd, rect& out) override;
    void invalidate(const rect& area) override;
    void invalidate_window(window_handle wnd, const rect& area) override;
    void taskbar_pos(appbar_data& data) override;
    bool taskbar_window_rect(rect& out) override;
    std::int32_t screen_width() override;
    std::int32_t screen_height() override;
    rect virtual_screen() override;
    std::vector<rect> monitors() override;
    bool is_desktop(window_handle wnd) override;
    bool has_caption(window_handle wnd) override;
    notification_state user_notification_state() override;
    void process_pending_events() override;
    void let_uncovered_repaint() override;

    // The screen's size, the virtual screen and the monitors are kept from
    // one call to the next and read again after the display settings or the
    // work area change (WM_DISPLAYCHANGE and WM_SETTINGCHANGE reach every
    // top-level window, hidden ones too):
    // under Wine each GetSystemMetrics of them costs three round trips to the
    // server, a monitor's GetMonitorInfo more, and a tick asks several times.
    void display_changed() { screen_.reset(); }

    using get_window_attribute_fn = HRESULT WINAPI(HWND, DWORD, void*, DWORD);
    using is_composition_enabled_fn = HRESULT WINAPI(BOOL*);
    using flush_fn = HRESULT WINAPI();

private:
    struct screen_size {
        std::int32_t width, height;
        rect virtual_screen;
        std::vector<rect> monitors;
    };
    const screen_size& screen();
    void flush_screen_at(const rect& area);

    message_pump& pump_;
    std::optional<screen_size> screen_;
    // dwmapi.dll and the three functions used from it, looked up once with
    // the desktop; null where the library or a function is missing.
    unique_free_library dwmapi_;
    get_window_attribute_fn* get_window_attribute_;
    is_composition_enabled_fn* is_composition_enabled_;
    flush_fn* flush_;
};

} // namespace nuppel::win32
