// Where the user sees a window.
#pragma once

#include "platform/ports/desktop.h"

namespace nuppel {

// Its visible frame, or its window rectangle where the system reports no
// frame. A failed query leaves `out` as it was.
inline void read_window_rect(desktop& desk, window_handle wnd, rect& out) {
    if (!desk.visible_frame(wnd, out))
        desk.window_rect(wnd, out);
}

} // namespace nuppel
