// The program's generator: seeded once from the clock, uniform in [0, 1).
#pragma once

#include <cstdint>

#include "ports/random_source.h"

namespace nuppel {

class clock_seeded_random final : public random_source {
public:
    void seed(std::uint64_t value) override { state_ = value; }
    double next() override;

private:
    std::uint64_t state_ = 0;
};

} // namespace nuppel
