// The windows under the sprite: one that moves takes a copy of the sprite's
// pixels along, which the program takes off it again where it went.
#include <algorithm>

#include "engine/mascot.h"

namespace nuppel {

void mascot::follow_windows_under_sprite(const rect& place) {
    desktop& desk = services_.desk;
    // One rectangle query a window a draw; the target's is the tick's own.
    std::erase_if(under_sprite_, [&](placed_window& w) {
        if (w.wnd == state.target_wnd)
            return false;
        rect now{};
        if (!desk.window_rect(w.wnd, now))
            return true; // closed: the place it left repaints by itself
        if (const std::optional<carried_piece> piece = carried_part(place, w.wnd, w.bounds, now))
            put_back_carried(*piece);
        w.bounds = now;
        return false;
    });
}

} // namespace nuppel
