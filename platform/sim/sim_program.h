// The whole program on the simulated desktop: every window and service the
// program talks to, made in the order start-up needs them, and a virtual
// clock to run it on. The tests' composition root, as main.cpp is the
// Windows program's.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>

#include "platform/sim/sim_engine_services.h"
#include "platform/sim/sim_shell_dialogs.h"
#include "platform/sim/sim_shell_main_window.h"
#include "platform/sim/sim_shell_services.h"
#include "shell/program.h"

namespace nuppel::sim {

struct sim_program : sim_engine_services {
    sim_main_window mainform{timers, desk};
    sim_tray_icon tray;
    sim_shell_services shell;
    sim_dialog_screen dialog_screen{desk};
    sim_options_view options{dialog_screen};
    sim_profile_view profile{timers, dialog_screen, gfx};
    std::unique_ptr<program> prog;

    sim_program(std::int32_t screen_width, std::int32_t screen_height)
        : sim_engine_services(screen_width, screen_height) {}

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
        mainform.tray_callback(tray_rbuttonup);
    }
};

} // namespace nuppel::sim
