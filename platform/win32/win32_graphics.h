// Screen DCs, surfaces, BitBlt and the embedded pictures.
#pragma once

#include <vector>

#include "platform/win32/helpers/handles.h"
#include "ports/graphics.h"

namespace nuppel::win32 {

class win32_graphics final : public graphics {
public:
    dc_handle get_screen_dc() override;
    void release_screen_dc(dc_handle dc) override;
    void bitblt(dc_handle dst, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                dc_handle src, std::int32_t sx, std::int32_t sy, raster_op op) override;
    std::unique_ptr<surface> create_surface() override;
    std::unique_ptr<surface> load_picture(picture_id id) override;

private:
    // The screen DCs handed out and not yet given back; any left over are
    // released with the graphics object.
    std::vector<unique_release_dc> screen_dcs_;
};

} // namespace nuppel::win32
