#include "platform/win32/message_pump.h"

#include <algorithm>

namespace nuppel::win32 {

void message_pump::add_dialog(HWND dialog) {
    if (dialog && std::find(dialogs_.begin(), dialogs_.end(), dialog) == dialogs_.end())
        dialogs_.push_back(dialog);
}

void message_pump::remove_dialog(HWND dialog) {
    dialogs_.erase(std::remove(dialogs_.begin(), dialogs_.end(), dialog), dialogs_.end());
}

void message_pump::dispatch(MSG& msg) {
    // The message can close a dialog, and with it change the list.
    const std::vector<HWND> open = dialogs_;
    for (HWND dialog : open) {
        if (IsDialogMessageW(dialog, &msg))
            return;
    }
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
}

int message_pump::run() {
    MSG msg{};
    for (;;) {
        const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
        if (got == 0)
            return static_cast<int>(msg.wParam);
        if (got == -1)
            return 1;
        dispatch(msg);
    }
}

void message_pump::process_pending() {
    // Paints, timers, posted and sent messages, but no mouse or keyboard
    // input: a handler that pumps can run inside a modal loop (the move loop
    // of a drag, the tray menu, a message box), and input taken from that
    // loop's queue would never reach it; the drop of a drag would be lost.
    // Input waits the moment it takes the handler to return.
    MSG msg{};
    while (PeekMessageW(&msg, nullptr, 0, 0,
                        PM_REMOVE | PM_QS_PAINT | PM_QS_POSTMESSAGE | PM_QS_SENDMESSAGE)) {
        if (msg.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            return;
        }
        dispatch(msg);
    }
}

} // namespace nuppel::win32
