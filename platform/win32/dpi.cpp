#include "platform/win32/dpi.h"

#include "platform/win32/helpers/handles.h"
#include "platform/win32/helpers/procedure.h"
#include "platform/win32/win32_desktop.h"

namespace nuppel::win32 {

namespace {

// MONITOR_DPI_TYPE's MDT_EFFECTIVE_DPI: the DPI the user set for the monitor.
constexpr int effective_dpi = 0;
using get_dpi_for_monitor_fn = HRESULT WINAPI(HMONITOR, int, UINT*, UINT*);
using adjust_for_dpi_fn = BOOL WINAPI(RECT*, DWORD, BOOL, DWORD, UINT);

HMODULE user32() { return GetModuleHandleW(L"user32.dll"); }

} // namespace

int monitor_dpi(HMONITOR monitor) {
    // Loaded with the first dialog and kept: the program imports nothing
    // newer than Windows 7.
    static const unique_free_library shcore = win32_handles::load_system_library(L"shcore.dll");
    static const auto get_dpi =
        find_procedure<get_dpi_for_monitor_fn>(shcore.get(), "GetDpiForMonitor");
    UINT x = 0, y = 0;
    if (get_dpi && get_dpi(monitor, effective_dpi, &x, &y) == S_OK && x > 0)
        return static_cast<int>(x);
    return screen_dpi();
}

SIZE outer_size(DWORD style, DWORD ex_style, int w, int h, int dpi) {
    static const auto adjust_for_dpi =
        find_procedure<adjust_for_dpi_fn>(user32(), "AdjustWindowRectExForDpi");
    RECT r{0, 0, w, h};
    if (!adjust_for_dpi || !adjust_for_dpi(&r, style, FALSE, ex_style, static_cast<UINT>(dpi))) {
        r = RECT{0, 0, w, h};
        AdjustWindowRectEx(&r, style, FALSE, ex_style);
    }
    return SIZE{r.right - r.left, r.bottom - r.top};
}

} // namespace nuppel::win32
