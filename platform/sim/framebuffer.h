// A grid of 32-bit pixels, 0x00RRGGBB: the simulated screen and every
// off-screen surface. Black is 0 and white 0x00FFFFFF, so the raster
// operations act on the colours bit for bit as they do on a 32-bit DIB.
#pragma once

#include <cstdint>
#include <vector>

namespace nuppel::sim {

inline constexpr std::uint32_t black = 0x00000000u;
inline constexpr std::uint32_t white = 0x00FFFFFFu;

struct framebuffer {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<std::uint32_t> pixels; // row by row, top row first

    framebuffer() = default;
    framebuffer(std::int32_t w, std::int32_t h, std::uint32_t fill = black) { reset(w, h, fill); }

    // New size, every pixel `fill`; negative sizes count as 0.
    void reset(std::int32_t w, std::int32_t h, std::uint32_t fill) {
        width = w > 0 ? w : 0;
        height = h > 0 ? h : 0;
        pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fill);
    }
    bool contains(std::int64_t x, std::int64_t y) const {
        return x >= 0 && y >= 0 && x < width && y < height;
    }
    std::uint32_t& at(std::int32_t x, std::int32_t y) {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(x)];
    }
    std::uint32_t at(std::int32_t x, std::int32_t y) const {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(x)];
    }
    friend bool operator==(const framebuffer&, const framebuffer&) = default;
};

} // namespace nuppel::sim
