// The screen's device context for the length of one draw.
#pragma once

#include "ports/graphics.h"

namespace nuppel {

// GetDC(NULL) on construction into the state's slot, ReleaseDC(NULL, ...) of
// that very handle on destruction.
class screen_bracket {
public:
    screen_bracket(graphics& gfx, dc_handle& slot) : gfx_(gfx), slot_(slot) {
        slot_ = gfx_.get_screen_dc();
    }
    ~screen_bracket() {
        gfx_.release_screen_dc(slot_);
        slot_ = 0;
    }
    screen_bracket(const screen_bracket&) = delete;
    screen_bracket& operator=(const screen_bracket&) = delete;

private:
    graphics& gfx_;
    dc_handle& slot_;
};

} // namespace nuppel
