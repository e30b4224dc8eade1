// The local clock: the time of day for the talk, a seed for the generator.
#pragma once

#include <cstdint>

namespace nuppel {

struct local_time {
    int month = 1; // 1 to 12
    int day = 1;   // 1 to 31
    int hour = 0;  // 0 to 23
    int minute = 0;
};

class clock {
public:
    virtual ~clock() = default;
    virtual local_time now() = 0;
    // A value that changes from one start to the next, to seed the generator.
    virtual std::uint64_t seed() = 0;
};

} // namespace nuppel
