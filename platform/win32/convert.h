// Between the portable value types and their Win32 records.
#pragma once

#include <windows.h>

#include <cstdint>

#include "ports/types.h"

namespace nuppel::win32 {

inline RECT to_RECT(const rect& r) { return RECT{r.left, r.top, r.right, r.bottom}; }
// LONG is 32 bits on every Windows target, so nothing is lost either way.
inline rect to_rect(const RECT& r) {
    return rect{static_cast<std::int32_t>(r.left), static_cast<std::int32_t>(r.top),
                static_cast<std::int32_t>(r.right), static_cast<std::int32_t>(r.bottom)};
}

inline HWND to_HWND(window_handle h) { return reinterpret_cast<HWND>(h); }
inline window_handle to_handle(HWND h) { return reinterpret_cast<window_handle>(h); }
inline HDC to_HDC(dc_handle h) { return reinterpret_cast<HDC>(h); }
inline dc_handle to_handle(HDC h) { return reinterpret_cast<dc_handle>(h); }

} // namespace nuppel::win32
