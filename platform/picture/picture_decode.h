// Decoding of the program's GIF pictures into a palette and one index per
// pixel, shared by the Windows backend and the simulated desktop.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace nuppel {

// A GIF frame has at most 256 colours, so a palette of at most 256 entries
// and a byte per pixel hold it exactly, at a quarter of 32-bit pixels.
struct decoded_picture {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<std::uint32_t> palette; // 0x00RRGGBB, at most 256 entries
    std::vector<std::uint8_t> indices;  // row by row, top row first

    // The pixels as 0x00RRGGBB, row by row.
    std::vector<std::uint32_t> rgb() const;
};

// The first frame of a GIF; nullopt when the data is no GIF or is damaged.
// A transparent palette entry decodes as black, as a bitmap without alpha
// would show it; the program's pictures have none.
std::optional<decoded_picture> decode_gif(const unsigned char* data, std::size_t size);

} // namespace nuppel
