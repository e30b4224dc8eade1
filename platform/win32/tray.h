// The notification-area icon of the main window.
#pragma once

#include <windows.h>

#include "ports/shell_services.h"

namespace nuppel::win32 {

class tray final : public tray_icon {
public:
    tray(HWND owner, HICON icon) : owner_(owner), icon_(icon) {}
    void add(std::string_view tip) override;
    void remove() override;

private:
    HWND owner_;
    HICON icon_;
};

} // namespace nuppel::win32
