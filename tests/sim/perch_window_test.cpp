// The simulated perch window: a topmost window that shows its picture, its
// 500 ms timer, the SetWindowPos flags and the scripted drag.
#include <gtest/gtest.h>

#include "platform/sim/sim_perch_window.h"

namespace nuppel::sim {
namespace {

constexpr std::uint32_t red = 0x00FF0000;

// Tallies the window's callbacks so a test can assert exact counts. Each test that needs it makes
// its own, so the counts start at zero; presses and deferred calls are accepted but not counted.
struct counting_events final : perch_events {
    int moves = 0, drags = 0, clicks = 0, timers = 0, movings = 0, last_buttons = 0;
    void on_perch_mouse_move(int buttons) override {
        ++moves;
        last_buttons = buttons;
    }
    void on_perch_dragged() override { ++drags; }
    void on_perch_click() override { ++clicks; }
    void on_perch_timer() override { ++timers; }
    void on_perch_moving(std::int32_t, std::int32_t) override { ++movings; }
    void on_perch_pressed(point) override {}
    void on_perch_deferred() override {}
};

class perch_window_test : public testing::Test {
protected:
    // Declaration order matters: gfx is built on the desktop's screen and perch on all three, so
    // perch must come last. It is then also destroyed first, while what it refers to still exists.
    sim_desktop desk{200, 150};
    sim_graphics gfx{desk.screen()};
    sim_timers timers;
    sim_perch_window perch{desk, gfx, timers};

