// The GUI thread's message loop, and the same dispatch for "process pending
// events". Open modeless dialogs register here so Tab, Enter and Space work
// in them wherever messages are dispatched.
#pragma once

#include <windows.h>

#include <vector>

namespace nuppel::win32 {

class message_pump {
public:
    void add_dialog(HWND dialog);
    void remove_dialog(HWND dialog);

    // GetMessage until WM_QUIT; returns its exit code.
    int run();
    // Dispatches what waits in the queue until it is empty, paints included.
    // A WM_QUIT met on the way is posted again for the outer loop.
    void process_pending();

private:
    void dispatch(MSG& msg);

    std::vector<HWND> dialogs_;
};

} // namespace nuppel::win32
