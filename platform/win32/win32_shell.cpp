/*
 * Shows message boxes and reads the memory figures through Win32.
 */
#include "platform/win32/win32_shell.h"

#include "platform/win32/helpers/text.h"

namespace nuppel::win32 {

void win32_shell::message_box(std::string_view title, std::string_view text) {
    // Looked up at each call, since the perch window may come later or be gone; without it the box
    // has no owner.
    const HWND owner = owner_.hwnd() && IsWindow(owner_.hwnd()) ? owner_.hwnd() : nullptr;
    MessageBoxW(owner, to_wide(text).c_str(), to_wide(title).c_str(), MB_OK);
}

memory_status win32_shell::global_memory_status() {
    // The extended record: the old one tops out at 4 GiB.
    MEMORYSTATUSEX status{};
    // The call fails unless the size is set first; out then keeps its initial values.
    status.dwLength = sizeof(status);
    memory_status out;
    if (GlobalMemoryStatusEx(&status)) {
        out.avail_phys = status.ullAvailPhys;
        out.total_phys = status.ullTotalPhys;
        out.avail_page_file = status.ullAvailPageFile;
        out.total_page_file = status.ullTotalPageFile;
    }
    return out;
}

} // namespace nuppel::win32
