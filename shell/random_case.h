// One of ten equally likely cases from a draw in [0, 1).
#pragma once

#include <cmath>

namespace nuppel {

// floor(r x 10) + 1, so 1 to 10.
inline int random_case(double r) { return static_cast<int>(std::floor(r * 10)) + 1; }

} // namespace nuppel
