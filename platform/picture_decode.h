// Decoding of the program's GIF pictures into plain 0x00RRGGBB pixels, shared
// by the Windows backend and the simulated desktop.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace nuppel {

struct decoded_picture {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<std::uint32_t> pixels; // row by row, top row first, 0x00RRGGBB
};

// The first frame of a GIF; nullopt when the data is no GIF or is damaged.
// A transparent palette entry decodes as black, as a bitmap without alpha
// would show it; the program's pictures have none.
std::optional<decoded_picture> decode_gif(const unsigned char* data, std::size_t size);

} // namespace nuppel
