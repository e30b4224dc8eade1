/*
 * Keeps two lists free of duplicates: rectangles drawn on, and pieces of them that moving windows
 * took along. A move is checked only against rectangles already recorded, so a place has to be
 * added before the move is followed.
 */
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
    // Only exact equality counts; places that merely overlap stay separate entries.
    return std::find(places_.begin(), places_.end(), place) != places_.end();
}

std::optional<carried_piece> carried_part(const rect& place, window_handle wnd, const rect& from,
                                          const rect& to) {
    const std::int64_t dx = std::int64_t{to.left} - from.left;
    const std::int64_t dy = std::int64_t{to.top} - from.top;
    // The shift is the top-left corner's, so resizing only at the right or bottom carries nothing.
    if (dx == 0 && dy == 0)
        return std::nullopt;
    const std::optional<rect> over = overlap(place, from);
    if (!over)
        return std::nullopt;
    // With a place at x 0..100 and a window going from 50..200 to 80..230, the overlap 50..100
    // lands at 80..130.
    const rect moved{clamp_to_int32(over->left + dx), clamp_to_int32(over->top + dy),
                     clamp_to_int32(over->right + dx), clamp_to_int32(over->bottom + dy)};
    const std::optional<rect> there = overlap(moved, to);
    if (!there)
        return std::nullopt;
    return carried_piece{*there, dx, dy, wnd};
}

void drawn_places::follow_move(window_handle wnd, const rect& from, const rect& to) {
    // Only the places drawn on: a copy carried along moves no further.
    for (const rect& place : places_)
        if (const std::optional<carried_piece> piece = carried_part(place, wnd, from, to);
            piece && std::find(carried_.begin(), carried_.end(), *piece) == carried_.end())
            carried_.push_back(*piece);
}

} // namespace nuppel
