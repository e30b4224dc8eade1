// Looking at the desktop from outside: windows of any process, the popup
// menu, message boxes and dialogs, processes, and the current user's registry.
#include "harness.h"

#include <cstdio>
#include <cstdlib>

#include "platform/win32/helpers/dib.h"
#include "platform/win32/helpers/processes.h"

namespace harness {
namespace {

using nuppel::win32::unique_reg_close_key;

std::wstring window_text(HWND hwnd) {
    wchar_t text[1024] = {};
    GetWindowTextW(hwnd, text, 1024);
    return text;
}

std::wstring class_of(HWND hwnd) {
    wchar_t name[256] = {};
    GetClassNameW(hwnd, name, 256);
    return name;
}

DWORD pid_of(HWND hwnd) {
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    return pid;
}

// Line breaks in texts would split a reply line; they are shown as \n.
std::string one_line(const std::wstring& text) {
    std::wstring escaped;
    for (wchar_t c : text) {
        if (c == L'\r')
            continue;
        if (c == L'\n') {
            escaped += L"\\n";
        } else if (c == L'\t') {
            escaped += L"\\t";
        } else {
            escaped += c;
        }
    }
    return to_utf8(escaped);
}

HWND parse_hwnd(const std::string& text) {
    return reinterpret_cast<HWND>(static_cast<UINT_PTR>(std::strtoull(text.c_str(), nullptr, 0)));
}

bool matches(HWND hwnd, const window_query& q, const std::vector<DWORD>& pids) {
    if (q.hwnd && *q.hwnd != hwnd)
        return false;
    if (q.visible_only && !IsWindowVisible(hwnd))
        return false;
    if (q.title && window_text(hwnd) != *q.title)
        return false;
    if (q.klass && lower(class_of(hwnd)) != lower(*q.klass))
        return false;
    if (q.process) {
        DWORD pid = pid_of(hwnd);
        bool found = false;
        for (DWORD p : pids)
            found = found || p == pid;
        if (!found)
            return false;
    }
    return true;
}

// Polls `ready` until it holds or the deadline passes, pumping our own
// windows' messages meanwhile.
template <typename F>
bool poll(DWORD timeout_ms, F ready) {
    DWORD start = GetTickCount();
    for (;;) {
        if (ready())
            return true;
        if (GetTickCount() - start >= timeout_ms)
            return false;
        pump_for(20);
    }
}

// What `find` returns once it finds something, or nothing at the deadline.
template <typename F>
std::vector<HWND> found_within(DWORD timeout_ms, F find) {
    std::vector<HWND> found;
    poll(timeout_ms, [&] {
        found = find();
        return !found.empty();
    });
    return found;
}

std::vector<HWND> children_of(HWND parent) {
    std::vector<HWND> children;
    EnumChildWindows(
        parent,
        [](HWND child, LPARAM param) -> BOOL {
            reinterpret_cast<std::vector<HWND>*>(param)->push_back(child);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&children));
    return children;
}

UINT message_number(const std::string& text) {
    static const std::map<std::string, UINT> names = {
        {"WM_CLOSE", WM_CLOSE},
        {"WM_MOUSEMOVE", WM_MOUSEMOVE},
        {"WM_KEYDOWN", WM_KEYDOWN},
        {"WM_LBUTTONUP", WM_LBUTTONUP},
        {"WM_RBUTTONUP", WM_RBUTTONUP},
        {"WM_COMMAND", WM_COMMAND},
        {"WM_LBUTTONDOWN", WM_LBUTTONDOWN},
        {"WM_NULL", WM_NULL},
        {"HARNESS_HANG", hang_message},
    };
    auto it = names.find(text);
    if (it != names.end())
        return it->second;
    return static_cast<UINT>(std::strtoul(text.c_str(), nullptr, 0));
}

std::vector<HWND> visible_menus() {
    window_query q;
    q.klass = L"#32768";
    q.visible_only = true;
    return find_windows(q);
}

unique_reg_close_key open_key(const command& cmd, REGSAM access, bool create, reply& out) {
    std::wstring path = to_wide(cmd.get("key", "Software\\nuppel\\setting"));
    unique_reg_close_key key =
        create ? win32_handles::reg_create_key_ex(HKEY_CURRENT_USER, path.c_str(), access)
               : win32_handles::reg_open_key_ex(HKEY_CURRENT_USER, path.c_str(), access);
    if (!key)
        out.fail("cannot open HKCU\\" + to_utf8(path));
    return key;
}

std::string value_text(DWORD type, const BYTE* data, DWORD size) {
    if (type == REG_SZ || type == REG_EXPAND_SZ) {
        std::wstring text(reinterpret_cast<const wchar_t*>(data), size / sizeof(wchar_t));
        while (!text.empty() && text.back() == L'\0')
            text.pop_back();
        return one_line(text);
    }
    if (type == REG_DWORD && size >= 4) {
        DWORD v;
        memcpy(&v, data, 4);
        return "dword:" + std::to_string(v);
    }
    return "type" + std::to_string(type);
}

} // namespace

window_query query_from(const command& cmd) {
    window_query q;
    if (cmd.has("title"))
        q.title = to_wide(cmd.get("title"));
    if (cmd.has("class"))
        q.klass = to_wide(cmd.get("class"));
    if (cmd.has("process"))
        q.process = to_wide(cmd.get("process"));
    if (cmd.has("hwnd"))
        q.hwnd = parse_hwnd(cmd.get("hwnd"));
    q.visible_only = cmd.has("visible");
    return q;
}

std::vector<HWND> find_windows(const window_query& query) {
    struct context {
        const window_query* query;
        std::vector<DWORD> pids;
        std::vector<HWND> found;
    } ctx{&query, {}, {}};
    if (query.process)
        ctx.pids = find_processes(*query.process);
    if (query.process && ctx.pids.empty())
        return {};
    EnumWindows(
        [](HWND hwnd, LPARAM param) -> BOOL {
            auto* c = reinterpret_cast<context*>(param);
            if (matches(hwnd, *c->query, c->pids))
                c->found.push_back(hwnd);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&ctx));
    return ctx.found;
}

std::string describe_window(HWND hwnd) {
    RECT rect{};
    GetWindowRect(hwnd, &rect);
    LONG_PTR exstyle = GetWindowLongPtrW(hwnd, GWL_EXSTYLE);
    LONG_PTR style = GetWindowLongPtrW(hwnd, GWL_STYLE);
    // Reading another process's DWLP_DLGPROC may set the last error even
    // when it succeeds, so only the value counts.
    LONG_PTR dlgproc = GetWindowLongPtrW(hwnd, DWLP_DLGPROC);
    char buffer[512];
    std::snprintf(
        buffer, sizeof buffer,
        "hwnd=%s pid=%lu visible=%d topmost=%d dialog=%d owner=%s exstyle=0x%08llx style=0x%08llx "
        "rect=%s class=%s title=",
        format_hwnd(hwnd).c_str(), pid_of(hwnd), IsWindowVisible(hwnd) ? 1 : 0,
        (exstyle & WS_EX_TOPMOST) ? 1 : 0, dlgproc != 0 ? 1 : 0,
        format_hwnd(GetWindow(hwnd, GW_OWNER)).c_str(), static_cast<unsigned long long>(exstyle),
        static_cast<unsigned long long>(style), format_rect(rect).c_str(),
        to_utf8(class_of(hwnd)).c_str());
    return buffer + one_line(window_text(hwnd));
}

std::vector<DWORD> find_processes(const std::wstring& image) {
    std::vector<DWORD> pids;
    for (const nuppel::win32::process_entry& p : nuppel::win32::running_processes()) {
        if (lower(p.image) == lower(image))
            pids.push_back(p.pid);
    }
    return pids;
}

// The program's hidden main window: its own top-level, unowned window with an
// empty caption. Wine gives every GUI thread hidden "IME" windows too; those
// are left out by class.
HWND main_window_of(const std::wstring& image) {
    window_query q;
    q.process = image;
    for (HWND hwnd : find_windows(q)) {
        std::wstring klass = lower(class_of(hwnd));
        if (klass == L"ime" || klass == L"msctfime ui" || klass == L"#32768")
            continue;
        if (GetWindow(hwnd, GW_OWNER) != nullptr)
            continue;
        if (!window_text(hwnd).empty())
            continue;
        return hwnd;
    }
    return nullptr;
}

void cmd_find_window(const command& cmd, reply& out) {
    std::vector<HWND> found = find_windows(query_from(cmd));
    for (HWND hwnd : found)
        out.say(describe_window(hwnd));
    if (found.empty())
        out.fail("no such window");
}

void cmd_wait_window(const command& cmd, reply& out) {
    window_query q = query_from(cmd);
    bool gone = cmd.has("gone");
    std::vector<HWND> found;
    bool ok = poll(static_cast<DWORD>(cmd.get_int("timeout", 5000)), [&] {
        found = find_windows(q);
        return gone ? found.empty() : !found.empty();
    });
    for (HWND hwnd : found)
        out.say(describe_window(hwnd));
    if (!ok)
        out.fail(gone ? "window still there" : "no such window before the deadline");
}

void cmd_windows(const command& cmd, reply& out) {
    for (HWND hwnd : find_windows(query_from(cmd)))
        out.say(describe_window(hwnd));
}

void cmd_foreground(const command&, reply& out) {
    HWND hwnd = GetForegroundWindow();
    if (!hwnd) {
        out.fail("no foreground window");
        return;
    }
    out.say(describe_window(hwnd));
}

void cmd_post(const command& cmd, reply& out) {
    if (cmd.words.size() != 3) {
        out.fail("post needs MSG WPARAM LPARAM");
        return;
    }
    HWND target = nullptr;
    if (cmd.has("main-of")) {
        target = main_window_of(to_wide(cmd.get("main-of")));
    } else {
        std::vector<HWND> found = find_windows(query_from(cmd));
        if (!found.empty())
            target = found.front();
    }
    if (!target) {
        out.fail("no window to post to");
        return;
    }
    UINT msg = message_number(cmd.words[0]);
    auto wparam = static_cast<WPARAM>(std::strtoull(cmd.words[1].c_str(), nullptr, 0));
    auto lparam = static_cast<LPARAM>(std::strtoll(cmd.words[2].c_str(), nullptr, 0));
    if (!PostMessageW(target, msg, wparam, lparam)) {
        out.fail("PostMessage failed");
        return;
    }
    out.say(describe_window(target));
}

void cmd_texts(const command& cmd, reply& out) {
    window_query q = query_from(cmd);
    const std::vector<HWND> found = found_within(static_cast<DWORD>(cmd.get_int("timeout", 0)),
                                                 [&] { return find_windows(q); });
    if (found.empty()) {
        out.fail("no such window");
        return;
    }
    HWND hwnd = found.front();
    out.say(describe_window(hwnd));
    for (HWND child : children_of(hwnd)) {
        RECT rect{};
        GetWindowRect(child, &rect);
        // Check boxes answer BM_GETCHECK across processes: no pointers.
        DWORD_PTR checked = 0;
        bool button = lower(class_of(child)) == L"button";
        if (button)
            SendMessageTimeoutW(child, BM_GETCHECK, 0, 0, SMTO_ABORTIFHUNG, 2000, &checked);
        char head[200];
        std::snprintf(head, sizeof head, "child id=%d visible=%d checked=%d rect=%s class=%s text=",
                      GetDlgCtrlID(child), IsWindowVisible(child) ? 1 : 0,
                      button ? static_cast<int>(checked) : -1, format_rect(rect).c_str(),
                      to_utf8(class_of(child)).c_str());
        out.say(head + one_line(window_text(child)));
    }
}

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

namespace {

struct capture {
    int width = 0;
    int height = 0;
    std::vector<DWORD> pixels; // top-down, 0x00RRGGBB
    bool taken = false;        // false: the screen could not be read
};

capture capture_screen(const RECT& rect) {
    capture c;
    c.width = rect.right - rect.left;
    c.height = rect.bottom - rect.top;
    if (c.width <= 0 || c.height <= 0)
        return c;
    const auto screen = win32_handles::get_dc(nullptr);
    const auto memory = win32_handles::create_compatible_dc(screen.get().dc);
    BITMAPINFO info{};
    info.bmiHeader = nuppel::win32::top_down_header(c.width, c.height, 32);
    void* bits = nullptr;
    const auto bitmap = win32_handles::create_dib_section(screen.get().dc, info, &bits);
    if (!screen || !memory || !bits)
        return c;
    const auto selected = win32_handles::select_object(memory.get(), bitmap.get());
    if (!selected)
        return c;
    BitBlt(memory.get(), 0, 0, c.width, c.height, screen.get().dc, rect.left, rect.top, SRCCOPY);
    GdiFlush();
    c.pixels.resize(static_cast<size_t>(c.width) * static_cast<size_t>(c.height));
    const auto* src = static_cast<const DWORD*>(bits);
    for (size_t i = 0; i < c.pixels.size(); ++i)
        c.pixels[i] = src[i] & 0xffffff;
    c.taken = true;
    return c;
}

// Writes a capture as a 24-bit BMP, for a person to look at.
void save_bmp(const capture& c, const std::wstring& path) {
    const auto file = win32_handles::create_file_for_writing(path.c_str());
    if (!file || !c.taken)
        return;
    DWORD row = (static_cast<DWORD>(c.width) * 3 + 3) & ~3u;
    BITMAPFILEHEADER fh{};
    BITMAPINFOHEADER ih{};
    fh.bfType = 0x4d42;
    fh.bfOffBits = sizeof fh + sizeof ih;
    fh.bfSize = fh.bfOffBits + row * static_cast<DWORD>(c.height);
    ih.biSize = sizeof ih;
    ih.biWidth = c.width;
    ih.biHeight = c.height;
    ih.biPlanes = 1;
    ih.biBitCount = 24;
    DWORD written = 0;
    WriteFile(file.get(), &fh, sizeof fh, &written, nullptr);
    WriteFile(file.get(), &ih, sizeof ih, &written, nullptr);
    std::vector<BYTE> line(row, 0);
    for (int y = c.height - 1; y >= 0; --y) {
        for (int x = 0; x < c.width; ++x) {
            DWORD p = c.pixels[static_cast<size_t>(y) * static_cast<size_t>(c.width) +
                               static_cast<size_t>(x)];
            line[static_cast<size_t>(x) * 3] = static_cast<BYTE>(p & 0xff);
            line[static_cast<size_t>(x) * 3 + 1] = static_cast<BYTE>((p >> 8) & 0xff);
            line[static_cast<size_t>(x) * 3 + 2] = static_cast<BYTE>((p >> 16) & 0xff);
        }
        WriteFile(file.get(), line.data(), row, &written, nullptr);
    }
}

bool same_size(const capture& a, const capture& b) {
    return a.width == b.width && a.height == b.height;
}

// Two looks that failed are not alike: nothing was seen.
bool same_picture(const capture& a, const capture& b) {
    return a.taken && b.taken && same_size(a, b) && a.pixels == b.pixels;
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

void cmd_pids(const command& cmd, reply& out) {
    std::vector<DWORD> pids = find_processes(to_wide(cmd.get("process", "nuppel.exe")));
    for (DWORD pid : pids)
        out.say(std::to_string(pid));
    if (pids.empty())
        out.fail("no such process");
}

void cmd_wait_exit(const command& cmd, reply& out) {
    std::wstring image = to_wide(cmd.get("process", "nuppel.exe"));
    if (!poll(static_cast<DWORD>(cmd.get_int("timeout", 5000)),
              [&] { return find_processes(image).empty(); }))
        out.fail("the process is still running");
}

void cmd_reg_get(const command& cmd, reply& out) {
    const unique_reg_close_key key = open_key(cmd, KEY_READ, false, out);
    if (!key)
        return;
    if (cmd.has("value")) {
        std::wstring name = to_wide(cmd.get("value"));
        BYTE data[2048];
        DWORD size = sizeof data - 2;
        DWORD type = 0;
        if (RegQueryValueExW(key.get(), name.c_str(), nullptr, &type, data, &size) ==
            ERROR_SUCCESS) {
            out.say(value_text(type, data, size));
        } else {
            out.fail("no value " + cmd.get("value"));
        }
    } else {
        for (DWORD i = 0;; ++i) {
            wchar_t name[256];
            DWORD name_size = 256;
            BYTE data[2048];
            DWORD size = sizeof data - 2;
            DWORD type = 0;
            if (RegEnumValueW(key.get(), i, name, &name_size, nullptr, &type, data, &size) !=
                ERROR_SUCCESS)
                break;
            out.say(to_utf8(name) + "=" + value_text(type, data, size));
        }
    }
}

void cmd_reg_set(const command& cmd, reply& out) {
    const unique_reg_close_key key = open_key(cmd, KEY_WRITE, true, out);
    if (!key)
        return;
    std::wstring name = to_wide(cmd.get("value"));
    std::wstring data = to_wide(cmd.get("data"));
    LSTATUS status = RegSetValueExW(key.get(), name.c_str(), 0, REG_SZ,
                                    reinterpret_cast<const BYTE*>(data.c_str()),
                                    static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t)));
    if (status != ERROR_SUCCESS)
        out.fail("RegSetValueEx failed");
}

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

// The taskbar and everything on it: its buttons carry the titles of the
// windows that have a taskbar button.
void cmd_taskbar(const command&, reply& out) {
    window_query q;
    q.klass = L"Shell_TrayWnd";
    std::vector<HWND> bars = find_windows(q);
    if (bars.empty()) {
        out.fail("no taskbar");
        return;
    }
    out.say(describe_window(bars.front()));
    for (HWND child : children_of(bars.front())) {
        RECT rect{};
        GetWindowRect(child, &rect);
        out.say("child visible=" + std::to_string(IsWindowVisible(child) ? 1 : 0) +
                " rect=" + format_rect(rect) + " class=" + to_utf8(class_of(child)) +
                " text=" + one_line(window_text(child)));
    }
}

// Whether the window's thread answers a message within --timeout ms (500 by
// default): "responds=1", or "responds=0" for a program that hangs.
void cmd_responds(const command& cmd, reply& out) {
    std::vector<HWND> found = find_windows(query_from(cmd));
    if (found.empty()) {
        out.fail("no such window");
        return;
    }
    DWORD_PTR result = 0;
    const LRESULT answered =
        SendMessageTimeoutW(found.front(), WM_NULL, 0, 0, SMTO_NORMAL,
                            static_cast<UINT>(cmd.get_int("timeout", 500)), &result);
    out.say(std::string("responds=") + (answered ? "1" : "0"));
}

// Moves and sizes any window, another program's too, as a user's drag
// would: SetWindowPos and nothing else, so the window repaints as its own
// program does it.
void cmd_move_any(const command& cmd, reply& out) {
    std::vector<HWND> found = find_windows(query_from(cmd));
    RECT rect;
    if (found.empty()) {
        out.fail("no such window");
        return;
    }
    if (!parse_rect(cmd.get("rect"), rect)) {
        out.fail("bad --rect, want l,t,r,b");
        return;
    }
    SetWindowPos(found.front(), nullptr, rect.left, rect.top, rect.right - rect.left,
                 rect.bottom - rect.top, SWP_NOZORDER | SWP_NOACTIVATE);
    out.say(describe_window(found.front()));
}

} // namespace harness
