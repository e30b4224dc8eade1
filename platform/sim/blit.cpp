/*
 * Works out which part of a requested block lies inside the grids, then combines source and
 * destination pixel by pixel with the raster operation. Both entry points reject an unknown
 * operation first, then clip, then write, so the pixel loops need no bounds checks of their own.
 * Nothing is kept between calls.
 */
#include "platform/sim/blit.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace nuppel::sim {

namespace {

// Works on one pixel; for example, srcerase with src 0xFF00FF over dst 0x0F0F0F gives 0xF000F0.
std::uint32_t apply(raster_op op, std::uint32_t src, std::uint32_t dst) {
    switch (op) {
    case raster_op::srccopy: return src;
    case raster_op::srcerase: return (src & ~dst) & white;
    case raster_op::srcinvert: return (src ^ dst) & white;
    }
    return dst;
}

bool known(raster_op op) {
    return op == raster_op::srccopy || op == raster_op::srcerase || op == raster_op::srcinvert;
}

// The part of a w x h block that survives clipping against both grids: where
// it starts in dst and in src, and its size.
struct clipped {
    std::int32_t x, y, sx, sy, cols, rows;
};

// The bounds x0, y0, x1 and y1 are offsets within the block, not grid coordinates, so one range
// cuts both grids alike. With x = -5, w = 20, sx = 0, src_w = 20 and dst_w = 100, x0 is 5 and x1
// is 20: 15 columns go from src column 5 to dst column 0.
std::optional<clipped> clip(std::int32_t dst_w, std::int32_t dst_h, std::int32_t x, std::int32_t y,
                            std::int32_t w, std::int32_t h, std::int32_t src_w, std::int32_t src_h,
                            std::int32_t sx, std::int32_t sy) {
    if (w <= 0 || h <= 0)
        return std::nullopt;
    // Widened before the negation, because the lowest int32 has no positive counterpart in 32
    // bits.
    const std::int64_t x0 = std::max({std::int64_t{0}, -std::int64_t{x}, -std::int64_t{sx}});
    const std::int64_t y0 = std::max({std::int64_t{0}, -std::int64_t{y}, -std::int64_t{sy}});
    const std::int64_t x1 =
        std::min({std::int64_t{w}, std::int64_t{dst_w} - x, std::int64_t{src_w} - sx});
    const std::int64_t y1 =
        std::min({std::int64_t{h}, std::int64_t{dst_h} - y, std::int64_t{src_h} - sy});
    // Also catches a block wholly outside a grid, and a grid of no size.
    if (x0 >= x1 || y0 >= y1)
        return std::nullopt;
    return clipped{static_cast<std::int32_t>(x + x0),  static_cast<std::int32_t>(y + y0),
                   static_cast<std::int32_t>(sx + x0), static_cast<std::int32_t>(sy + y0),
                   static_cast<std::int32_t>(x1 - x0), static_cast<std::int32_t>(y1 - y0)};
}

} // namespace

void blit(framebuffer& dst, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
          const framebuffer& src, std::int32_t sx, std::int32_t sy, raster_op op) {
    if (!known(op))
        return;
    const std::optional<clipped> c =
        clip(dst.width, dst.height, x, y, w, h, src.width, src.height, sx, sy);
    if (!c)
        return;
    // Sized from the clipped block, so an oversized request costs no extra memory.
    const auto cols = static_cast<std::size_t>(c->cols);
    // The source block is read whole before anything is written, so a copy
    // within one grid sees the pixels as they were.
    std::vector<std::uint32_t> block(cols * static_cast<std::size_t>(c->rows));
    for (std::int32_t r = 0; r < c->rows; ++r)
        for (std::int32_t k = 0; k < c->cols; ++k)
            block[static_cast<std::size_t>(r) * cols + static_cast<std::size_t>(k)] =
                src.at(c->sx + k, c->sy + r);
    for (std::int32_t r = 0; r < c->rows; ++r)
        for (std::int32_t k = 0; k < c->cols; ++k) {
            std::uint32_t& d = dst.at(c->x + k, c->y + r);
            d = apply(op, block[static_cast<std::size_t>(r) * cols + static_cast<std::size_t>(k)],
                      d);
        }
}

void blit_black(framebuffer& dst, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                raster_op op) {
    if (!known(op))
        return;
    // The imagined source is exactly w x h from (0, 0), so only dst can cut the block.
    const std::optional<clipped> c = clip(dst.width, dst.height, x, y, w, h, w, h, 0, 0);
    if (!c)
        return;
    for (std::int32_t r = 0; r < c->rows; ++r)
        for (std::int32_t k = 0; k < c->cols; ++k) {
            std::uint32_t& d = dst.at(c->x + k, c->y + r);
            d = apply(op, black, d);
        }
}

} // namespace nuppel::sim
