#include "platform/win32/dib_surface.h"

#include "platform/win32/convert.h"

namespace nuppel::win32 {

namespace {

// Far beyond any picture or screen of the program, and small enough that
// width * height * 4 stays well inside 32 bits.
constexpr std::int32_t max_side = 16384;

} // namespace

dib_surface::dib_surface() : dc_(win32_handles::create_compatible_dc(nullptr)) {}

dc_handle dib_surface::dc() const { return to_handle(dc_.get()); }

void dib_surface::set_size(std::int32_t width, std::int32_t height) {
    if (width == width_ && height == height_)
        return;
    if (width < 0 || height < 0 || width > max_side || height > max_side || !dc_)
        return;
    if (width == 0 || height == 0) {
        selection_.reset();
        bitmap_.reset();
        bits_ = nullptr;
        width_ = width;
        height_ = height;
        return;
    }

    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height; // top-down: row 0 is the top row
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    unique_bitmap bitmap = win32_handles::create_dib_section(dc_.get(), info, &bits);
    if (!bitmap || !bits)
        return;

    // The guard holds the DC's original bitmap from the first selection on;
    // later ones only swap our bitmaps, and the old one is free to delete
    // once it is no longer selected.
    if (selection_) {
        SelectObject(dc_.get(), bitmap.get());
    } else {
        selection_ = win32_handles::select_object(dc_.get(), bitmap.get());
        if (!selection_)
            return;
    }
    bitmap_ = std::move(bitmap);
    bits_ = static_cast<std::uint32_t*>(bits);
    width_ = width;
    height_ = height;
}

} // namespace nuppel::win32
