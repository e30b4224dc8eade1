// Which monitor a place lies on. The pose rules measure the room around the
// target within its monitor, the edge poses draw their place along the part
// of the edge on it, and a stored perch place must lie on one.
#pragma once

#include <cstdint>
#include <vector>

#include "ports/desktop.h"

namespace nuppel {

namespace detail {

inline std::int64_t gap(std::int64_t lo_a, std::int64_t hi_a, std::int64_t lo_b,
                        std::int64_t hi_b) {
    if (hi_a <= lo_b)
        return lo_b - hi_a;
    if (hi_b <= lo_a)
        return lo_a - hi_b;
    return 0;
}

inline std::int64_t overlap_length(std::int64_t lo_a, std::int64_t hi_a, std::int64_t lo_b,
                                   std::int64_t hi_b) {
    const std::int64_t lo = lo_a > lo_b ? lo_a : lo_b, hi = hi_a < hi_b ? hi_a : hi_b;
    return hi > lo ? hi - lo : 0;
}

} // namespace detail

// The monitor `r` lies on, as MonitorFromRect with MONITOR_DEFAULTTONEAREST
// picks it: the one it shares the largest area with, the first of equals;
// where it meets none, the nearest. The primary screen where the system
// lists no monitor.
inline rect monitor_of(desktop& desk, const rect& r) {
    const std::vector<rect> monitors = desk.monitors();
    if (monitors.empty())
        return {0, 0, desk.screen_width(), desk.screen_height()};
    const rect* best = &monitors.front();
    // Areas and squared distances in floating point, which holds the product
    // of two int32 lengths (64 bits do not), exactly for any real monitor.
    double best_area = -1, best_distance = 0;
    for (const rect& m : monitors) {
        const double area =
            static_cast<double>(detail::overlap_length(r.left, r.right, m.left, m.right)) *
            static_cast<double>(detail::overlap_length(r.top, r.bottom, m.top, m.bottom));
        const auto dx = static_cast<double>(detail::gap(r.left, r.right, m.left, m.right));
        const auto dy = static_cast<double>(detail::gap(r.top, r.bottom, m.top, m.bottom));
        const double distance = dx * dx + dy * dy;
        if (area > best_area || (area == 0 && best_area == 0 && distance < best_distance)) {
            best = &m;
            best_area = area;
            best_distance = distance;
        }
    }
    return *best;
}

// Whether the whole of `r` lies on one monitor.
inline bool on_one_monitor(desktop& desk, const rect& r) {
    for (const rect& m : desk.monitors())
        if (m.left <= r.left && m.top <= r.top && r.right <= m.right && r.bottom <= m.bottom)
            return true;
    return false;
}

} // namespace nuppel
