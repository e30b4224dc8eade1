// Where the user sees a window.
#pragma once

#include "ports/desktop.h"

namespace nuppel {

// Its visible frame, or its window rectangle where the system reports no
// frame. False, and `out` as it was, when both queries fail.
inline bool read_window_rect(desktop& desk, window_handle wnd, rect& out) {
    return desk.visible_frame(wnd, out) || desk.window_rect(wnd, out);
}

} // namespace nuppel
