// The local clock and the random generator's interface.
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

// One generator for the whole program.
class random_source {
public:
    virtual ~random_source() = default;
    virtual void seed(std::uint64_t value) = 0;
    // Uniform in [0, 1).
    virtual double next() = 0;
};

} // namespace nuppel
