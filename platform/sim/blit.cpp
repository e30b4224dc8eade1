#include "platform/sim/blit.h"

#include <algorithm>

namespace nuppel::sim {

namespace {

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

} // namespace

void blit(framebuffer& dst, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
          const framebuffer& src, std::int32_t sx, std::int32_t sy, raster_op op) {
    if (w <= 0 || h <= 0 || !known(op))
        return;
    // Offsets into the w x h block that survive clipping against both grids.
    const std::int64_t x0 = std::max({std::int64_t{0}, -std::int64_t{x}, -std::int64_t{sx}});
    const std::int64_t y0 = std::max({std::int64_t{0}, -std::int64_t{y}, -std::int64_t{sy}});
    const std::int64_t x1 =
        std::min({std::int64_t{w}, std::int64_t{dst.width} - x, std::int64_t{src.width} - sx});
    const std::int64_t y1 =
        std::min({std::int64_t{h}, std::int64_t{dst.height} - y, std::int64_t{src.height} - sy});
    if (x0 >= x1 || y0 >= y1)
        return;
    const auto cols = static_cast<std::int32_t>(x1 - x0);
    const auto rows = static_cast<std::int32_t>(y1 - y0);
    const auto dx = static_cast<std::int32_t>(x + x0), dy = static_cast<std::int32_t>(y + y0);
    const auto srcx = static_cast<std::int32_t>(sx + x0), srcy = static_cast<std::int32_t>(sy + y0);

    // The source block is read whole before anything is written, so a copy
    // within one grid sees the pixels as they were.
    std::vector<std::uint32_t> block(static_cast<std::size_t>(cols) *
                                     static_cast<std::size_t>(rows));
    for (std::int32_t r = 0; r < rows; ++r)
        for (std::int32_t c = 0; c < cols; ++c)
            block[static_cast<std::size_t>(r) * static_cast<std::size_t>(cols) +
                  static_cast<std::size_t>(c)] = src.at(srcx + c, srcy + r);
    for (std::int32_t r = 0; r < rows; ++r)
        for (std::int32_t c = 0; c < cols; ++c) {
            std::uint32_t& d = dst.at(dx + c, dy + r);
            d = apply(op,
                      block[static_cast<std::size_t>(r) * static_cast<std::size_t>(cols) +
                            static_cast<std::size_t>(c)],
                      d);
        }
}

} // namespace nuppel::sim
