// Rectangle arithmetic that cannot overflow, whatever a window reports.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "ports/types.h"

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

// The part of the w x h block at (x, y) that lies inside `area`: where it
// starts there (x, y), where it starts within the block (u, v), and its size.
// None when the two do not meet.
struct block_part {
    std::int32_t x, y, u, v, w, h;
};

inline std::optional<block_part> part_inside(const rect& area, std::int32_t x, std::int32_t y,
                                             std::int32_t w, std::int32_t h) {
    const std::int64_t x0 = std::max<std::int64_t>(x, area.left);
    const std::int64_t y0 = std::max<std::int64_t>(y, area.top);
    const std::int64_t x1 = std::min<std::int64_t>(std::int64_t{x} + w, area.right);
    const std::int64_t y1 = std::min<std::int64_t>(std::int64_t{y} + h, area.bottom);
    if (x0 >= x1 || y0 >= y1)
        return std::nullopt;
    // Every value lies between two int32 values, or is a difference within
    // the block, so all of them fit.
    return block_part{static_cast<std::int32_t>(x0),      static_cast<std::int32_t>(y0),
                      static_cast<std::int32_t>(x0 - x),  static_cast<std::int32_t>(y0 - y),
                      static_cast<std::int32_t>(x1 - x0), static_cast<std::int32_t>(y1 - y0)};
}

// Where `a` and `b` meet; none when they do not.
inline std::optional<rect> overlap(const rect& a, const rect& b) {
    const rect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                 std::min(a.bottom, b.bottom)};
    if (r.left >= r.right || r.top >= r.bottom)
        return std::nullopt;
    return r;
}

// The parts of `r` outside `cut`: `r` itself when the two do not meet, else
// up to four bands around the overlap (above, below, left, right), none when
// `cut` covers `r`.
inline std::vector<rect> parts_outside(const rect& r, const rect& cut) {
    const std::optional<rect> both = overlap(r, cut);
    if (!both)
        return {r};
    const auto [left, top, right, bottom] = *both;
    std::vector<rect> parts;
    if (r.top < top)
        parts.push_back({r.left, r.top, r.right, top});
    if (bottom < r.bottom)
        parts.push_back({r.left, bottom, r.right, r.bottom});
    if (r.left < left)
        parts.push_back({r.left, top, left, bottom});
    if (right < r.right)
        parts.push_back({right, top, r.right, bottom});
    return parts;
}

// Whether `r` meets any of `parts`.
inline bool meets_any(const std::vector<rect>& parts, const rect& r) {
    return std::any_of(parts.begin(), parts.end(),
                       [&](const rect& part) { return overlap(part, r).has_value(); });
}

// What is left of `parts` once `cut` is taken away from each.
inline std::vector<rect> cut_away(const std::vector<rect>& parts, const rect& cut) {
    std::vector<rect> out;
    for (const rect& part : parts)
        for (const rect& piece : parts_outside(part, cut))
            out.push_back(piece);
    return out;
}

} // namespace nuppel
