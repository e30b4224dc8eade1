// BitBlt between two pixel grids, as GDI does it for the three raster
// operations the program uses.
#pragma once

#include <cstdint>

#include "platform/sim/framebuffer.h"
#include "ports/types.h"

namespace nuppel::sim {

// Copies w x h pixels from (sx, sy) of src to (x, y) of dst with `op`. Only
// the pixels that lie inside both grids take part; the rest of dst is left
// alone. Negative or zero sizes copy nothing. Coordinates may be anything an
// int32 holds: the clipping is done in 64 bits. src and dst may be the same
// grid, even overlapping.
void blit(framebuffer& dst, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
          const framebuffer& src, std::int32_t sx, std::int32_t sy, raster_op op);

// As blit from a source that is black everywhere: every pixel of the w x h
// block at (x, y) that lies inside dst takes part.
void blit_black(framebuffer& dst, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                raster_op op);

} // namespace nuppel::sim
