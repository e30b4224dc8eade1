// The notification area as a restarting shell treats it: another program's
// icon removed from outside, and the broadcast a shell sends once it is up.
#include "harness.h"

namespace harness {

// tray-icon --main-of IMAGE [--delete]: the icon (uID 1) of that program's
// main window: removes it, or says present=1 or present=0. A modify that
// changes nothing succeeds only for an icon the shell holds.
void cmd_tray_icon(const command& cmd, reply& out) {
    HWND owner = main_window_of(to_wide(cmd.get("main-of", "nuppel.exe")));
    if (!owner) {
        out.fail("no main window");
        return;
    }
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof data;
    data.hWnd = owner;
    data.uID = static_cast<UINT>(cmd.get_int("id", 1));
    if (cmd.has("delete")) {
        if (!Shell_NotifyIconW(NIM_DELETE, &data))
            out.fail("the shell holds no such icon");
        return;
    }
    out.say(std::string("present=") + (Shell_NotifyIconW(NIM_MODIFY, &data) ? "1" : "0"));
}

// broadcast NAME: the registered message NAME posted to every top-level window.
void cmd_broadcast(const command& cmd, reply& out) {
    if (cmd.words.size() != 1) {
        out.fail("broadcast needs the message's name");
        return;
    }
    const UINT msg = RegisterWindowMessageW(to_wide(cmd.words[0]).c_str());
    if (msg == 0 || !PostMessageW(HWND_BROADCAST, msg, 0, 0))
        out.fail("the broadcast failed");
}

} // namespace harness
