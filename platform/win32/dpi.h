// The DPI of a monitor and window frames at a DPI, with the per-monitor calls
// where the system has them (Windows 8.1 and 10) and the system's DPI and
// metrics before.
#pragma once

#include <windows.h>

namespace nuppel::win32 {

// The monitor's effective DPI; the system's where DPI is not per monitor.
int monitor_dpi(HMONITOR monitor);

// The outer size of a window whose client area is w x h, its frame (caption,
// borders, edges) as the system draws it at `dpi`.
SIZE outer_size(DWORD style, DWORD ex_style, int w, int h, int dpi);

} // namespace nuppel::win32
