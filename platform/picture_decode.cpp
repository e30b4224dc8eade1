#include "platform/picture_decode.h"

#include <limits>

// The one translation unit that holds the decoder's implementation.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_GIF
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
// A system include, so its own code raises no warnings.
#include <stb_image.h>

namespace nuppel {

std::optional<decoded_picture> decode_gif(const unsigned char* data, std::size_t size) {
    if (data == nullptr || size == 0 || size > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        return std::nullopt;
    int w = 0, h = 0, channels = 0;
    // Four channels so that a transparent entry can be told apart and made black.
    unsigned char* rgba = stbi_load_from_memory(data, static_cast<int>(size), &w, &h, &channels, 4);
    if (rgba == nullptr)
        return std::nullopt;
    decoded_picture out;
    out.width = w;
    out.height = h;
    out.pixels.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    for (std::size_t i = 0; i < out.pixels.size(); ++i) {
        const unsigned char* p = rgba + 4 * i;
        out.pixels[i] = p[3] == 0 ? 0u
                                  : (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
    }
    stbi_image_free(rgba);
    return out;
}

} // namespace nuppel
