// Rectangles in test failures as "(left, top)-(right, bottom)", and windows
// with theirs.
#pragma once

#include <ostream>

#include "ports/desktop.h"
#include "ports/types.h"

namespace nuppel {

inline void PrintTo(const rect& r, std::ostream* os) {
    *os << "(" << r.left << ", " << r.top << ")-(" << r.right << ", " << r.bottom << ")";
}

inline void PrintTo(const placed_window& w, std::ostream* os) {
    *os << "window 0x" << std::hex << w.wnd << std::dec << " at ";
    PrintTo(w.bounds, os);
}

} // namespace nuppel
