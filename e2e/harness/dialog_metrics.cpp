// Measuring a dialog of another process from outside, for the checks that
// nothing in it is cut off: its client area on the screen, a text box's text
// and margins, and how wide a text comes out in a font.
#include "harness.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace harness {

namespace {

HWND first_window(const command& cmd, reply& out) {
    const std::vector<HWND> found = find_windows(query_from(cmd));
    if (found.empty())
        out.fail("no such window");
    return found.empty() ? nullptr : found.front();
}

} // namespace

// client (window query): "client rect=L,T,R,B", the window's client area in
// screen coordinates.
void cmd_client(const command& cmd, reply& out) {
    const HWND hwnd = first_window(cmd, out);
    if (!hwnd)
        return;
    RECT r{};
    GetClientRect(hwnd, &r);
    MapWindowPoints(hwnd, nullptr, reinterpret_cast<POINT*>(&r), 2);
    out.say("client rect=" + format_rect(r));
}

// text-box (window query) --id N: "text-box margins=L,R text=T" of the
// window's child N, an edit control: the blank it keeps left and right of its
// text, and the text (WM_GETTEXT, which the system carries across processes;
// GetWindowText does not ask another process's control).
void cmd_text_box(const command& cmd, reply& out) {
    const HWND parent = first_window(cmd, out);
    if (!parent)
        return;
    const HWND box = GetDlgItem(parent, static_cast<int>(cmd.get_int("id", 0)));
    if (!box) {
        out.fail("no such child");
        return;
    }
    DWORD_PTR margins = 0;
    wchar_t text[1024] = {};
    DWORD_PTR copied = 0;
    if (!SendMessageTimeoutW(box, EM_GETMARGINS, 0, 0, SMTO_ABORTIFHUNG, 2000, &margins) ||
        !SendMessageTimeoutW(box, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(text),
                             SMTO_ABORTIFHUNG, 2000, &copied)) {
        out.fail("the text box does not answer");
        return;
    }
    char head[64];
    std::snprintf(head, sizeof head, "text-box margins=%u,%u text=", LOWORD(margins),
                  HIWORD(margins));
    out.say(head + to_utf8(text));
}

// text-extent --text T [--face F --points P --bold]: "extent width=W
// height=H", the text on one line in that font (Shift-JIS character set) at
// the system's DPI; without a face, in the system's dialog font
// (DEFAULT_GUI_FONT).
void cmd_text_extent(const command& cmd, reply& out) {
    const auto screen = win32_handles::get_dc(nullptr);
    if (!screen) {
        out.fail("no screen DC");
        return;
    }
    const HDC dc = screen.get().dc;
    nuppel::win32::unique_font made;
    HFONT font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    if (cmd.has("face")) {
        LOGFONTW lf{};
        const double points = std::strtod(cmd.get("points", "9").c_str(), nullptr);
        lf.lfHeight = -static_cast<LONG>(std::lround(points * GetDeviceCaps(dc, LOGPIXELSY) / 72));
        lf.lfWeight = cmd.has("bold") ? FW_BOLD : FW_NORMAL;
        lf.lfCharSet = SHIFTJIS_CHARSET;
        const std::wstring face = to_wide(cmd.get("face"));
        face.copy(lf.lfFaceName, LF_FACESIZE - 1);
        made = win32_handles::create_font_indirect(lf);
        font = made.get();
    }
    const auto selected = win32_handles::select_object(dc, font);
    const std::wstring text = to_wide(cmd.get("text"));
    RECT r{0, 0, 0, 0};
    DrawTextW(dc, text.c_str(), -1, &r, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    char line[64];
    std::snprintf(line, sizeof line, "extent width=%ld height=%ld", r.right - r.left,
                  r.bottom - r.top);
    out.say(line);
}

} // namespace harness
