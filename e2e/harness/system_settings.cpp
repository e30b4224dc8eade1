// The system's settings as programs see them and as the display settings
// change them: the screen and its work area, the message font, the display
// mode.
#include "harness.h"

#include <cstdio>

namespace harness {

// The screen as programs see it, with the taskbar rectangle that the shell
// reports (under Wine a one-pixel strip, not the taskbar that is drawn).
void cmd_screen(const command&, reply& out) {
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    APPBARDATA bar{};
    bar.cbSize = sizeof bar;
    SHAppBarMessage(ABM_GETTASKBARPOS, &bar);
    char buffer[160];
    std::snprintf(buffer, sizeof buffer, "screen=%d,%d work=%s appbar=%s",
                  GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN),
                  format_rect(work).c_str(), format_rect(bar.rc).c_str());
    out.say(buffer);
}

// message-font [--height N]: the font of message boxes as the system
// settings hold it, "message-font height=H face=F"; with --height, first set
// to that height (a negative one is the character height in pixels) and
// stored for the programs started afterwards, as the display settings store it.
void cmd_message_font(const command& cmd, reply& out) {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) {
        out.fail("SPI_GETNONCLIENTMETRICS failed");
        return;
    }
    if (cmd.has("height")) {
        metrics.lfMessageFont.lfHeight = static_cast<LONG>(cmd.get_int("height", 0));
        if (!SystemParametersInfoW(SPI_SETNONCLIENTMETRICS, sizeof metrics, &metrics,
                                   SPIF_UPDATEINIFILE | SPIF_SENDCHANGE)) {
            out.fail("SPI_SETNONCLIENTMETRICS failed");
            return;
        }
        SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    }
    out.say("message-font height=" + std::to_string(metrics.lfMessageFont.lfHeight) +
            " face=" + to_utf8(metrics.lfMessageFont.lfFaceName));
}

// display-mode --size WxH: the screen's resolution changed as the display
// settings dialog changes it; every top-level window hears WM_DISPLAYCHANGE.
void cmd_display_mode(const command& cmd, reply& out) {
    DEVMODEW mode{};
    mode.dmSize = sizeof mode;
    if (std::sscanf(cmd.get("size").c_str(), "%lux%lu", &mode.dmPelsWidth, &mode.dmPelsHeight) !=
        2) {
        out.fail("display-mode needs --size WxH");
        return;
    }
    mode.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT;
    const LONG result = ChangeDisplaySettingsExW(nullptr, &mode, nullptr, 0, nullptr);
    if (result != DISP_CHANGE_SUCCESSFUL) {
        out.fail("ChangeDisplaySettingsEx: " + std::to_string(result));
        return;
    }
    pump_for(0);
    cmd_screen(cmd, out);
}

} // namespace harness
