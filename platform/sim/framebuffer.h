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
    // The point the first pixel stands for: the virtual screen's top-left
    // corner for the screen (left of or above the primary monitor's (0, 0)
    // where a monitor lies there), (0, 0) for every surface. Coordinates
    // given to contains and at are such points.
    std::int32_t left = 0;
    std::int32_t top = 0;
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
    // The points from (x, y) on, w x h of them.
    void reset(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, std::uint32_t fill) {
        left = x;
        top = y;
        reset(w, h, fill);
    }
    std::int64_t right() const { return std::int64_t{left} + width; }
    std::int64_t bottom() const { return std::int64_t{top} + height; }
    bool contains(std::int64_t x, std::int64_t y) const {
        return x >= left && y >= top && x < right() && y < bottom();
    }
    std::size_t index(std::int64_t x, std::int64_t y) const {
        return static_cast<std::size_t>(y - top) * static_cast<std::size_t>(width) +
               static_cast<std::size_t>(x - left);
    }
    std::uint32_t& at(std::int64_t x, std::int64_t y) { return pixels[index(x, y)]; }
    std::uint32_t at(std::int64_t x, std::int64_t y) const { return pixels[index(x, y)]; }
    friend bool operator==(const framebuffer&, const framebuffer&) = default;
};

} // namespace nuppel::sim
