#include "platform/win32/tray.h"

#include <shellapi.h>

#include <algorithm>
#include <iterator>

#include "platform/win32/helpers/text.h"

namespace nuppel::win32 {

namespace {

constexpr UINT tray_id = 1;

// The wide record, so the Japanese tip is right whatever the ANSI code page.
// The same content serves adding and removing.
NOTIFYICONDATAW record(HWND owner, HICON icon, std::string_view tip) {
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof(data);
    data.hWnd = owner;
    data.uID = tray_id;
    data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    // The shell sends WM_MOUSEMOVE with the mouse message in lParam.
    data.uCallbackMessage = WM_MOUSEMOVE;
    data.hIcon = icon;
    const std::wstring text = to_wide(tip);
    const std::size_t n = std::min(text.size(), std::size(data.szTip) - 1);
    std::copy_n(text.begin(), n, data.szTip);
    data.szTip[n] = L'\0';
    return data;
}

} // namespace

void tray::add(std::string_view tip) {
    NOTIFYICONDATAW data = record(owner_, icon_, tip);
    Shell_NotifyIconW(NIM_ADD, &data);
}

void tray::remove() {
    NOTIFYICONDATAW data = record(owner_, icon_, {});
    Shell_NotifyIconW(NIM_DELETE, &data);
}

} // namespace nuppel::win32
