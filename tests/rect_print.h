// Rectangles in test failures as "(left, top)-(right, bottom)".
#pragma once

#include <ostream>

#include "ports/types.h"

namespace nuppel {

inline void PrintTo(const rect& r, std::ostream* os) {
    *os << "(" << r.left << ", " << r.top << ")-(" << r.right << ", " << r.bottom << ")";
}

} // namespace nuppel
