// The screens as programs see them: every monitor with its work area, and
// the virtual screen they lie in.
#include "harness.h"

namespace harness {
namespace {

BOOL CALLBACK say_monitor(HMONITOR monitor, HDC, RECT*, LPARAM param) {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (GetMonitorInfoW(monitor, &info))
        reinterpret_cast<reply*>(param)->say(
            "monitor rect=" + format_rect(info.rcMonitor) + " work=" + format_rect(info.rcWork) +
            " primary=" + ((info.dwFlags & MONITORINFOF_PRIMARY) ? "1" : "0"));
    return TRUE;
}

} // namespace

// "virtual rect=L,T,R,B count=N", then a "monitor rect=... work=...
// primary=0|1" line for each monitor.
void cmd_monitors(const command&, reply& out) {
    const int x = GetSystemMetrics(SM_XVIRTUALSCREEN), y = GetSystemMetrics(SM_YVIRTUALSCREEN);
    const RECT all{x, y, x + GetSystemMetrics(SM_CXVIRTUALSCREEN),
                   y + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
    out.say("virtual rect=" + format_rect(all) +
            " count=" + std::to_string(GetSystemMetrics(SM_CMONITORS)));
    EnumDisplayMonitors(nullptr, nullptr, say_monitor, reinterpret_cast<LPARAM>(&out));
}

} // namespace harness
