// Timing what the screen shows: how long after the command a region of the
// screen changes, read in-process every few milliseconds, so that a case can
// tell when the character appeared to within a screen read instead of within
// a screenshot.
#include "harness.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/win32/helpers/dib.h"

namespace harness {
namespace {

using namespace nuppel::win32;

// The region's pixels as 0x00RRGGBB, row by row; empty when the read failed.
std::vector<std::uint32_t> read_region(const RECT& r) {
    const int w = r.right - r.left, h = r.bottom - r.top;
    if (w <= 0 || h <= 0)
        return {};
    BITMAPINFO info{};
    info.bmiHeader = top_down_header(w, h, 32);
    void* bits = nullptr;
    const auto screen = win32_handles::get_dc(nullptr);
    if (!screen)
        return {};
    unique_bitmap bitmap = win32_handles::create_dib_section(screen.get().dc, info, &bits);
    unique_delete_dc dc = win32_handles::create_compatible_dc(screen.get().dc);
    if (!bitmap || !bits || !dc)
        return {};
    const unique_select_object selection = win32_handles::select_object(dc.get(), bitmap.get());
    if (!selection || !BitBlt(dc.get(), 0, 0, w, h, screen.get().dc, r.left, r.top, SRCCOPY))
        return {};
    GdiFlush();
    const auto* p = static_cast<const std::uint32_t*>(bits);
    std::vector<std::uint32_t> out(p,
                                   p + static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    for (std::uint32_t& v : out)
        v &= 0x00FFFFFFu;
    return out;
}

bool holds(const std::vector<std::uint32_t>& pixels, std::uint32_t colour) {
    for (std::uint32_t v : pixels)
        if (v == colour)
            return true;
    return false;
}

} // namespace

// watch --rect l,t,r,b [--lacks RRGGBB] [--timeout ms]: waits until the region
// differs from what it showed when the command began (or, with --lacks, until
// no pixel of it has that colour), reading it every 5 ms while our own
// windows go on painting; prints "ms=N", the time it took.
void cmd_watch(const command& cmd, reply& out) {
    RECT r{};
    if (!parse_rect(cmd.get("rect"), r)) {
        out.fail("bad --rect, want l,t,r,b");
        return;
    }
    const bool lacks = cmd.has("lacks");
    const std::uint32_t colour =
        static_cast<std::uint32_t>(std::strtoul(cmd.get("lacks").c_str(), nullptr, 16));
    const DWORD timeout = static_cast<DWORD>(cmd.get_int("timeout", 5000));
    const DWORD start = GetTickCount();
    const std::vector<std::uint32_t> first = read_region(r);
    if (first.empty()) {
        out.fail("the region cannot be read");
        return;
    }
    for (;;) {
        const std::vector<std::uint32_t> now = read_region(r);
        const DWORD took = GetTickCount() - start;
        if (!now.empty() && (lacks ? !holds(now, colour) : now != first)) {
            out.say("ms=" + std::to_string(took));
            return;
        }
        if (took > timeout) {
            out.fail("no change within " + std::to_string(timeout) + " ms");
            return;
        }
        pump_for(5);
    }
}

} // namespace harness
