// The message box and the memory figures.
#pragma once

#include <windows.h>

#include "platform/win32/window.h"
#include "ports/shell_services.h"

namespace nuppel::win32 {

class win32_shell final : public shell_services {
public:
    // The message box's owner: the hidden main window, so that the box has
    // no taskbar button. Not the perch window, which is clicked to talk: an
    // owned window stays above its owner, and under Wine a window that is not
    // first in the z-order is never raised on the screen again, so the perch
    // could not come back over a window stacked above it while the box is
    // open.
    explicit win32_shell(const window& owner) : owner_(owner) {}
    void message_box(std::string_view title, std::string_view text) override;
    memory_status global_memory_status() override;

private:
    const window& owner_;
};

} // namespace nuppel::win32
