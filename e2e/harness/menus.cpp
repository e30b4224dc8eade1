// The popup menu as a user meets it: waited for, read where it can be,
// picked from with the keyboard, and another process's menu compared with
// one of our own that shows the expected items.
#include "harness.h"

#include <cstdlib>

namespace harness {
namespace {

std::vector<HWND> visible_menus() {
    window_query q;
    q.klass = L"#32768";
    q.visible_only = true;
    return find_windows(q);
}

// A menu paints some time after it shows, later still on a loaded machine:
// it counts as painted once it has looked the same for a few looks in a row.
constexpr int looks_alike_for_painted = 3;

// The rectangle's pixels once they stop changing; the last look after about
// three seconds if they never do.
capture settled_capture(const RECT& rect) {
    capture last = capture_screen(rect);
    int alike = 1;
    for (int look = 0; look < 100 && alike < looks_alike_for_painted; ++look) {
        pump_for(30);
        capture now = capture_screen(rect);
        alike = same_picture(now, last) ? alike + 1 : 1;
        last = std::move(now);
    }
    return last;
}

struct own_menu_capture {
    RECT rect{};
    int ticks = 0;
    int alike = 0;
    capture shot;
    bool done = false;
};

own_menu_capture* g_own_menu = nullptr;

void CALLBACK capture_own_menu(HWND, UINT, UINT_PTR, DWORD) {
    if (!g_own_menu || g_own_menu->done)
        return;
    DWORD self = GetCurrentProcessId();
    for (HWND menu : visible_menus()) {
        if (pid_of(menu) != self)
            continue;
        // Read once it has painted (or after about three seconds).
        RECT rect{};
        GetWindowRect(menu, &rect);
        capture now = capture_screen(rect);
        own_menu_capture& mine = *g_own_menu;
        mine.alike = mine.ticks > 0 && same_picture(now, mine.shot) ? mine.alike + 1 : 1;
        mine.rect = rect;
        mine.shot = std::move(now);
        if (mine.alike >= looks_alike_for_painted || ++mine.ticks >= 100) {
            mine.done = true;
            EndMenu();
        }
        return;
    }
}

} // namespace

// Waits for an open popup menu and prints it, with its items where they can
// be read (only for menus of this process under Wine).
void cmd_wait_menu(const command& cmd, reply& out) {
    const std::vector<HWND> menus =
        found_within(static_cast<DWORD>(cmd.get_int("timeout", 0)), visible_menus);
    if (menus.empty()) {
        out.fail("no popup menu is open");
        return;
    }
    HWND menu_window = menus.front();
    out.say(describe_window(menu_window));
    auto menu = reinterpret_cast<HMENU>(SendMessageW(menu_window, MN_GETHMENU, 0, 0));
    int count = menu ? GetMenuItemCount(menu) : -1;
    for (int i = 0; i < count; ++i) {
        wchar_t text[256] = {};
        GetMenuStringW(menu, static_cast<UINT>(i), text, 256, MF_BYPOSITION);
        out.say("item " + std::to_string(i) + " " + one_line(text));
    }
}

// Picks the n-th item (counting from 0) with the keyboard, as a user would:
// the first Down selects the first item.
void cmd_menu_pick(const command& cmd, reply& out) {
    std::vector<HWND> menus = visible_menus();
    if (menus.empty() || cmd.words.empty()) {
        out.fail(menus.empty() ? "no popup menu is open" : "menu-pick needs an item number");
        return;
    }
    long n = std::strtol(cmd.words[0].c_str(), nullptr, 0);
    HWND menu = menus.front();
    for (long i = 0; i <= n; ++i)
        PostMessageW(menu, WM_KEYDOWN, VK_DOWN, 0);
    PostMessageW(menu, WM_KEYDOWN, VK_RETURN, 0);
    out.say(describe_window(menu));
}

// Another process's menu items cannot be read under Wine (its menus live in
// that process), so the open popup menu is compared with one that we open
// ourselves, with the expected item texts, at the same place: the same
// texts in the same font give the same pixels. The other menu is dismissed
// on the way.
void cmd_menu_match(const command& cmd, reply& out) {
    std::vector<HWND> menus = visible_menus();
    DWORD self = GetCurrentProcessId();
    HWND theirs = nullptr;
    for (HWND menu : menus)
        if (pid_of(menu) != self)
            theirs = menu;
    if (!theirs) {
        out.fail("no popup menu is open");
        return;
    }
    RECT rect{};
    GetWindowRect(theirs, &rect);
    capture seen = settled_capture(rect);
    if (!seen.taken) {
        out.fail("the screen could not be read");
        return;
    }

    PostMessageW(theirs, WM_KEYDOWN, VK_ESCAPE, 0);
    if (!poll(3000, [&] { return !IsWindowVisible(theirs); })) {
        out.fail("the popup menu did not close on Escape");
        return;
    }

    // What lay under their menu repaints first (in this process, for our
    // own windows), or it could paint over ours.
    settled_capture(rect);

    const auto popup = win32_handles::create_popup_menu();
    if (!popup) {
        out.fail("no menu of our own could be made");
        return;
    }
    std::string items = cmd.get("items");
    size_t start = 0;
    for (;;) {
        size_t bar = items.find('|', start);
        std::wstring text = to_wide(
            items.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        AppendMenuW(popup.get(), MF_STRING, 100 + GetMenuItemCount(popup.get()), text.c_str());
        if (bar == std::string::npos)
            break;
        start = bar + 1;
    }
    // Under load Wine now and then shows our menu partly covered by a window
    // below it; another look then shows it whole. Their menu was read once.
    own_menu_capture mine;
    size_t differ = 0;
    for (int attempt = 0; attempt < 3; ++attempt) {
        mine = own_menu_capture{};
        g_own_menu = &mine;
        HWND owner = harness_owner();
        SetForegroundWindow(owner);
        {
            const auto timer = win32_handles::set_thread_timer(30, capture_own_menu);
            TrackPopupMenuEx(popup.get(),
                             TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD,
                             rect.left, rect.top, owner, nullptr);
        }
        g_own_menu = nullptr;
        if (!mine.done || !mine.shot.taken || !same_size(seen, mine.shot))
            break;
        differ = 0;
        for (size_t i = 0; i < seen.pixels.size(); ++i)
            differ += seen.pixels[i] != mine.shot.pixels[i];
        if (differ == 0)
            break;
    }

    if (cmd.has("save")) {
        save_bmp(seen, to_wide(cmd.get("save") + "-seen.bmp"));
        if (mine.done)
            save_bmp(mine.shot, to_wide(cmd.get("save") + "-expected.bmp"));
    }
    if (!mine.done || !mine.shot.taken) {
        out.fail("our own menu could not be captured");
        return;
    }
    char line[200];
    std::snprintf(line, sizeof line, "seen=%s expected=%s", format_rect(rect).c_str(),
                  format_rect(mine.rect).c_str());
    out.say(line);
    if (!same_size(seen, mine.shot)) {
        out.fail("the menus differ in size: " + std::string(line));
        return;
    }
    if (differ != 0)
        out.fail(std::to_string(differ) + " pixels of the menus differ");
}

} // namespace harness
