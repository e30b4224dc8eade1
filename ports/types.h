// Plain value types shared by the engine and every desktop implementation.
// They mirror the Win32 records the program talks in, without any OS header.
#pragma once

#include <cstdint>

namespace nuppel {

// Screen rectangle as Windows reports it: signed 32-bit, right and bottom exclusive.
struct rect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
    friend bool operator==(const rect&, const rect&) = default;
};

// A point on the screen, in screen pixels.
struct point {
    std::int32_t x = 0;
    std::int32_t y = 0;
    friend bool operator==(const point&, const point&) = default;
};

// Opaque handles: an HWND or HDC on Windows, a simulated id in the tests.
// Zero is the null handle.
using window_handle = std::uintptr_t;
using dc_handle = std::uintptr_t;

// The three raster operations the program uses, with their Win32 codes.
enum class raster_op : std::uint32_t {
    srccopy = 0x00CC0020u,   // dst = src
    srcerase = 0x00440328u,  // dst = src & ~dst
    srcinvert = 0x00660046u, // dst = src ^ dst
};

// Mirror of APPBARDATA: the taskbar query fills rc and leaves it alone on failure.
struct appbar_data {
    std::uint32_t cbSize = 0;
    window_handle hWnd = 0;
    std::uint32_t uCallbackMessage = 0;
    std::uint32_t uEdge = 0;
    rect rc;
    std::intptr_t lParam = 0;
};

} // namespace nuppel
