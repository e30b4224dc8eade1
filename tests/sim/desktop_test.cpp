// The simulated desktop behaves as Windows does where the program relies on
// it: window queries, invalidated areas repainted by each window in its own
// time, deferred paints after a window moved or hid, and the taskbar query.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/sim/sim_desktop.h"
#include "tests/rect_print.h"

namespace nuppel::sim {
namespace {

constexpr std::uint32_t red = 0x00FF0000, green = 0x0000FF00, blue = 0x000000FF;

// Counts the pixels of `area` that do not show `colour`.
int mismatches(const framebuffer& fb, rect area, std::uint32_t colour) {
    int n = 0;
    for (std::int32_t y = area.top; y < area.bottom; ++y)
        for (std::int32_t x = area.left; x < area.right; ++x)
            n += fb.at(x, y) != colour;
    return n;
}

class desktop_test : public testing::Test {
protected:
    sim_desktop desk{64, 48};
    static std::uint32_t desktop_colour() { return sim_desktop::background_colour; }
};

TEST_F(desktop_test, window_queries_report_title_length_dialog_and_rectangle) {
    const window_handle plain = desk.add_window({{1, 2, 30, 40}, "Editor", 0});
    const window_handle dialog = desk.add_window({{-5, -5, 5, 5}, "", 0x401000});
    const window_handle inverted = desk.add_window({{50, 40, 10, 5}, std::string(300, 'x'), 0});

    EXPECT_EQ(desk.window_text_length(plain), 6);
    EXPECT_EQ(desk.window_text_length(dialog), 0);
    EXPECT_EQ(desk.window_text_length(inverted), 254)
        << "a 255-character buffer holds 254 and the NUL";
    EXPECT_FALSE(desk.is_dialog(plain));
    EXPECT_TRUE(desk.is_dialog(dialog));

    rect r{};
    desk.window_rect(inverted, r);
    EXPECT_EQ(r, (rect{50, 40, 10, 5}));
}

// The windows that show at a place, top first: one that only lies where the
// windows above cover the place is passed over, and the walk stops once they
// cover all of it; hidden windows and the desktop count for nothing.
TEST_F(desktop_test, windows_at_a_place_are_those_that_show_there_top_first) {
    const window_handle bottom = desk.add_window({{0, 0, 64, 48}, "bottom"});
    const window_handle left = desk.add_window({{0, 0, 32, 48}, "left"});
    desk.add_window({{4, 4, 20, 20}, "under left"}); // raised over it, then below it again
    desk.raise(left);
    const window_handle right = desk.add_window({{32, 0, 64, 48}, "right"});
    desk.add_window({{10, 10, 50, 40}, "hidden", 0, solid(red), false});
    const rect place{10, 10, 50, 40};
    EXPECT_EQ(desk.windows_at(place),
              (std::vector<placed_window>{{right, {32, 0, 64, 48}}, {left, {0, 0, 32, 48}}}));
    desk.close_window(right);
    EXPECT_EQ(desk.windows_at(place),
              (std::vector<placed_window>{{left, {0, 0, 32, 48}}, {bottom, {0, 0, 64, 48}}}));
    desk.close_window(bottom);
    EXPECT_EQ(desk.windows_at({2, 2, 6, 6}), (std::vector<placed_window>{{left, {0, 0, 32, 48}}}));
    EXPECT_EQ(desk.windows_at({40, 2, 50, 6}), std::vector<placed_window>{}) << "the desktop only";
}

TEST_F(desktop_test, queries_on_a_null_or_closed_window_fail_and_leave_the_output) {
    const window_handle w = desk.add_window({{1, 2, 30, 40}, "Editor", 0x1234});
    desk.close_window(w);
    for (window_handle h : {window_handle{0}, w}) {
        rect r{7, 8, 9, 10};
        desk.window_rect(h, r);
        EXPECT_EQ(r, (rect{7, 8, 9, 10}));
        EXPECT_EQ(desk.window_text_length(h), 0);
        EXPECT_FALSE(desk.is_dialog(h));
    }
}

// With desktop composition a window reports its visible frame and paints
// only there; what lies under its invisible borders shows through. Without
// one, the frame query fails as it does under Wine.
TEST_F(desktop_test, a_window_with_a_visible_frame_reports_it_and_paints_only_inside_it) {
    desk.add_window({{0, 0, 64, 48}, "below", 0, solid(red)});
    const window_handle framed = desk.add_window(
        {{10, 5, 40, 30}, "framed", 0, solid(green), true, false, frame_insets{7, 0, 7, 7}});
    const window_handle plain = desk.add_window({{45, 5, 60, 20}, "plain", 0, solid(blue)});
    desk.invalidate({0, 0, 64, 48});
    desk.run_message_loop();

    rect r{1, 2, 3, 4};
    EXPECT_TRUE(desk.visible_frame(framed, r));
    EXPECT_EQ(r, (rect{17, 5, 33, 23}));
    desk.window_rect(framed, r);
    EXPECT_EQ(r, (rect{10, 5, 40, 30}));
    for (window_handle h : {plain, window_handle{0}, window_handle{0xDEAD0}}) {
        rect untouched{1, 2, 3, 4};
        EXPECT_FALSE(desk.visible_frame(h, untouched));
        EXPECT_EQ(untouched, (rect{1, 2, 3, 4}));
    }
    EXPECT_EQ(mismatches(desk.screen(), {17, 5, 33, 23}, green), 0);
    EXPECT_EQ(mismatches(desk.screen(), {10, 5, 17, 30}, red), 0) << "left border";
    EXPECT_EQ(mismatches(desk.screen(), {33, 5, 40, 30}, red), 0) << "right border";
    EXPECT_EQ(mismatches(desk.screen(), {17, 23, 33, 30}, red), 0) << "bottom border";
    EXPECT_EQ(desk.window_pixel(12, 10), red);
}

// Each window repaints what was invalidated in its owner's time: the
// program's own in its next round of pending events, another program's once
// the program is idle, a hung one not before it pumps again. Nothing
// repaints before invalidate returns.
TEST_F(desktop_test, invalidated_areas_repaint_in_each_owners_time) {
    desk.add_window({{0, 0, 40, 30}, "lower", 0, solid(red)});
    const window_handle upper = desk.add_window({{20, 10, 60, 40}, "upper", 0, solid(green)});
    window_traits mine{{0, 30, 20, 48}, "own", 0, solid(blue)};
    mine.own = true;
    desk.add_window(mine);
    desk.run_message_loop();
    desk.set_hung(upper, true);
    for (std::int32_t y = 0; y < 48; ++y)
        for (std::int32_t x = 0; x < 64; ++x)
            desk.screen().at(x, y) = white; // drawn straight onto the screen

    desk.invalidate({0, 0, 32, 48});
    EXPECT_EQ(desk.invalidated(), (std::vector<rect>{{0, 0, 32, 48}}));
    EXPECT_EQ(mismatches(desk.screen(), {0, 0, 64, 48}, white), 0) << "nothing before it returns";

    desk.process_pending_events();
    EXPECT_EQ(mismatches(desk.screen(), {0, 30, 20, 48}, blue), 0) << "our own, with our events";
    EXPECT_EQ(mismatches(desk.screen(), {0, 0, 20, 30}, white), 0) << "another's still waits";

    desk.run_message_loop();
    EXPECT_EQ(mismatches(desk.screen(), {0, 0, 20, 30}, red), 0);
    EXPECT_EQ(mismatches(desk.screen(), {20, 0, 32, 10}, red), 0);
    EXPECT_EQ(mismatches(desk.screen(), {20, 40, 32, 48}, desktop_colour()), 0);
    EXPECT_EQ(mismatches(desk.screen(), {20, 10, 32, 40}, white), 0) << "the hung window's waits";
    EXPECT_EQ(mismatches(desk.screen(), {32, 0, 64, 48}, white), 0) << "outside the area";
    EXPECT_TRUE(desk.paints_wait_for(upper));

    desk.set_hung(upper, false);
    desk.run_message_loop();
    EXPECT_EQ(mismatches(desk.screen(), {20, 10, 32, 40}, green), 0) << "pumping again";
    EXPECT_FALSE(desk.paints_wait_for(upper));
}

// One window's part of an area: it repaints there in its owner's time, the
// windows below it and beside it do not; a closed window's does nothing.
TEST_F(desktop_test, a_window_invalidated_alone_repaints_only_its_own_part) {
    desk.add_window({{0, 0, 64, 48}, "below", 0, solid(red)});
    const window_handle w = desk.add_window({{10, 10, 30, 30}, "w", 0, solid(green)});
    const window_handle gone = desk.add_window({{40, 10, 50, 20}, "gone", 0, solid(blue)});
    desk.run_message_loop();
    desk.close_window(gone);
    desk.run_message_loop();
    for (std::int32_t y = 0; y < 48; ++y)
        for (std::int32_t x = 0; x < 64; ++x)
            desk.screen().at(x, y) = white;

    desk.invalidate_window(w, {0, 0, 20, 64});
    desk.invalidate_window(gone, {0, 0, 64, 48});
    EXPECT_EQ(desk.windows_invalidated(),
              (std::vector<placed_window>{{w, {0, 0, 20, 64}}, {gone, {0, 0, 64, 48}}}));
    EXPECT_EQ(desk.screen().at(15, 15), white) << "nothing before its owner repaints";
    desk.run_message_loop();
    EXPECT_EQ(mismatches(desk.screen(), {10, 10, 20, 30}, green), 0);
    EXPECT_EQ(mismatches(desk.screen(), {20, 10, 30, 30}, white), 0) << "outside the area";
    EXPECT_EQ(mismatches(desk.screen(), {0, 0, 10, 48}, white), 0) << "the window below";
    EXPECT_EQ(mismatches(desk.screen(), {30, 0, 64, 48}, white), 0);
    EXPECT_TRUE(desk.invalidated().empty());
}

// A hung window does not repaint what a move uncovered over it either.
TEST_F(desktop_test, a_hung_window_paints_nothing_until_it_pumps_again) {
    const window_handle hung = desk.add_window({{0, 0, 40, 30}, "hung", 0, solid(red)});
    const window_handle mover = desk.add_window({{10, 10, 20, 20}, "mover", 0, solid(green)});
    desk.run_message_loop();
    desk.set_hung(hung, true);
    desk.set_bounds(mover, {50, 30, 60, 40});
    desk.run_message_loop();
    EXPECT_EQ(mismatches(desk.screen(), {10, 10, 20, 20}, green), 0);
    EXPECT_EQ(mismatches(desk.screen(), {50, 30, 60, 40}, green), 0);
    desk.set_hung(hung, false);
    desk.run_message_loop();
    EXPECT_EQ(mismatches(desk.screen(), {0, 0, 40, 30}, red), 0);
}

// As under Wine: what the screen shows over a window goes along with it when
// it moves, a sprite drawn over it included; only what it uncovered, and its
// part that was hidden before, repaint.
TEST_F(desktop_test, a_carrying_move_takes_the_screens_pixels_along) {
    desk.add_window({{0, 0, 64, 48}, "below", 0, solid(red)});
    const window_handle w = desk.add_window({{10, 10, 30, 30}, "w", 0, solid(green)});
    desk.add_window({{25, 10, 30, 30}, "over it", 0, solid(blue)});
    desk.run_message_loop();
    desk.screen().at(12, 12) = white; // drawn over w
    desk.screen().at(5, 5) = white;   // drawn beside it

    desk.move_carrying(w, {30, 15, 50, 35});
    EXPECT_EQ(desk.screen().at(32, 17), white) << "carried along at once";
    desk.run_message_loop();
    EXPECT_EQ(desk.screen().at(32, 17), white) << "and not repainted";
    EXPECT_EQ(desk.screen().at(12, 12), red) << "the place it left repaints";
    EXPECT_EQ(desk.screen().at(5, 5), white) << "what lay beside it stays";
    EXPECT_EQ(mismatches(desk.screen(), {45, 15, 50, 35}, green), 0)
        << "what the window above hid of it paints afresh";
}

// Another program's window repaints what a move uncovers in its own time:
// once the program under test is idle, never inside its own round of
// pending events. The program's own window repaints in that round.
TEST_F(desktop_test, a_moved_window_repaints_in_its_owners_time) {
    const window_handle other = desk.add_window({{0, 0, 10, 10}, "other", 0, solid(red)});
    desk.run_message_loop();
    ASSERT_EQ(mismatches(desk.screen(), {0, 0, 10, 10}, red), 0);

    desk.set_bounds(other, {30, 20, 40, 30});
    desk.process_pending_events();
    EXPECT_EQ(desk.pending_rounds(), 1);
    EXPECT_EQ(mismatches(desk.screen(), {0, 0, 10, 10}, red), 0) << "the old place still shows it";
    EXPECT_EQ(mismatches(desk.screen(), {30, 20, 40, 30}, desktop_colour()), 0);
    desk.run_message_loop();
    EXPECT_EQ(mismatches(desk.screen(), {0, 0, 10, 10}, desktop_colour()), 0);
    EXPECT_EQ(mismatches(desk.screen(), {30, 20, 40, 30}, red), 0);

    window_traits mine{{0, 0, 10, 10}, "own", 0, solid(blue)};
    mine.own = true;
    const window_handle own = desk.add_window(mine);
    desk.process_pending_events();
    EXPECT_EQ(mismatches(desk.screen(), {0, 0, 10, 10}, blue), 0);
    desk.set_bounds(own, {50, 0, 60, 10});
    desk.process_pending_events();
    EXPECT_EQ(mismatches(desk.screen(), {50, 0, 60, 10}, blue), 0) << "its new place, at once";
    EXPECT_EQ(mismatches(desk.screen(), {0, 0, 10, 10}, blue), 0)
        << "the desktop below repaints later";
    desk.run_message_loop();
    EXPECT_EQ(mismatches(desk.screen(), {0, 0, 10, 10}, desktop_colour()), 0);
}

TEST_F(desktop_test, a_hidden_window_uncovers_what_lies_below_once_the_program_is_idle) {
    desk.add_window({{0, 0, 20, 20}, "below", 0, solid(green)});
    const window_handle top = desk.add_window({{5, 5, 15, 15}, "top", 0, solid(red)});
    desk.run_message_loop();
    desk.set_visible(top, false);
    desk.process_pending_events();
    EXPECT_EQ(desk.screen().at(10, 10), red);
    desk.run_message_loop();
    EXPECT_EQ(mismatches(desk.screen(), {0, 0, 20, 20}, green), 0);
}

TEST_F(desktop_test, a_window_with_new_content_repaints_only_its_own_visible_part) {
    const window_handle below = desk.add_window({{0, 0, 20, 20}, "below", 0, solid(green)});
    desk.add_window({{10, 0, 30, 20}, "above", 0, solid(red)});
    desk.run_message_loop();
    desk.screen().at(40, 40) = blue; // drawn straight onto the screen elsewhere

    desk.set_painter(below, solid(blue));
    EXPECT_EQ(desk.screen().at(5, 5), green) << "nothing before its owner repaints";
    desk.run_message_loop();
    EXPECT_EQ(mismatches(desk.screen(), {0, 0, 10, 20}, blue), 0);
    EXPECT_EQ(mismatches(desk.screen(), {10, 0, 30, 20}, red), 0)
        << "the window above is untouched";
    EXPECT_EQ(desk.screen().at(40, 40), blue);
}

TEST_F(desktop_test, one_round_runs_only_what_was_waiting) {
    int second_round = 0;
    desk.post([&] { desk.post([&] { ++second_round; }); });
    desk.process_pending_events();
    EXPECT_EQ(second_round, 0);
    desk.process_pending_events();
    EXPECT_EQ(second_round, 1);
}

// As Wine stacks them: a window shown or activated after a topmost one lies
// above it, a raise of a topmost window that no other topmost one covers
// changes nothing, and only a restack brings it back on top. A raised
// ordinary window stays below the topmost ones.
TEST_F(desktop_test, windows_shown_or_activated_later_lie_above_a_topmost_one) {
    const window_handle topmost = desk.add_window({{0, 0, 20, 20}, "", 0, solid(red), true, true});
    const window_handle ordinary = desk.add_window({{0, 0, 20, 20}, "o", 0, solid(green)});
    desk.run_message_loop();
    EXPECT_EQ(desk.screen().at(5, 5), green) << "shown later";
    desk.raise(topmost);
    desk.run_message_loop();
    EXPECT_EQ(desk.screen().at(5, 5), green);
    desk.restack_on_top(topmost);
    desk.run_message_loop();
    EXPECT_EQ(desk.screen().at(5, 5), red);
    desk.raise(ordinary);
    desk.run_message_loop();
    EXPECT_EQ(desk.screen().at(5, 5), red);
    desk.activate(ordinary);
    desk.run_message_loop();
    EXPECT_EQ(desk.foreground_window(), ordinary);
    EXPECT_EQ(desk.screen().at(5, 5), green);
    desk.add_window({{0, 0, 20, 20}, "", 0, solid(blue), true, true});
    desk.run_message_loop();
    desk.raise(topmost); // below another topmost window: to the top
    desk.run_message_loop();
    EXPECT_EQ(desk.screen().at(5, 5), red);
}

// A window raised or activated repaints only what it did not show before,
// in its owner's time: what was drawn over the part of it that showed
// already stays, as on Windows and under Wine's raise (measured: Wine 8
// repaints both windows whole on a change of activation, Windows only their
// frames). The same for the program's own window, restacked.
TEST_F(desktop_test, a_window_brought_up_repaints_only_what_it_did_not_show) {
    const std::function<void(sim_desktop&, window_handle)> ways[] = {
        [](sim_desktop& d, window_handle w) { d.raise(w); },
        [](sim_desktop& d, window_handle w) { d.activate(w); },
        [](sim_desktop& d, window_handle w) { d.restack_on_top(w); },
    };
    for (const auto& bring_up : ways) {
        sim_desktop d{64, 48};
        const window_handle lower = d.add_window({{0, 0, 40, 30}, "lower", 0, solid(red)});
        d.add_window({{20, 10, 60, 40}, "upper", 0, solid(green)});
        d.run_message_loop();
        d.screen().at(5, 5) = white;   // over the part of it that shows
        d.screen().at(30, 20) = white; // over the upper window, where it now comes

        bring_up(d, lower);
        EXPECT_EQ(d.screen().at(30, 20), white) << "nothing before its owner repaints";
        d.run_message_loop();
        EXPECT_EQ(d.screen().at(5, 5), white) << "what it showed is not painted afresh";
        EXPECT_EQ(mismatches(d.screen(), {20, 10, 40, 30}, red), 0) << "what it now shows";
        EXPECT_EQ(mismatches(d.screen(), {40, 10, 60, 40}, green), 0);
    }
}

TEST_F(desktop_test, the_taskbar_query_reports_the_taskbar_or_leaves_the_record) {
    appbar_data data;
    data.rc = {1, 2, 3, 4};
    desk.taskbar_pos(data);
    EXPECT_EQ(data.rc, (rect{1, 2, 3, 4})) << "no taskbar: the query fails";

    desk.set_taskbar({-2, 40, 66, 50});
    desk.taskbar_pos(data);
    EXPECT_EQ(data.rc, (rect{-2, 40, 66, 50}));
    ASSERT_TRUE(desk.taskbar());
    EXPECT_EQ(desk.window_text_length(*desk.taskbar()), 0);

    desk.remove_taskbar();
    data.rc = {9, 9, 9, 9};
    desk.taskbar_pos(data);
    EXPECT_EQ(data.rc, (rect{9, 9, 9, 9}));
}

// Wine's stub answers a one-pixel strip at the bottom of the screen; the
// taskbar window itself stays as large as it is drawn.
TEST_F(desktop_test, the_taskbar_query_answers_what_it_is_told_and_the_window_stays_itself) {
    rect window{};
    EXPECT_FALSE(desk.taskbar_window_rect(window)) << "no taskbar";
    desk.set_taskbar({0, 40, 64, 48});
    desk.set_taskbar_answer(rect{0, 47, 64, 48});
    appbar_data data;
    desk.taskbar_pos(data);
    EXPECT_EQ(data.rc, (rect{0, 47, 64, 48}));
    ASSERT_TRUE(desk.taskbar_window_rect(window));
    EXPECT_EQ(window, (rect{0, 40, 64, 48}));
    desk.remove_taskbar();
    data.rc = {9, 9, 9, 9};
    desk.taskbar_pos(data);
    EXPECT_EQ(data.rc, (rect{9, 9, 9, 9})) << "no taskbar: the query fails, answer or not";
}

struct layout_case {
    const char* name;
    std::vector<rect> monitors; // the primary's first
    rect virtual_screen;
};

void PrintTo(const layout_case& c, std::ostream* os) { *os << c.name; }

class monitor_layouts : public testing::TestWithParam<layout_case> {};

// Any layout: the virtual screen spans every monitor, screen points left of
// and above the primary are negative, the background and the screen's grid
// cover it all, and the metrics stay the primary's.
TEST_P(monitor_layouts, span_the_virtual_screen_with_the_primary_at_the_origin) {
    const layout_case& c = GetParam();
    sim_desktop desk{64, 48};
    desk.set_monitors(c.monitors);
    EXPECT_EQ(desk.monitors(), c.monitors);
    EXPECT_EQ(desk.virtual_screen(), c.virtual_screen);
    EXPECT_EQ(desk.screen_width(), c.monitors.front().right);
    EXPECT_EQ(desk.screen_height(), c.monitors.front().bottom);
    rect background{};
    ASSERT_TRUE(desk.window_rect(desk.background(), background));
    EXPECT_EQ(background, c.virtual_screen);
    const framebuffer& fb = desk.screen();
    EXPECT_EQ((rect{fb.left, fb.top, static_cast<std::int32_t>(fb.right()),
                    static_cast<std::int32_t>(fb.bottom())}),
              c.virtual_screen);
    // A window on each monitor shows there once the program is idle.
    for (const rect& m : c.monitors)
        desk.add_window({{m.left, m.top, m.left + 4, m.top + 4}, "W", 0, solid(green)});
    desk.run_message_loop();
    for (const rect& m : c.monitors)
        EXPECT_EQ(mismatches(desk.screen(), {m.left, m.top, m.left + 4, m.top + 4}, green), 0)
            << "at " << m.left << ", " << m.top;
    EXPECT_EQ(desk.screen(), desk.render_windows());
}

INSTANTIATE_TEST_SUITE_P(
    layouts, monitor_layouts,
    testing::Values(
        layout_case{"one", {{0, 0, 32, 24}}, {0, 0, 32, 24}},
        layout_case{"right", {{0, 0, 64, 48}, {64, 0, 104, 30}}, {0, 0, 104, 48}},
        layout_case{"left_and_higher", {{0, 0, 64, 48}, {-80, -16, 0, 48}}, {-80, -16, 64, 48}},
        layout_case{"above", {{0, 0, 64, 48}, {0, -30, 40, 0}}, {0, -30, 64, 48}},
        layout_case{"below_and_wider", {{0, 0, 64, 48}, {-10, 48, 90, 108}}, {-10, 0, 90, 108}},
        layout_case{"three_around",
                    {{0, 0, 64, 48}, {64, 0, 128, 48}, {-64, 0, 0, 48}},
                    {-64, 0, 128, 48}}),
    [](const testing::TestParamInfo<layout_case>& info) { return info.param.name; });

// WM_DISPLAYCHANGE after a new layout or screen size, WM_SETTINGCHANGE with
// SPI_SETWORKAREA after a change of the taskbar: each top-level window made
// by then gets it when the program processes its events.
TEST_F(desktop_test, display_and_work_area_changes_reach_the_programs_windows_with_its_events) {
    desk.set_taskbar({0, 40, 64, 48}); // before any window of the program
    int heard = 0;
    desk.add_display_listener([&heard] { ++heard; });
    desk.process_pending_events();
    EXPECT_EQ(heard, 0) << "sent before the window was made";

    const std::function<void()> changes[] = {
        [this] { desk.set_screen_size(80, 60); },
        [this] { desk.add_monitor_right(40); },
        [this] {
            desk.set_monitors({{0, 0, 80, 60}});
        },
        [this] {
            desk.set_taskbar({0, 50, 80, 60});
        },
        [this] { desk.remove_taskbar(); },
    };
    for (const auto& change : changes) {
        const int before = heard;
        change();
        EXPECT_EQ(heard, before) << "not before the program looks at its queue";
        desk.process_pending_events();
        EXPECT_EQ(heard, before + 1);
    }
    desk.set_taskbar({0, 50, 80, 60});
    desk.process_pending_events();
    const int settled = heard;
    desk.set_taskbar({0, 50, 80, 60}); // where it is already: no change of the work area
    desk.process_pending_events();
    EXPECT_EQ(heard, settled);
}

TEST_F(desktop_test, absurd_and_inverted_rectangles_cover_nothing_and_do_not_overflow) {
    desk.add_window({{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}, "huge", 0, noise(1)});
    desk.add_window({{40, 40, 10, 10}, "inverted", 0, solid(red)});
    desk.add_window({{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN}, "backwards", 0, solid(red)});
    desk.run_message_loop();
    // The huge window covers the screen: its noise, taken at window-local
    // coordinates far from zero.
    EXPECT_EQ(desk.screen().at(12, 7),
              noise(1)(12 - std::int64_t{INT32_MIN}, 7 - std::int64_t{INT32_MIN}));
    EXPECT_EQ(mismatches(desk.screen(), {0, 0, 64, 48}, red), 64 * 48);
    desk.invalidate({INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX});
    desk.run_message_loop();
    EXPECT_EQ(desk.screen(), desk.render_windows());
}

TEST(window_painters, give_the_colours_they_promise) {
    const window_painter c = checker(red, green, 4);
    EXPECT_EQ(c(0, 0), red);
    EXPECT_EQ(c(3, 3), red);
    EXPECT_EQ(c(4, 0), green);
    EXPECT_EQ(c(4, 4), red);
    EXPECT_EQ(c(-1, 0), green);
    EXPECT_EQ(noise(7)(3, 4), noise(7)(3, 4));
    EXPECT_NE(noise(7)(3, 4), noise(8)(3, 4));
    EXPECT_EQ(noise(7)(3, 4) & 0xFF000000u, 0u);
}

} // namespace
} // namespace nuppel::sim
