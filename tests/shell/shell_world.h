// The program on an 800 x 600 simulated screen with a taskbar along the
// bottom, and what the shell's tests look at on it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/sim/sim_program.h"

namespace nuppel::test {

struct shell_world : sim::sim_program {
    static constexpr std::int32_t screen_w = 800, screen_h = 600;
    // Taskbar along the bottom: the perch's default place is (692, 478).
    static constexpr rect taskbar{0, 570, 800, 600};
    static constexpr std::int32_t perch_default_left = 692, perch_default_top = 478;

    shell_world() : sim_program(screen_w, screen_h) { desk.set_taskbar(taskbar); }

    // The screen shows what the windows show, nothing drawn over them; a
    // failure names the first pixel that differs and how many do.
    testing::AssertionResult nothing_drawn() {
        const sim::framebuffer windows = desk.render_windows();
        const sim::framebuffer& screen = desk.screen();
        int bad = 0;
        char first[96] = {};
        for (std::int32_t y = 0; y < screen.height; ++y)
            for (std::int32_t x = 0; x < screen.width; ++x)
                if (screen.at(x, y) != windows.at(x, y) && bad++ == 0)
                    std::snprintf(first, sizeof first, "at (%d, %d): 0x%06X, the windows 0x%06X", x,
                                  y, screen.at(x, y), windows.at(x, y));
        if (bad == 0)
            return testing::AssertionSuccess();
        return testing::AssertionFailure()
               << bad << " pixels drawn over the windows, first " << first;
    }

    // The settings written since the last clear, as "key=text".
    std::vector<std::string> writes() const {
        std::vector<std::string> out;
        for (const auto& w : store.writes()) {
            out.push_back(w.key + "=" + w.text);
            if (w.app != "nuppel" || w.section != "setting")
                out.back() += " (under " + w.app + "/" + w.section + ")";
        }
        return out;
    }
};

} // namespace nuppel::test
