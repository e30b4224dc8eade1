// The three drawing operations every pose is made of. They act on the w x h
// rectangle at (mleft, mtop) of the screen and on the top-left w x h pixels
// of a surface; their results are not examined.
#include "engine/mascot.h"

namespace nuppel {

void mascot::grabscreen(surface& to, std::int32_t w, std::int32_t h) {
    services_.gfx.bitblt(to.dc(), 0, 0, w, h, state.screen_dc, state.mleft, state.mtop,
                         raster_op::srccopy);
}

void mascot::putscreen(surface& from, std::int32_t w, std::int32_t h) {
    services_.gfx.bitblt(state.screen_dc, state.mleft, state.mtop, w, h, from.dc(), 0, 0,
                         raster_op::srccopy);
}

// pic_work holds the background. The mask step punches the figure black and
// inverts the surround; the colour step then paints the figure and inverts the
// surround back. In the other order the background would not survive.
void mascot::compositeframe(surface& sheet, std::int32_t sx, std::int32_t w, std::int32_t h) {
    services_.gfx.bitblt(pic_work_->dc(), 0, 0, w, h, sheet.dc(), sx, h, raster_op::srcerase);
    services_.gfx.bitblt(pic_work_->dc(), 0, 0, w, h, sheet.dc(), sx, 0, raster_op::srcinvert);
}

} // namespace nuppel
