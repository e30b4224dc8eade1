// Rectangle arithmetic that cannot overflow, whatever a window reports.
#pragma once

#include <cstdint>
#include <limits>

namespace nuppel {

inline std::int32_t clamp_to_int32(std::int64_t v) {
    if (v < std::numeric_limits<std::int32_t>::min())
        return std::numeric_limits<std::int32_t>::min();
    if (v > std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(v);
}

// start + floor(r * range) for r in [0, 1) and range >= 0: a random offset
// along an edge, never beyond start + range.
inline std::int32_t random_offset(std::int32_t start, std::int64_t range, double r) {
    auto offset = static_cast<std::int64_t>(r * static_cast<double>(range));
    if (offset > range) // r * range can round up to range itself for huge ranges
        offset = range;
    return clamp_to_int32(std::int64_t{start} + offset);
}

} // namespace nuppel
