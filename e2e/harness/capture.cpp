// The screen's pixels in a rectangle, as another program sees them, and a
// look at them saved as a BMP file for a person.
#include "harness.h"

#include "platform/win32/helpers/dib.h"

namespace harness {

// Copies the screen into a 32-bit DIB whose rows run top-down, then into the pixel vector that
// save_bmp and same_picture work from. The taken flag is set last, so an empty rectangle or a
// failed GDI step returns the size with no pixels and taken false, which both of them check before
// they use the pixels.
capture capture_screen(const RECT& rect) {
    capture c;
    c.width = rect.right - rect.left;
    c.height = rect.bottom - rect.top;
    if (c.width <= 0 || c.height <= 0)
        return c;
    const auto screen = win32_handles::get_dc(nullptr);
    const auto memory = win32_handles::create_compatible_dc(screen.get().dc);
    BITMAPINFO info{};
    info.bmiHeader = nuppel::win32::top_down_header(c.width, c.height, 32);
    void* bits = nullptr;
    const auto bitmap = win32_handles::create_dib_section(screen.get().dc, info, &bits);
    if (!screen || !memory || !bits)
        return c;
    const auto selected = win32_handles::select_object(memory.get(), bitmap.get());
    if (!selected)
        return c;
    BitBlt(memory.get(), 0, 0, c.width, c.height, screen.get().dc, rect.left, rect.top, SRCCOPY);
    // GDI may batch calls, so the copy has to be finished before the bits are read directly
    // through the pointer.
    GdiFlush();
    c.pixels.resize(static_cast<size_t>(c.width) * static_cast<size_t>(c.height));
    const auto* src = static_cast<const DWORD*>(bits);
    // The fourth byte carries no colour; clearing it keeps it from making equal pictures compare
    // as different.
    for (size_t i = 0; i < c.pixels.size(); ++i)
        c.pixels[i] = src[i] & 0xffffff;
    c.taken = true;
    return c;
}

// Writes a capture as a 24-bit BMP, for a person to look at.
void save_bmp(const capture& c, const std::wstring& path) {
    const auto file = win32_handles::create_file_for_writing(path.c_str());
    if (!file || !c.taken)
        return;
    // BMP rows are padded to a multiple of four bytes: a width of 62 gives 186 bytes of colour and
    // a row of 188.
    DWORD row = (static_cast<DWORD>(c.width) * 3 + 3) & ~3u;
    BITMAPFILEHEADER fh{};
    BITMAPINFOHEADER ih{};
    fh.bfType = 0x4d42;
    fh.bfOffBits = sizeof fh + sizeof ih;
    fh.bfSize = fh.bfOffBits + row * static_cast<DWORD>(c.height);
    ih.biSize = sizeof ih;
    ih.biWidth = c.width;
    ih.biHeight = c.height;
    ih.biPlanes = 1;
    ih.biBitCount = 24;
    DWORD written = 0;
    WriteFile(file.get(), &fh, sizeof fh, &written, nullptr);
    WriteFile(file.get(), &ih, sizeof ih, &written, nullptr);
    std::vector<BYTE> line(row, 0);
    // A positive biHeight means the bottom row comes first in the file, while pixels starts at the
    // top.
    for (int y = c.height - 1; y >= 0; --y) {
        for (int x = 0; x < c.width; ++x) {
            DWORD p = c.pixels[static_cast<size_t>(y) * static_cast<size_t>(c.width) +
                               static_cast<size_t>(x)];
            line[static_cast<size_t>(x) * 3] = static_cast<BYTE>(p & 0xff);
            line[static_cast<size_t>(x) * 3 + 1] = static_cast<BYTE>((p >> 8) & 0xff);
            line[static_cast<size_t>(x) * 3 + 2] = static_cast<BYTE>((p >> 16) & 0xff);
        }
        WriteFile(file.get(), line.data(), row, &written, nullptr);
    }
}

bool same_size(const capture& a, const capture& b) {
    return a.width == b.width && a.height == b.height;
}

// Two looks that failed are not alike: nothing was seen.
bool same_picture(const capture& a, const capture& b) {
    // The sizes must be compared too, as 2x3 and 3x2 pictures of one colour hold equal pixel
    // vectors.
    return a.taken && b.taken && same_size(a, b) && a.pixels == b.pixels;
}

} // namespace harness
