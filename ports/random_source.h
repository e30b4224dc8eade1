// The random generator's interface: one generator for the whole program.
#pragma once

#include <cstdint>

namespace nuppel {

class random_source {
public:
    virtual ~random_source() = default;
    virtual void seed(std::uint64_t value) = 0;
    // Uniform in [0, 1).
    virtual double next() = 0;
};

} // namespace nuppel
