#include "platform/win32/dib_surface.h"

#include <cstring>

#include "platform/win32/convert.h"
#include "platform/win32/helpers/dib.h"

namespace nuppel::win32 {

namespace {

// Far beyond any picture or screen of the program, and small enough that
// width * height * 4 stays well inside 32 bits.
constexpr std::int32_t max_side = 16384;

bool side_ok(std::int32_t side) { return side >= 0 && side <= max_side; }

// A BITMAPINFO with room for a full colour table.
struct palette_bitmap_info {
    BITMAPINFOHEADER header;
    RGBQUAD colours[256];
};

} // namespace

dib_surface::dib_surface() : dc_(win32_handles::create_compatible_dc(nullptr)) {}

dc_handle dib_surface::dc() const { return to_handle(dc_.get()); }

void dib_surface::set_size(std::int32_t width, std::int32_t height) {
    if (width == width_ && height == height_)
        return;
    if (!side_ok(width) || !side_ok(height) || !dc_)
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
    info.bmiHeader = top_down_header(width, height, 32);
    void* bits = nullptr;
    if (adopt(win32_handles::create_dib_section(dc_.get(), info, &bits), width, height))
        bits_ = static_cast<std::uint32_t*>(bits);
}

std::uint32_t* dib_surface::bits() {
    // GDI may hold drawing back in a batch of its own; what was drawn
    // through the DC must be in the bits before they are read.
    if (bits_)
        GdiFlush();
    return bits_;
}

bool dib_surface::load(const decoded_picture& picture) {
    const std::int32_t width = picture.width, height = picture.height;
    if (width == 0 || height == 0 || !side_ok(width) || !side_ok(height) || !dc_ ||
        picture.palette.size() > 256 ||
        picture.indices.size() !=
            static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
        return false;

    palette_bitmap_info info{};
    info.header = top_down_header(width, height, 8);
    info.header.biClrUsed = static_cast<DWORD>(picture.palette.size());
    for (std::size_t i = 0; i < picture.palette.size(); ++i) {
        const std::uint32_t c = picture.palette[i];
        info.colours[i] =
            RGBQUAD{static_cast<BYTE>(c), static_cast<BYTE>(c >> 8), static_cast<BYTE>(c >> 16), 0};
    }
    void* bits = nullptr;
    unique_bitmap bitmap =
        win32_handles::create_dib_section(dc_.get(), *reinterpret_cast<BITMAPINFO*>(&info), &bits);
    if (!bitmap || !bits)
        return false;
    bits_ = nullptr;
    // Rows of an 8-bit DIB are padded to four bytes.
    const std::size_t row = static_cast<std::size_t>(width);
    const std::size_t stride = (row + 3) & ~std::size_t{3};
    auto* out = static_cast<unsigned char*>(bits);
    for (std::size_t y = 0; y < static_cast<std::size_t>(height); ++y)
        std::memcpy(out + y * stride, picture.indices.data() + y * row, row);
    return adopt(std::move(bitmap), width, height);
}

bool dib_surface::adopt(unique_bitmap bitmap, std::int32_t width, std::int32_t height) {
    if (!bitmap)
        return false;
    // The guard holds the DC's original bitmap from the first selection on;
    // later ones only swap our bitmaps, and the old one is free to delete
    // once it is no longer selected.
    if (selection_) {
        SelectObject(dc_.get(), bitmap.get());
    } else {
        selection_ = win32_handles::select_object(dc_.get(), bitmap.get());
        if (!selection_)
            return false;
    }
    bitmap_ = std::move(bitmap);
    width_ = width;
    height_ = height;
    return true;
}

} // namespace nuppel::win32
