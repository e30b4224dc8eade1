// The end-to-end harness: a Win32 program of our own that runs beside
// nuppel.exe under Wine, opens the windows the mascot climbs on, and looks at
// nuppel's windows, menus and settings the way a user's desktop would show them.
#pragma once

#include <windows.h>
#include <shellapi.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/win32/helpers/handles.h"
#include "platform/win32/helpers/text.h"

namespace harness {

using nuppel::win32::lower;
using nuppel::win32::to_utf8;
using nuppel::win32::to_wide;
using nuppel::win32::win32_handles;

// A command as it arrives: a name, positional words, and --key value options
// (a --key followed by another --key or by nothing is a flag with value "1").
struct command {
    std::string name;
    std::vector<std::string> words;
    std::map<std::string, std::string> options;

    bool has(const std::string& key) const { return options.count(key) != 0; }
    std::string get(const std::string& key, const std::string& fallback = {}) const;
    long get_int(const std::string& key, long fallback) const;
};

command parse_command(const std::vector<std::string>& fields);

// What a command hands back: lines for stdout and whether it succeeded.
struct reply {
    std::vector<std::string> lines;
    bool ok = true;
    std::string error;

    void say(const std::string& line) { lines.push_back(line); }
    void fail(const std::string& why) {
        ok = false;
        error = why;
    }
};

bool parse_rect(const std::string& text, RECT& rect);
std::string format_rect(const RECT& rect);
std::string format_hwnd(HWND hwnd);

// Posted to a window of a harness process of its own (a one-shot `open`):
// its thread stops pumping messages for wParam milliseconds, as a program
// that does not respond. A serving harness told so would stop answering.
constexpr UINT hang_message = WM_APP + 0x60;

// Windows of this process (own_windows.cpp).
void register_own_classes();
void open_window(const command& cmd, reply& out);
void move_window(const command& cmd, reply& out);
void close_window(const command& cmd, reply& out);
void front_window(const command& cmd, reply& out);
void recolor_window(const command& cmd, reply& out);
void list_own_windows(reply& out);
HWND harness_owner();
// Our windows still open; the last one to close ends a one-shot run.
int own_window_count();

// Looking at any process's windows (windows.cpp).
struct window_query {
    std::optional<std::wstring> title;
    std::optional<std::wstring> klass;
    std::optional<std::wstring> process; // image name, e.g. nuppel.exe
    std::optional<HWND> hwnd;
    bool visible_only = false;
};

std::wstring window_text(HWND hwnd);
std::wstring class_of(HWND hwnd);
DWORD pid_of(HWND hwnd);
// Line breaks in texts would split a reply line; they are shown as \n.
std::string one_line(const std::wstring& text);
window_query query_from(const command& cmd);
std::vector<HWND> find_windows(const window_query& query);
std::string describe_window(HWND hwnd);
HWND main_window_of(const std::wstring& image);

void cmd_find_window(const command& cmd, reply& out);
void cmd_wait_window(const command& cmd, reply& out);
void cmd_windows(const command& cmd, reply& out);
void cmd_foreground(const command& cmd, reply& out);
void cmd_post(const command& cmd, reply& out);
void cmd_texts(const command& cmd, reply& out);
void cmd_taskbar(const command& cmd, reply& out);
void cmd_responds(const command& cmd, reply& out);
void cmd_move_any(const command& cmd, reply& out);

// The popup menu (menus.cpp).
void cmd_wait_menu(const command& cmd, reply& out);
void cmd_menu_pick(const command& cmd, reply& out);
void cmd_menu_match(const command& cmd, reply& out);

// The screen's pixels (capture.cpp).
struct capture {
    int width = 0;
    int height = 0;
    std::vector<DWORD> pixels; // top-down, 0x00RRGGBB
    bool taken = false;        // false: the screen could not be read
};

capture capture_screen(const RECT& rect);
void save_bmp(const capture& c, const std::wstring& path);
bool same_size(const capture& a, const capture& b);
bool same_picture(const capture& a, const capture& b);

// Processes (processes.cpp).
std::vector<DWORD> find_processes(const std::wstring& image);
void cmd_pids(const command& cmd, reply& out);
void cmd_wait_exit(const command& cmd, reply& out);

// The current user's registry (registry.cpp).
void cmd_reg_get(const command& cmd, reply& out);
void cmd_reg_set(const command& cmd, reply& out);

// The system's settings (system_settings.cpp).
void cmd_screen(const command& cmd, reply& out);
void cmd_message_font(const command& cmd, reply& out);
void cmd_display_mode(const command& cmd, reply& out);

// The monitors and the virtual screen (screens.cpp).
void cmd_monitors(const command& cmd, reply& out);

// Measuring another process's dialog (dialog_metrics.cpp).
void cmd_client(const command& cmd, reply& out);
void cmd_text_box(const command& cmd, reply& out);
void cmd_text_extent(const command& cmd, reply& out);

// Timing what the screen shows (watch.cpp).
void cmd_watch(const command& cmd, reply& out);

// The notification area (tray.cpp).
void cmd_tray_icon(const command& cmd, reply& out);
void cmd_broadcast(const command& cmd, reply& out);

// Runs the message loop for up to ms milliseconds, so that our own windows
// keep painting while a command waits.
void pump_for(DWORD ms);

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

} // namespace harness
