// Looking at any process's windows from outside: finding them by title,
// class and process, describing them, posting to them, reading their
// children, the taskbar's buttons, whether they respond, moving them.
#include "harness.h"

#include <cstdio>
#include <cstdlib>

namespace harness {

// For another program's top-level window this reads the caption the system keeps and sends no
// message, so a hung program does not block it. Longer text is cut at 1023 characters, and a
// failure gives an empty string.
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

// Stays 0 when the handle is no longer valid.
DWORD pid_of(HWND hwnd) {
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    return pid;
}

// Keeps a title on one line of the reply: a carriage return is dropped, and a newline or tab
// becomes a backslash and a letter, so CR LF turns into a single \n.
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

namespace {

// Base 0 takes both "0x1a2b" and decimal. Text that is no number gives a null handle, which
// matches no window.
HWND parse_hwnd(const std::string& text) {
    return reinterpret_cast<HWND>(static_cast<UINT_PTR>(std::strtoull(text.c_str(), nullptr, 0)));
}

// The criteria that are set must all hold; an unset one lets every window through. Titles compare
// exactly and with case, classes without case. The caller looks up pids once per search, since a
// process list for each window would be slow.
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

// EnumChildWindows also descends into the children's own children, so this is the whole tree below
// the parent. The lambda must not capture, or it could not serve as the callback; the vector
// therefore travels through the LPARAM.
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
    // A name missing from the table is read as a number, "0x10" as 16. Text that is neither gives
    // 0, which is WM_NULL.
    return static_cast<UINT>(std::strtoul(text.c_str(), nullptr, 0));
}

} // namespace

// A criterion is set only when its option is given, because matches() tells an unset title from an
// empty one: the empty one selects windows without text.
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
    // Passed by address through the LPARAM. EnumWindows returns only after its last callback, so
    // the local outlives every use.
    struct context {
        const window_query* query;
        std::vector<DWORD> pids;
        std::vector<HWND> found;
    } ctx{&query, {}, {}};
    if (query.process)
        ctx.pids = find_processes(*query.process);
    // Without a process no window can match, so the enumeration is skipped.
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
    // The title comes last and outside the fixed buffer, so that its spaces cannot be mistaken for
    // field breaks and its length cannot push other fields out.
    return buffer + one_line(window_text(hwnd));
}

// The program's hidden main window: its own top-level, unowned window with an
// empty caption. Wine gives every GUI thread hidden "IME" windows too; those
// are left out by class.
HWND main_window_of(const std::wstring& image) {
    window_query q;
    q.process = image;
    for (HWND hwnd : find_windows(q)) {
        std::wstring klass = lower(class_of(hwnd));
        // klass is already in lower case, so names added here must be too. "#32768" is the
        // system's class for menus.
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
    // The lambda stores each look in found, so the lines below show the last one. With --gone that
    // means a timeout lists the windows still there before it fails.
    bool ok = poll(static_cast<DWORD>(cmd.get_int("timeout", 5000)), [&] {
        found = find_windows(q);
        return gone ? found.empty() : !found.empty();
    });
    for (HWND hwnd : found)
        out.say(describe_window(hwnd));
    if (!ok)
        out.fail(gone ? "window still there" : "no such window before the deadline");
}

// Unlike cmd_find_window, finding nothing is no failure here: the reply is just empty.
void cmd_windows(const command& cmd, reply& out) {
    for (HWND hwnd : find_windows(query_from(cmd)))
        out.say(describe_window(hwnd));
}

void cmd_foreground(const command&, reply& out) {
    // Null is a normal answer while activation passes from one window to another.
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
    // --main-of wins over the query options, which are then ignored. Otherwise the first match
    // gets the message, however many there are.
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
    // Read as signed so that negative values work. For a mouse message the low word is x and the
    // high word y: 0x000A0014 means x=20, y=10.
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
        // Push buttons and group boxes share this class with check boxes and are asked too. Other
        // children print checked=-1, which keeps them apart from an unchecked 0.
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
    // The return value tells whether the answer came in time. The window's own result is ignored,
    // since WM_NULL normally yields 0 even from a healthy program.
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
    // The option gives edges, SetWindowPos wants a size: 100,100,500,400 becomes 400 by 300 at
    // 100,100. The flags leave stacking order and activation alone.
    SetWindowPos(found.front(), nullptr, rect.left, rect.top, rect.right - rect.left,
                 rect.bottom - rect.top, SWP_NOZORDER | SWP_NOACTIVATE);
    // Read back from the window, so the reply shows the rectangle it really took, which its
    // program may have limited.
    out.say(describe_window(found.front()));
}

} // namespace harness
