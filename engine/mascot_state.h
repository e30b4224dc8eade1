// The program-wide state record and the fields of the main window. Every
// field starts at zero. Flags are signed 16-bit numbers that hold 0 or 1, as
// the options come from the store; positions are 32-bit screen pixels.
#pragma once

#include <cstdint>

#include "ports/types.h"

namespace nuppel {

struct mascot_state {
    std::int16_t perch_tick = 0;  // perch draws, 0 to 19
    std::int16_t perch_frame = 0; // perch frame the next draw shows, 0 or 1
    std::int16_t covered = 0;     // 1 while an excluded window lies over the sprite
    std::int16_t option2 = 0;     // skip windows without a title
    std::int16_t option3 = 0;     // skip dialog windows
    rect target_rect;
    rect last_rect;
    rect repaint_rect;
    appbar_data appbar;
    window_handle target_wnd = 0;
    window_handle last_wnd = 0;
    dc_handle screen_dc = 0; // held during one draw only
    std::int16_t pose = 0;   // 1 to 5 after a draw, 0 after a change of target
    std::int16_t placed = 0; // 0 makes the next pose routine place the sprite afresh
    std::int32_t mleft = 0;  // sprite (or perch window) left, screen pixels
    std::int32_t mtop = 0;
};

// Counters of the main window. Nothing resets them but their own wrap, so the
// animation of each pose goes on where it stopped, whatever the target.
struct mainform_fields {
    std::int16_t frame1 = 0;
    std::int16_t frame2 = 0;
    std::int16_t step3 = 0;
    std::int16_t frame3 = 0;
    std::int16_t step4 = 0;
    std::int16_t frame4 = 0;
    std::int32_t covered_ticks = 0;
};

} // namespace nuppel
