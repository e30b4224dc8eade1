// The simulated desktop and every service the engine runs on, made together,
// each after those it needs.
#pragma once

#include <cstdint>

#include "platform/sim/sim_clock.h"
#include "platform/sim/sim_desktop.h"
#include "platform/sim/sim_graphics.h"
#include "platform/sim/sim_perch_window.h"
#include "platform/sim/sim_random.h"
#include "platform/sim/sim_settings.h"
#include "platform/sim/sim_timers.h"

namespace nuppel::sim {

struct sim_engine_services {
    sim_engine_services(std::int32_t screen_width, std::int32_t screen_height)
        : desk(screen_width, screen_height) {}

    sim_desktop desk;
    sim_graphics gfx{desk.screen()};
    sim_timers timers;
    sim_perch_window perch{desk, gfx, timers};
    sim_settings store;
    scripted_random random;
    sim_clock clk;
};

} // namespace nuppel::sim
