#include "platform/picture/picture_decode.h"

#include <array>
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

namespace {

// The decoder hands out 32-bit pixels; the palette is found again from them.
// An open-addressed table of twice 256 slots keeps the lookups short.
class palette_builder {
public:
    explicit palette_builder(std::vector<std::uint32_t>& palette) : palette_(palette) {}

    // The colour's index, a new one if it is new; nullopt past 256 colours.
    std::optional<std::uint8_t> index_of(std::uint32_t rgb) {
        std::size_t slot = (rgb * 2654435761u) >> (32 - slot_bits);
        while (used_[slot]) {
            if (palette_[index_[slot]] == rgb)
                return index_[slot];
            slot = (slot + 1) & (slots - 1);
        }
        if (palette_.size() == 256)
            return std::nullopt;
        used_[slot] = true;
        index_[slot] = static_cast<std::uint8_t>(palette_.size());
        palette_.push_back(rgb);
        return index_[slot];
    }

private:
    static constexpr unsigned slot_bits = 9;
    static constexpr std::size_t slots = std::size_t{1} << slot_bits;
    std::vector<std::uint32_t>& palette_;
    std::array<bool, slots> used_{};
    std::array<std::uint8_t, slots> index_{};
};

} // namespace

std::vector<std::uint32_t> decoded_picture::rgb() const {
    std::vector<std::uint32_t> out(indices.size());
    for (std::size_t i = 0; i < indices.size(); ++i)
        out[i] = palette[indices[i]];
    return out;
}

std::optional<decoded_picture> decode_gif(const unsigned char* data, std::size_t size) {
    if (data == nullptr || size == 0 ||
        size > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        return std::nullopt;
    int w = 0, h = 0, channels = 0;
    // Four channels so that a transparent entry can be told apart and made black.
    unsigned char* rgba = stbi_load_from_memory(data, static_cast<int>(size), &w, &h, &channels, 4);
    if (rgba == nullptr)
        return std::nullopt;
    decoded_picture out;
    out.width = w;
    out.height = h;
    out.indices.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    palette_builder palette(out.palette);
    bool fits = true;
    for (std::size_t i = 0; i < out.indices.size() && fits; ++i) {
        const unsigned char* p = rgba + 4 * i;
        const std::uint32_t rgb =
            p[3] == 0 ? 0u : (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
        const std::optional<std::uint8_t> index = palette.index_of(rgb);
        fits = index.has_value();
        if (fits)
            out.indices[i] = *index;
    }
    stbi_image_free(rgba);
    // More than 256 colours can only come from a damaged file.
    if (!fits)
        return std::nullopt;
    return out;
}

} // namespace nuppel
