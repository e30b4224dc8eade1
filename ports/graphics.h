// Off-screen surfaces, the screen's device context and the rectangle copy.
#pragma once

#include <cstdint>
#include <memory>

#include "ports/types.h"

namespace nuppel {

// An off-screen bitmap in the screen's pixel format with a device context of
// its own. Pixels survive while the size stays the same; black is all bits 0
// and white all bits 1.
class surface {
public:
    virtual ~surface() = default;
    virtual void set_size(std::int32_t width, std::int32_t height) = 0;
    virtual std::int32_t width() const = 0;
    virtual std::int32_t height() const = 0;
    virtual dc_handle dc() const = 0;
    // The pixels of a surface made by create_surface, 0x00RRGGBB in the low
    // 24 bits, width() of them in a row, rows from the top: what the DC draws
    // is there, and what is written there the DC copies. Null for a loaded
    // picture, and for a surface of no size.
    virtual std::uint32_t* bits() = 0;
};

// The pictures the program carries.
enum class picture_id {
    pic1,
    pic2,
    pic3,
    pic4,
    portrait0,
    portrait1,
    portrait2,
    portrait3,
};

class graphics {
public:
    virtual ~graphics() = default;

    // GetDC / ReleaseDC with a null window: a device context of the whole
    // screen that draws over all windows and is not clipped by them.
    virtual dc_handle get_screen_dc() = 0;
    virtual void release_screen_dc(dc_handle dc) = 0;

    // BitBlt: copies w x h pixels from (sx, sy) of src to (x, y) of dst with
    // the raster operation, clipped to both. Failures leave dst as it was.
    // A source on the screen DC must lie wholly on the screen: under Wine one
    // that reaches past an edge comes back black wherever a window lies
    // under it, the part on the screen included.
    virtual void bitblt(dc_handle dst, std::int32_t x, std::int32_t y, std::int32_t w,
                        std::int32_t h, dc_handle src, std::int32_t sx, std::int32_t sy,
                        raster_op op) = 0;

    // A new, empty (0 x 0) surface.
    virtual std::unique_ptr<surface> create_surface() = 0;
    // A surface holding one of the embedded pictures at its own size, to copy
    // from. It may keep the picture's own palette instead of the screen's
    // format: copies from it convert every pixel exactly.
    virtual std::unique_ptr<surface> load_picture(picture_id id) = 0;
};

} // namespace nuppel