    // A fatal failure here makes gtest skip the test body, so no test runs on a window that did
    // not load.
    void SetUp() override { ASSERT_TRUE(perch.load()); }
};

TEST_F(perch_window_test, is_loaded_hidden_topmost_and_titled) {
    EXPECT_FALSE(perch.visible());
    EXPECT_EQ(desk.window_text_length(perch.handle()), 5);
    // A rect holds edges, not a size: left, top, right, bottom.
    EXPECT_EQ(perch.bounds(), (rect{0, 0, 108, 92}));
    EXPECT_FALSE(perch.timer_enabled());
}

TEST_F(perch_window_test, shows_its_picture_above_the_taskbar_without_taking_the_foreground) {
    desk.set_taskbar({0, 130, 200, 150});
    const window_handle editor =
        desk.add_window({{0, 0, 200, 150}, "Editor", 0, solid(0x00777777)});
    // The editor must be in front beforehand, or the foreground check below would prove nothing.
    desk.activate(editor);
    perch.picture().set_size(20, 10);
    gfx.pixels_of(perch.picture().dc())->reset(20, 10, red);
    perch.set_bounds(50, 125, 20, 10);
    perch.bring_to_top(true);
    desk.run_message_loop();

    EXPECT_TRUE(perch.visible());
    EXPECT_EQ(desk.foreground_window(), editor);
    // The window covers columns 50 to 69 and rows 125 to 134. Row 125 lies above the taskbar,
    // which starts at row 130, and row 134 lies within it.
    EXPECT_EQ(desk.screen().at(50, 125), red);
    EXPECT_EQ(desk.screen().at(69, 134), red) << "over the taskbar";
    perch.bring_to_top(false);
    // One entry per call, oldest first. The two differ only in 0x40, SWP_SHOWWINDOW, which is
    // passed when showing.
    EXPECT_EQ(perch.bring_to_top_flags(), (std::vector<std::uint32_t>{0x53, 0x13}));
}

TEST_F(perch_window_test, refresh_paints_the_visible_window_at_once_and_a_hidden_one_not_at_all) {
    perch.picture().set_size(108, 92);
    perch.move(10, 10);
    framebuffer& pic = *gfx.pixels_of(perch.picture().dc());
    pic.reset(108, 92, red);
    perch.refresh_picture();
    EXPECT_EQ(desk.screen().at(10, 10), sim_desktop::background_colour) << "hidden";

    perch.bring_to_top(true);
    desk.run_message_loop();
    // This alters the surface only. No message loop runs before the next check, so the white pixel
    // can reach the screen only if refresh_picture paints synchronously.
    pic.at(0, 0) = white;
    perch.refresh_picture();
    EXPECT_EQ(desk.screen().at(10, 10), white);

    // A window larger than its picture shows its background colour beyond it.
    perch.move(10, 20);
    perch.resize(120, 92);
    perch.refresh_picture();
    // Offset 110 is past the 108-pixel picture but inside the 120-pixel window.
    EXPECT_EQ(desk.screen().at(10 + 110, 20), sim_perch_window::back_colour);
}

// Shrunk, the window repaints what it uncovered; grown back where it stands,
// it asks for no repaint at all (SWP_NOREDRAW): its picture reaches the
// screen only through refresh_picture. A move repaints as usual.
TEST_F(perch_window_test, growing_in_place_paints_nothing_until_the_picture_is_refreshed) {
    perch.picture().set_size(108, 92);
    gfx.pixels_of(perch.picture().dc())->reset(108, 92, red);
    perch.move(10, 10);
    perch.bring_to_top(true);
    desk.run_message_loop();
    ASSERT_EQ(desk.screen().at(60, 50), red);

    perch.resize(0, 0);
    desk.run_message_loop();
    EXPECT_EQ(desk.screen().at(60, 50), sim_desktop::background_colour) << "uncovered";
    perch.resize(108, 92);
    desk.run_message_loop();
    EXPECT_EQ(desk.screen().at(60, 50), sim_desktop::background_colour) << "grown, unpainted";
    perch.refresh_picture();
    EXPECT_EQ(desk.screen().at(60, 50), red);

    perch.resize(0, 0);
    desk.run_message_loop();
    // The window now spans columns 20 to 127, so the sampled pixel (60, 50) is still inside it.
    perch.set_bounds(20, 10, 108, 92); // moved and grown: an ordinary move
    desk.run_message_loop();
    EXPECT_EQ(desk.screen().at(60, 50), red);
}

TEST_F(perch_window_test, the_timer_fires_every_500_ms_while_enabled) {
    counting_events events;
    perch.set_events(&events);
    timers.advance(1000);
    EXPECT_EQ(events.timers, 0);
    perch.set_timer_enabled(true);
    // Ticks fall at 500 and 1000 ms; the third is due at 1500, one millisecond later.
    timers.advance(1499);
    EXPECT_EQ(events.timers, 2);
    perch.set_timer_enabled(false);
    timers.advance(5000);
    EXPECT_EQ(events.timers, 2);
}

TEST_F(perch_window_test, a_scripted_drag_moves_the_window_and_returns) {
    counting_events events;
    perch.set_events(&events);
    perch.set_timer_enabled(true);
    // This only stores the script; the lambda runs inside begin_drag. The scripted move and the
    // lambda's own move give two drag reports, the resize gives none, and advancing 500 ms gives
    // one timer tick.
    perch.script_drag(-30, 140, [&] {
        timers.advance(500);
        perch.move(200, 150); // the program's own move inside the loop
        perch.resize(0, 0);
    });
    perch.begin_drag();
    EXPECT_EQ(perch.bounds(), (rect{200, 150, 200, 150}));
    EXPECT_EQ(events.drags, 2) << "the move loop reports every move, and no resize";
    EXPECT_EQ(events.timers, 1) << "the move loop dispatches timers";
    perch.move(0, 0);
    EXPECT_EQ(events.drags, 2) << "no move loop, no report";
    // The first begin_drag used up the script, so this one returns without moving the window, yet
    // drags() still counts it.
    perch.begin_drag(); // nothing scripted: the button was released at once
    EXPECT_EQ(perch.left(), 0);
    EXPECT_EQ(perch.drags(), 2);
}

TEST_F(perch_window_test, a_press_of_the_left_button_activates_it) {
    counting_events events;
    perch.set_events(&events);
    const window_handle editor = desk.add_window({{0, 0, 200, 150}, "Editor"});
    desk.activate(editor);
    // Bit 1 is the left button: 2 | 4 lacks it and leaves the editor in front, while 3 contains it
    // and activates the perch.
    perch.mouse_move(2 | 4);
    EXPECT_EQ(desk.foreground_window(), editor);
    perch.mouse_move(3);
    EXPECT_EQ(events.last_buttons, 3);
    EXPECT_EQ(desk.foreground_window(), perch.handle());
    // Puts the editor back in front so that the click has to activate the window by itself.
    desk.activate(editor);
    perch.click();
    EXPECT_EQ(events.clicks, 1);
    EXPECT_EQ(desk.foreground_window(), perch.handle());
}

TEST_F(perch_window_test, closing_it_removes_the_window_and_its_surface) {
    const int live = gfx.live_surfaces();
    const window_handle h = perch.handle();
    {
        // The surface exists from construction, without load(), and is released when the scope
        // ends.
        sim_perch_window other{desk, gfx, timers};
        EXPECT_EQ(gfx.live_surfaces(), live + 1);
    }
    EXPECT_EQ(gfx.live_surfaces(), live);
    // This handle belongs to the fixture's window, which must survive the destruction of the other
    // one.
    EXPECT_TRUE(desk.exists(h));
}

} // namespace
} // namespace nuppel::sim
