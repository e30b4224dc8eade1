#include "shell/dialog_geometry.h"

#include <algorithm>
#include <cstdint>

#include "ports/arithmetic.h"

namespace nuppel {

extent picture_at(extent size, int dpi) {
    return {clamp_to_int32(std::int64_t{size.width} * dpi / layout_dpi),
            clamp_to_int32(std::int64_t{size.height} * dpi / layout_dpi)};
}

dialog_pixels lay_out(const dialog_layout& layout, int dpi, std::span<const extent> content) {
    dialog_pixels out{
        {twips_to_pixels(layout.client_width, dpi), twips_to_pixels(layout.client_height, dpi)},
        {}};
    out.controls.reserve(layout.controls.size());
    for (std::size_t i = 0; i < layout.controls.size(); ++i) {
        const control_layout& c = layout.controls[i];
        const extent need = i < content.size() ? content[i] : extent{};
        const bool measured = need != extent{};
        extent box{twips_to_pixels(c.width, dpi), twips_to_pixels(c.height, dpi)};
        if (c.size_to_content && measured) {
            box = need;
        } else if (dpi != layout_dpi) {
            // The boxes were fitted to their texts at 96 DPI, where they are
            // taken as drawn. Elsewhere a text does not grow exactly with its
            // font (its letters are fitted to whole pixels) and the boxes
            // round down, so a box that falls short of its text grows to it.
            box.width = std::max(box.width, need.width);
            box.height = std::max(box.height, need.height);
        }
        const std::int32_t x = twips_to_pixels(c.left, dpi), y = twips_to_pixels(c.top, dpi);
        const rect r{x, y, clamp_to_int32(std::int64_t{x} + box.width),
                     clamp_to_int32(std::int64_t{y} + box.height)};
        out.controls.push_back(r);
        if (c.visible) {
            out.client.width = std::max(out.client.width, r.right);
            out.client.height = std::max(out.client.height, r.bottom);
        }
    }
    return out;
}

rect centred_on(const rect& monitor, extent size) {
    const std::int64_t left =
        monitor.left + (std::int64_t{monitor.right} - monitor.left - size.width) / 2;
    const std::int64_t top =
        monitor.top + (std::int64_t{monitor.bottom} - monitor.top - size.height) / 2;
    return {clamp_to_int32(left), clamp_to_int32(top), clamp_to_int32(left + size.width),
            clamp_to_int32(top + size.height)};
}

} // namespace nuppel
