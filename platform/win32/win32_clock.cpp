#include "platform/win32/win32_clock.h"

#include <windows.h>

#include <ctime>

namespace nuppel::win32 {

local_time win32_clock::now() {
    SYSTEMTIME t{};
    GetLocalTime(&t);
    return local_time{t.wMonth, t.wDay, t.wHour, t.wMinute};
}

std::uint64_t win32_clock::seed() {
    LARGE_INTEGER counter{};
    QueryPerformanceCounter(&counter);
    // The counter moves fastest, so it goes into the low bits; the uptime and
    // the calendar time differ between two starts in the same tick.
    return static_cast<std::uint64_t>(counter.QuadPart) ^ (GetTickCount64() << 20) ^
           (static_cast<std::uint64_t>(std::time(nullptr)) << 40);
}

} // namespace nuppel::win32
