// A surface: a DIB section selected into a memory DC of its own.
#pragma once

#include <windows.h>

#include <cstdint>

#include "platform/picture/picture_decode.h"
#include "platform/win32/helpers/handles.h"
#include "ports/graphics.h"

namespace nuppel::win32 {

class dib_surface final : public surface {
public:
    dib_surface();

    // Keeps the pixels when the size is unchanged; otherwise the surface gets
    // a new, black, 32-bit top-down bitmap of the new size (none for an empty
    // size). A size the system cannot give leaves the surface as it was.
    void set_size(std::int32_t width, std::int32_t height) override;
    std::int32_t width() const override { return width_; }
    std::int32_t height() const override { return height_; }
    dc_handle dc() const override;
    std::uint32_t* bits() override;

    // Holds the picture as an 8-bit bitmap with the picture's own palette: a
    // copy from it converts every pixel exactly to the screen's format, and
    // it takes a quarter of the memory of 32-bit pixels. False, the surface
    // as it was, when the system cannot give the bitmap.
    bool load(const decoded_picture& picture);

private:
    // Selects the bitmap into the DC and takes it over.
    bool adopt(unique_bitmap bitmap, std::int32_t width, std::int32_t height);

    // Destroyed in reverse: the original bitmap goes back into the DC, then
    // ours is deleted, then the DC.
    unique_delete_dc dc_;
    unique_bitmap bitmap_;
    unique_select_object selection_;
    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
    // The 32-bit bitmap's pixels; none for a picture.
    std::uint32_t* bits_ = nullptr;
};

} // namespace nuppel::win32
