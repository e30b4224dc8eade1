// nuppel_harness.exe COMMAND [args]    runs one command and exits
// nuppel_harness.exe serve             reads commands from stdin, one per line,
//                                      fields separated by tabs; after each
//                                      command's output comes "@ok" or
//                                      "@err <why>" on a line of its own.
//
// Output is UTF-8. The serving process owns the windows that `open` makes, so
// they live as long as it does; `quit` (or the end of stdin) ends it.
#include "harness.h"

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <functional>

namespace harness {
namespace {

using handler = std::function<void(const command&, reply&)>;

const std::map<std::string, handler>& handlers() {
    static const std::map<std::string, handler> table = {
        {"open", open_window},
        {"move", move_window},
        {"close", close_window},
        {"front", front_window},
        {"recolor", recolor_window},
        {"watch", cmd_watch},
        {"own", [](const command&, reply& out) { list_own_windows(out); }},
        {"find-window", cmd_find_window},
        {"wait-window", cmd_wait_window},
        {"windows", cmd_windows},
        {"foreground", cmd_foreground},
        {"post", cmd_post},
        {"texts", cmd_texts},
        {"wait-menu", cmd_wait_menu},
        {"menu-pick", cmd_menu_pick},
        {"menu-match", cmd_menu_match},
        {"pids", cmd_pids},
        {"wait-exit", cmd_wait_exit},
        {"reg-get", cmd_reg_get},
        {"reg-set", cmd_reg_set},
        {"screen", cmd_screen},
        {"display-mode", cmd_display_mode},
        {"monitors", cmd_monitors},
        {"message-font", cmd_message_font},
        {"taskbar", cmd_taskbar},
        {"client", cmd_client},
        {"text-box", cmd_text_box},
        {"text-extent", cmd_text_extent},
        {"tray-icon", cmd_tray_icon},
        {"broadcast", cmd_broadcast},
        {"responds", cmd_responds},
        {"move-any", cmd_move_any},
        {"pump",
         [](const command& cmd, reply&) { pump_for(static_cast<DWORD>(cmd.get_int("ms", 100))); }},
    };
    return table;
}

void write_out(const std::string& text) {
    HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    DWORD written = 0;
    const char* data = text.data();
    DWORD left = static_cast<DWORD>(text.size());
    while (left > 0 && WriteFile(out, data, left, &written, nullptr) && written > 0) {
        data += written;
        left -= written;
    }
}

reply run(const command& cmd) {
    reply out;
    auto it = handlers().find(cmd.name);
    if (it == handlers().end()) {
        out.fail("unknown command: " + cmd.name);
    } else {
        it->second(cmd, out);
    }
    return out;
}

// Every field counts, an empty last one too: an option's value may be empty
// (reg-set --data "").
std::vector<std::string> split_tabs(const std::string& line) {
    std::vector<std::string> fields;
    std::string field;
    for (char c : line) {
        if (c == '\t') {
            fields.push_back(field);
            field.clear();
        } else if (c != '\r') {
            field += c;
        }
    }
    fields.push_back(field);
    return fields;
}

// stdin is read on a thread of its own because a blocking read on the GUI
// thread would stop our windows from painting; the GUI thread picks the lines
// up between messages.
struct line_queue {
    CRITICAL_SECTION lock;
    HANDLE ready = nullptr;
    std::deque<std::string> lines;
    bool closed = false;
};

DWORD WINAPI read_stdin(void* param) {
    auto* queue = static_cast<line_queue*>(param);
    HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
    std::string pending;
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(in, buffer, sizeof buffer, &got, nullptr) && got > 0) {
        pending.append(buffer, got);
        size_t nl;
        while ((nl = pending.find('\n')) != std::string::npos) {
            EnterCriticalSection(&queue->lock);
            queue->lines.push_back(pending.substr(0, nl));
            LeaveCriticalSection(&queue->lock);
            pending.erase(0, nl + 1);
            SetEvent(queue->ready);
        }
    }
    EnterCriticalSection(&queue->lock);
    queue->closed = true;
    LeaveCriticalSection(&queue->lock);
    SetEvent(queue->ready);
    return 0;
}

int serve() {
    line_queue queue;
    InitializeCriticalSection(&queue.lock);
    const auto ready = win32_handles::create_event();
    queue.ready = ready.get();
    // The reader runs until the process ends; its handle is not needed.
    if (!ready || !win32_handles::create_thread(read_stdin, &queue))
        return 1;
    write_out("@ready\n");

    for (;;) {
        MsgWaitForMultipleObjects(1, &queue.ready, FALSE, INFINITE, QS_ALLINPUT);
        pump_for(0);
        for (;;) {
            std::string line;
            bool closed = false;
            EnterCriticalSection(&queue.lock);
            if (!queue.lines.empty()) {
                line = queue.lines.front();
                queue.lines.pop_front();
            } else {
                closed = queue.closed;
            }
            LeaveCriticalSection(&queue.lock);
            // Both ends of a session end the process at once: the reader
            // thread may still be at work on `queue`, on this stack, and a
            // return from here crashed the harness now and then as it tore
            // the queue down under the reader.
            if (line.empty()) {
                if (closed)
                    ExitProcess(0);
                break;
            }
            std::vector<std::string> fields = split_tabs(line);
            if (fields[0].empty())
                continue;
            if (fields[0] == "quit") {
                write_out("@ok\n");
                ExitProcess(0);
            }
            reply out = run(parse_command(fields));
            std::string text;
            for (const std::string& l : out.lines)
                text += l + "\n";
            text += out.ok ? std::string("@ok\n") : "@err " + out.error + "\n";
            write_out(text);
        }
    }
}

} // namespace
} // namespace harness

int wmain(int argc, wchar_t** argv) {
    using namespace harness;
    register_own_classes();
    if (argc < 2) {
        write_out("usage: nuppel_harness serve | COMMAND [--key value ...]\n");
        return 2;
    }
    std::vector<std::string> fields;
    for (int i = 1; i < argc; ++i)
        fields.push_back(to_utf8(argv[i]));
    if (fields[0] == "serve")
        return serve();

    reply out = run(parse_command(fields));
    std::string text;
    for (const std::string& l : out.lines)
        text += l + "\n";
    write_out(text);
    if (!out.ok) {
        std::string why = "nuppel_harness: " + out.error + "\n";
        DWORD written = 0;
        WriteFile(GetStdHandle(STD_ERROR_HANDLE), why.data(), static_cast<DWORD>(why.size()),
                  &written, nullptr);
        return 1;
    }
    // Windows opened by a one-shot command live until they are closed.
    if (own_window_count() > 0) {
        MSG msg;
        while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    return 0;
}
