#include "engine/drawn_places.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "ports/arithmetic.h"

namespace nuppel {

void drawn_places::add(const rect& place) {
    if (!contains(place))
        places_.push_back(place);
}

bool drawn_places::contains(const rect& place) const {
    return std::find(places_.begin(), places_.end(), place) != places_.end();
}

void drawn_places::follow_move(const rect& from, const rect& to) {
    const std::int64_t dx = std::int64_t{to.left} - from.left;
    const std::int64_t dy = std::int64_t{to.top} - from.top;
    if (dx == 0 && dy == 0)
        return;
    // Only the places drawn on: a copy carried along moves no further.
    const std::size_t drawn = places_.size();
    for (std::size_t i = 0; i < drawn; ++i) {
        const std::optional<rect> over = overlap(places_[i], from);
        if (!over)
            continue;
        const rect moved{clamp_to_int32(over->left + dx), clamp_to_int32(over->top + dy),
                         clamp_to_int32(over->right + dx), clamp_to_int32(over->bottom + dy)};
        if (const std::optional<rect> inside = overlap(moved, to))
            add(*inside);
    }
}

} // namespace nuppel
