/*
 * Integer arithmetic for dialogs: scales twips in 64 bits, and splits a picture control's area
 * into disjoint rectangles.
 */
#include "shell/dialog_layout.h"

#include <algorithm>
#include <cstdint>

#include "ports/arithmetic.h"

namespace nuppel {

int twips_to_pixels(int twips, int dpi) { return clamp_to_int32(std::int64_t{twips} * dpi / 1440); }

picture_paint plan_picture_paint(std::int32_t width, std::int32_t height,
                                 std::int32_t picture_width, std::int32_t picture_height) {
    // Negative sizes become 0 first, because std::clamp below needs its upper bound not under 0.
    const std::int32_t w = std::max(width, 0), h = std::max(height, 0);
    const std::int32_t pw = std::clamp(picture_width, 0, w), ph = std::clamp(picture_height, 0, h);
    // The right strip takes the full height and the lower one stops at pw, so their shared corner
    // is painted once.
    return {{0, 0, pw, ph}, {rect{pw, 0, w, h}, rect{0, ph, pw, h}}};
}

} // namespace nuppel
