/*
 * Turns a list of fields into a command whose options the handlers look up, and converts
 * rectangles and window handles to and from the text of requests and replies. It also holds the
 * message pump that handlers run so the harness's windows get their messages while a command is at
 * work. The parser keeps no state between calls.
 */
#include "harness.h"

#include <cstdio>
#include <cstdlib>

namespace harness {

// An option given with an empty value yields "", not the fallback, which is for absent keys.
std::string command::get(const std::string& key, const std::string& fallback) const {
    auto it = options.find(key);
    return it == options.end() ? fallback : it->second;
}

long command::get_int(const std::string& key, long fallback) const {
    auto it = options.find(key);
    if (it == options.end())
        return fallback;
    // Base 0 reads "0x10" as 16 and "010" as 8; text that is no number gives 0, not the fallback.
    return std::strtol(it->second.c_str(), nullptr, 0);
}

command parse_command(const std::vector<std::string>& fields) {
    command cmd;
    if (fields.empty())
        return cmd;
    cmd.name = fields[0];
    for (size_t i = 1; i < fields.size(); ++i) {
        const std::string& f = fields[i];
        if (f.size() > 2 && f.compare(0, 2, "--") == 0) {
            std::string key = f.substr(2);
            // Values may be empty (an untitled window) or start with a minus
            // sign (a coordinate), so only "--word" counts as the next key;
            // flags never take a value, so words after them stay words.
            static const char* const flags[] = {"visible", "gone",     "wallpaper", "pattern",
                                                "dialog",  "untitled", "maximized", "noactivate"};
            bool flag = false;
            for (const char* name : flags)
                flag = flag || key == name;
            bool next_is_key = i + 1 >= fields.size() ||
                               (fields[i + 1].size() > 2 && fields[i + 1].compare(0, 2, "--") == 0);
            // Taking a value also advances i, so the loop doesn't see it again as a word: "--rect"
            // "-5,0,90,80" stores one option. A repeated key keeps its last value.
            cmd.options[key] = flag || next_is_key ? "1" : fields[++i];
        } else {
            cmd.words.push_back(f);
        }
    }
    return cmd;
}

// On failure rect keeps its old contents. The order of the edges is not checked.
bool parse_rect(const std::string& text, RECT& rect) {
    long l, t, r, b;
    if (std::sscanf(text.c_str(), "%ld,%ld,%ld,%ld", &l, &t, &r, &b) != 4)
        return false;
    rect = RECT{l, t, r, b};
    return true;
}

std::string format_rect(const RECT& rect) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%ld,%ld,%ld,%ld", rect.left, rect.top, rect.right,
                  rect.bottom);
    return buffer;
}

// The 0x prefix lets own_target read the handle back, since it parses with base 0.
std::string format_hwnd(HWND hwnd) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "0x%llx",
                  static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(hwnd)));
    return buffer;
}

// With ms 0 it empties the queue once and returns without waiting.
void pump_for(DWORD ms) {
    DWORD start = GetTickCount();
    for (;;) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 is
        // 32 ms.
        DWORD elapsed = GetTickCount() - start;
        if (elapsed >= ms)
            return;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, ms - elapsed, QS_ALLINPUT);
    }
}

} // namespace harness
