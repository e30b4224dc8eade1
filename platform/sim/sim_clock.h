// The local clock, set by the test.
#pragma once

#include <cstdint>

#include "ports/clock.h"

namespace nuppel::sim {

class sim_clock final : public clock {
public:
    local_time now() override { return time; }
    std::uint64_t seed() override { return seed_value; }

    local_time time;
    std::uint64_t seed_value = 20261218;
};

} // namespace nuppel::sim
