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
// it starts in dst and in src, and its size. Points are the grids' own (a
// grid's first pixel stands for its left, top).
struct clipped {
    std::int64_t x, y, sx, sy, cols, rows;
};

std::optional<clipped> clip(const framebuffer& dst, std::int32_t x, std::int32_t y, std::int32_t w,
                            std::int32_t h, std::int64_t src_left, std::int64_t src_top,
                            std::int64_t src_right, std::int64_t src_bottom, std::int32_t sx,
                            std::int32_t sy) {
    if (w <= 0 || h <= 0)
        return std::nullopt;
    // Offsets within the block at which it enters and leaves both grids.
    const std::int64_t x0 = std::max({std::int64_t{0}, dst.left - std::int64_t{x}, src_left - sx});
    const std::int64_t y0 = std::max({std::int64_t{0}, dst.top - std::int64_t{y}, src_top - sy});
    const std::int64_t x1 = std::min({std::int64_t{w}, dst.right() - x, src_right - sx});
    const std::int64_t y1 = std::min({std::int64_t{h}, dst.bottom() - y, src_bottom - sy});
    if (x0 >= x1 || y0 >= y1)
        return std::nullopt;
    return clipped{x + x0, y + y0, sx + x0, sy + y0, x1 - x0, y1 - y0};
}

} // namespace

void blit(framebuffer& dst, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
          const framebuffer& src, std::int32_t sx, std::int32_t sy, raster_op op) {
    if (!known(op))
        return;
    const std::optional<clipped> c =
        clip(dst, x, y, w, h, src.left, src.top, src.right(), src.bottom(), sx, sy);
    if (!c)
        return;
    const auto cols = static_cast<std::size_t>(c->cols);
    // The source block is read whole before anything is written, so a copy
    // within one grid sees the pixels as they were.
    std::vector<std::uint32_t> block(cols * static_cast<std::size_t>(c->rows));
    for (std::int64_t r = 0; r < c->rows; ++r)
        for (std::int64_t k = 0; k < c->cols; ++k)
            block[static_cast<std::size_t>(r) * cols + static_cast<std::size_t>(k)] =
                src.at(c->sx + k, c->sy + r);
    for (std::int64_t r = 0; r < c->rows; ++r)
        for (std::int64_t k = 0; k < c->cols; ++k) {
            std::uint32_t& d = dst.at(c->x + k, c->y + r);
            d = apply(op, block[static_cast<std::size_t>(r) * cols + static_cast<std::size_t>(k)],
                      d);
        }
}

void blit_black(framebuffer& dst, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                raster_op op) {
    if (!known(op))
        return;
    // A source as large as the block, standing where the block does.
    const std::optional<clipped> c =
        clip(dst, x, y, w, h, x, y, std::int64_t{x} + w, std::int64_t{y} + h, x, y);
    if (!c)
        return;
    for (std::int64_t r = 0; r < c->rows; ++r)
        for (std::int64_t k = 0; k < c->cols; ++k) {
            std::uint32_t& d = dst.at(c->x + k, c->y + r);
            d = apply(op, black, d);
        }
}

} // namespace nuppel::sim
