// Device-independent bitmaps as the program and its test programs make them.
#pragma once

#include <windows.h>

#include <cstdint>

namespace nuppel::win32 {

// The header of a top-down DIB, uncompressed: row 0 is the top row, as in
// every picture and screen capture here.
BITMAPINFOHEADER top_down_header(std::int32_t width, std::int32_t height, WORD bits_per_pixel);

} // namespace nuppel::win32
