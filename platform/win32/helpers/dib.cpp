#include "platform/win32/helpers/dib.h"

namespace nuppel::win32 {

BITMAPINFOHEADER top_down_header(std::int32_t width, std::int32_t height, WORD bits_per_pixel) {
    BITMAPINFOHEADER h{};
    h.biSize = sizeof(h);
    h.biWidth = width;
    h.biHeight = -height; // a negative height is what makes it top-down
    h.biPlanes = 1;
    h.biBitCount = bits_per_pixel;
    h.biCompression = BI_RGB;
    return h;
}

} // namespace nuppel::win32
