// The shell services the tray, the perch talk and the dialogs use.
#pragma once

#include <cstdint>
#include <string_view>

namespace nuppel {

// The notification-area icon of the main window (uID 1, callback WM_MOUSEMOVE).
class tray_icon {
public:
    virtual ~tray_icon() = default;
    virtual void add(std::string_view tip) = 0;
    virtual void remove() = 0;
};

// Byte counts of GlobalMemoryStatusEx.
struct memory_status {
    std::uint64_t avail_phys = 0;
    std::uint64_t total_phys = 0;
    std::uint64_t avail_page_file = 0;
    std::uint64_t total_page_file = 0;
};

class shell_services {
public:
    virtual ~shell_services() = default;
    // A modal message box with an OK button and no icon; returns when closed.
    virtual void message_box(std::string_view title, std::string_view text) = 0;
    virtual memory_status global_memory_status() = 0;
};

} // namespace nuppel
