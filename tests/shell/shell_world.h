// The whole program on the simulated desktop: an 800 x 600 screen with a
// taskbar along the bottom, every window and service the program talks to,
// and a virtual clock to run it on.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/sim/sim_engine_services.h"
#include "platform/sim/sim_shell_dialogs.h"
#include "platform/sim/sim_shell_main_window.h"
#include "platform/sim/sim_shell_services.h"
#include "shell/program.h"

namespace nuppel::test {

struct shell_world : sim::sim_engine_services {
    static constexpr std::int32_t screen_w = 800, screen_h = 600;
    // Taskbar along the bottom: the perch's default place is (692, 478).
    static constexpr rect taskbar{0, 570, 800, 600};
    static constexpr std::int32_t perch_default_left = 692, perch_default_top = 478;

    sim::sim_main_window mainform{timers, desk};
    sim::sim_tray_icon tray;
    sim::sim_shell_services shell;
    sim::sim_options_view options;
    sim::sim_profile_view profile{timers};
    std::unique_ptr<program> prog;

    shell_world() : sim_engine_services(screen_w, screen_h) { desk.set_taskbar(taskbar); }

    // Creates the program and runs the main window's load handler, as the
    // toolkit layer does at start-up.
    void start() {
        prog = std::make_unique<program>(program_services{
            {desk, gfx, perch, store, random, clk}, mainform, tray, shell, options, profile});
        mainform.connect(*prog);
        perch.set_events(prog.get());
        options.connect(*prog);
        profile.connect(*prog);
        prog->load();
    }

    mascot& engine() { return prog->engine(); }
    mascot_state& state() { return prog->engine().state; }

    // Virtual time goes by: each timer fires at its time and, between them,
    // the message loop dispatches what waits (paints above all).
    void run_for(std::int64_t ms) {
        while (ms > 0) {
            const std::int64_t step = std::min<std::int64_t>(ms, 10);
            timers.advance(step);
            desk.run_message_loop();
            ms -= step;
        }
    }

    // The user releases the right button over the tray icon and picks `item`.
    void pick(menu_item item) {
        mainform.script_pick(item);
        mainform.tray_callback(517);
    }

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
