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

std::optional<rect> carried_part(const rect& place, const rect& from, const rect& to) {
    const std::int64_t dx = std::int64_t{to.left} - from.left;
    const std::int64_t dy = std::int64_t{to.top} - from.top;
    if (dx == 0 && dy == 0)
        return std::nullopt;
    const std::optional<rect> over = overlap(place, from);
    if (!over)
        return std::nullopt;
    const rect moved{clamp_to_int32(over->left + dx), clamp_to_int32(over->top + dy),
                     clamp_to_int32(over->right + dx), clamp_to_int32(over->bottom + dy)};
    return overlap(moved, to);
}

void drawn_places::follow_move(const rect& from, const rect& to) {
    // Only the places drawn on: a copy carried along moves no further.
    const std::size_t drawn = places_.size();
    for (std::size_t i = 0; i < drawn; ++i)
        if (const std::optional<rect> piece = carried_part(places_[i], from, to))
            add(*piece);
}

} // namespace nuppel
