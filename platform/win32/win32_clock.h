// The local clock and the start-up seed.
#pragma once

#include "ports/clock.h"

namespace nuppel::win32 {

class win32_clock final : public clock {
public:
    local_time now() override;
    std::uint64_t seed() override;
};

} // namespace nuppel::win32
