// A program in full screen in front (a game, a film, a slide show) is left
// alone: the sprite is wiped, the perch window hidden where it is, nothing is
// drawn or stored, and once another window is in front the tick goes on as
// after a change of target.
#include <ostream>
#include <vector>

#include "tests/engine/engine_fixture.h"

namespace nuppel::test {
namespace {

constexpr std::uint32_t film = 0x00102030u;

struct front_case {
    const char* name;
    rect front;       // the window in front, titled
    bool caption;     // it has a caption bar
    bool full_screen; // left alone
    notification_state state = notification_state::accepts_notifications;
    std::vector<rect> others = {}; // monitors beside the primary
    bool desktop_front = false;    // the desktop itself in front instead
};

void PrintTo(const front_case& c, std::ostream* os) { *os << c.name; }

class in_front : public engine_fixture, public testing::WithParamInterface<front_case> {};

TEST_P(in_front, is_left_alone_only_when_it_covers_a_monitor_or_the_shell_says_so) {
    const front_case& c = GetParam();
    if (!c.others.empty()) {
        std::vector<rect> layout{{0, 0, screen_w, screen_h}};
        layout.insert(layout.end(), c.others.begin(), c.others.end());
        desk.set_monitors(layout);
    }
    desk.set_foreground(0);
    tick();
    ASSERT_TRUE(perch.visible());

    desk.set_notification_state(c.state);
    if (c.desktop_front) {
        desk.set_foreground(desk.background());
    } else {
        sim::window_traits player{c.front, "Player", 0, sim::solid(film)};
        player.caption = c.caption;
        front(desk.add_window(player));
    }
    const int draws = gfx.screen_dc_gets();
    tick(2);
    if (c.full_screen) {
        EXPECT_FALSE(perch.visible());
        EXPECT_EQ(gfx.screen_dc_gets(), draws) << "drew over the program in full screen";
        EXPECT_TRUE(screen_clean_except());
    } else {
        // Drawn on, or (the untitled desktop, excluded) the perch left showing.
        EXPECT_TRUE(gfx.screen_dc_gets() > draws || perch.visible())
            << "yielded to an ordinary window";
    }
}

using qs = notification_state;
constexpr auto accepts = qs::accepts_notifications;
constexpr rect editor{100, 300, 600, 500};
constexpr rect second{1024, 0, 1824, 768};
constexpr rect left_of{-1280, -256, 0, 768};
constexpr rect above{0, -600, 800, 0};

// The screen is 1024 x 768, its taskbar along the bottom from row 728.
INSTANTIATE_TEST_SUITE_P(
    windows, in_front,
    testing::Values(
        front_case{"popup_on_the_monitor", {0, 0, 1024, 768}, false, true},
        front_case{"popup_beyond_the_monitor", {-10, -10, 1034, 778}, false, true},
        front_case{"popup_one_short_at_the_left", {1, 0, 1024, 768}, false, false},
        front_case{"popup_one_short_at_the_top", {0, 1, 1024, 768}, false, false},
        front_case{"popup_one_short_at_the_right", {0, 0, 1023, 768}, false, false},
        front_case{"popup_one_short_at_the_bottom", {0, 0, 1024, 767}, false, false},
        front_case{"maximized_above_the_taskbar", {-4, -4, 1028, 732}, true, false},
        front_case{"sized_to_the_work_area", {0, 0, 1024, 728}, true, false},
        // Maximized where the taskbar hides itself: over the whole monitor,
        // its caption bar showing.
        front_case{"maximized_over_the_whole_monitor", {-8, -8, 1032, 776}, true, false},
        front_case{"the_desktop", {}, false, false, accepts, {}, true},
        front_case{
            "popup_on_the_second_monitor", {1024, 0, 1824, 768}, false, true, accepts, {second}},
        front_case{"popup_across_both_monitors", {0, 0, 1824, 768}, false, true, accepts, {second}},
        front_case{
            "popup_on_half_the_second", {1024, 0, 1424, 768}, false, false, accepts, {second}},
        front_case{"popup_on_a_monitor_left", left_of, false, true, accepts, {left_of}},
        front_case{"popup_one_short_on_the_monitor_left",
                   {-1279, -256, 0, 768},
                   false,
                   false,
                   accepts,
                   {left_of}},
        front_case{"popup_on_a_monitor_above", above, false, true, accepts, {above}},
        front_case{"shell_busy", editor, true, true, qs::busy},
        front_case{"shell_d3d_full_screen", editor, true, true, qs::running_d3d_full_screen},
        front_case{"shell_presentation_mode", editor, true, true, qs::presentation_mode},
        front_case{"shell_quiet_time", editor, true, false, qs::quiet_time},
        front_case{"shell_not_present", editor, true, false, qs::not_present},
        front_case{"shell_store_app", editor, true, false, qs::app}),
    [](const testing::TestParamInfo<front_case>& info) { return std::string(info.param.name); });

struct yield_case {
    const char* name;
    bool perched;     // else seated on a window's top edge
    bool titled_film; // an untitled one is excluded by option2, and still left alone
                      // (both borderless, over the whole screen)
};

void PrintTo(const yield_case& c, std::ostream* os) { *os << c.name; }

class full_screen_comes : public engine_fixture, public testing::WithParamInterface<yield_case> {};

TEST_P(full_screen_comes, wipes_and_hides_stores_nothing_and_is_followed_by_a_fresh_placement) {
    const yield_case& c = GetParam();
    const rect work_window = c.perched ? rect{-4, -4, 1028, 732} : rect{200, 300, 600, 700};
    const window_handle work = add_front(work_window, "Editor");
    tick();
    ASSERT_EQ(m->state.pose, c.perched ? 5 : 1);
    const rect perch_before = perch.bounds();
    const std::size_t writes = store.writes().size();
    const int taskbar_queries = desk.taskbar_queries();

    sim::window_traits film_window{
        {0, 0, 1024, 768}, c.titled_film ? "Film" : "", 0, sim::solid(film)};
    film_window.caption = false;
    const window_handle player = desk.add_window(film_window);
    front(player);
    tick();
    EXPECT_FALSE(perch.visible());
    EXPECT_EQ(perch.bounds(), perch_before) << "hidden where it was, not parked";
    EXPECT_FALSE(perch.timer_enabled());
    EXPECT_TRUE(screen_clean_except());
    const int draws = gfx.screen_dc_gets();
    tick(3);
    EXPECT_EQ(gfx.screen_dc_gets(), draws);
    EXPECT_FALSE(perch.visible());
    EXPECT_EQ(store.writes().size(), writes);

    desk.close_window(player);
    front(work);
    tick(2); // counted as a change, whose own tick draws nothing
    EXPECT_EQ(m->state.placed, 1);
    if (c.perched) {
        EXPECT_EQ(desk.taskbar_queries(), taskbar_queries + 1) << "placed afresh";
        EXPECT_TRUE(perch.visible());
        EXPECT_EQ(perch.bounds(), (rect{916, 636, 1024, 728}));
        EXPECT_TRUE(perch.timer_enabled());
    } else {
        ASSERT_EQ(m->state.pose, 1);
        const rect sprite{m->state.mleft, m->state.mtop, m->state.mleft + 62, m->state.mtop + 124};
        EXPECT_FALSE(screen_clean_except()) << "no sprite back on the window";
        EXPECT_TRUE(screen_clean_except(sprite));
    }
}

INSTANTIATE_TEST_SUITE_P(films, full_screen_comes,
                         testing::Values(yield_case{"over_the_perch", true, true},
                                         yield_case{"untitled_over_the_perch", true, false},
                                         yield_case{"over_a_seated_sprite", false, true},
                                         yield_case{"untitled_over_a_seated_sprite", false, false}),
                         [](const testing::TestParamInfo<yield_case>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
} // namespace nuppel::test
