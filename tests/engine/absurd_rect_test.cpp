// Whatever a window reports, the tick goes on: rectangles at the ends of the
// int32 range, inverted and empty ones, a missing or vanished foreground
// window. The sanitizers watch for overflow.
#include <limits>
#include <ostream>

#include "tests/engine/engine_fixture.h"

namespace nuppel::test {
namespace {

constexpr std::int32_t lo = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t hi = std::numeric_limits<std::int32_t>::max();

struct absurd_case {
    const char* name;
    rect target;
    int pose;
    std::int64_t mleft, mtop; // for poses 1 to 4, r = 0.5
};

void PrintTo(const absurd_case& c, std::ostream* os) { *os << c.name; }

class absurd_target : public engine_fixture, public testing::WithParamInterface<absurd_case> {};

TEST_P(absurd_target, picks_a_pose_places_the_sprite_and_draws_what_is_on_screen) {
    const absurd_case& c = GetParam();
    add_front(c.target, "Editor", sim::noise(8));
    tick(3);
    ASSERT_EQ(m->state.pose, c.pose);
    if (c.pose == 5)
        return;
    EXPECT_EQ(m->state.mleft, c.mleft);
    EXPECT_EQ(m->state.mtop, c.mtop);
    const sheet_art& art = c.pose == 1 ? art1 : c.pose == 2 ? art2 : art3;
    const int frame = c.pose <= 2 ? 2 : c.pose == 3 ? 1 : 3;
    const bool on_screen =
        c.mleft + art.w > 0 && c.mleft < screen_w && c.mtop + art.h > 0 && c.mtop < screen_h;
    if (on_screen) {
        EXPECT_TRUE(sprite_on_screen(c.mleft, c.mtop, art, frame));
        EXPECT_TRUE(screen_clean_except(rect{static_cast<std::int32_t>(c.mleft),
                                             static_cast<std::int32_t>(c.mtop),
                                             static_cast<std::int32_t>(c.mleft + art.w),
                                             static_cast<std::int32_t>(c.mtop + art.h)}));
    } else {
        EXPECT_TRUE(screen_clean_except());
    }
}

INSTANTIATE_TEST_SUITE_P(
    rectangles, absurd_target,
    testing::Values(
        absurd_case{"everything", {lo, lo, hi, hi}, 5, 0, 0},
        absurd_case{"inverted_everything", {hi, hi, lo, lo}, 5, 0, 0},
        absurd_case{"empty", {0, 0, 0, 0}, 5, 0, 0},
        absurd_case{"inverted", {500, 500, 100, 100}, 5, 0, 0},
        // Right edge at the very left: the right-edge pose, its sprite far off
        // screen; mtop = 100 + floor(0.5 * (200 - 91)) = 154.
        absurd_case{"right_at_int_min", {lo, 100, lo, 300}, 4, lo, 154},
        absurd_case{
            "left_near_int_max", {hi - 10, 100, hi, 300}, 3, std::int64_t{hi} - 10 - 39, 154},
        // Height 2^32 - 1, drawn over its rows on the screen:
        // mtop = floor(0.5 * (768 - 91)) = 338.
        absurd_case{"full_height_range", {100, lo, 300, hi}, 3, 61, 338},
        absurd_case{"top_near_int_max", {100, hi - 100, 300, hi}, 1, 169, std::int64_t{hi} - 174},
        // Width 2^32 - 1, over its columns on the screen:
        // mleft = floor(0.5 * (1024 - 62)) = 481.
        absurd_case{"full_width_range", {lo, 74, hi, 500}, 1, 481, 0},
        // mleft = floor(0.5 * (1024 - 129)) = 447
        absurd_case{"nearly_full_width_lying", {-2147483600, 60, 2147483600, 400}, 2, 447, 9}),
    [](const testing::TestParamInfo<absurd_case>& info) { return info.param.name; });

using on_window = seated_on_window;

// Not excluded with both options off: the null window is the target, its
// rectangle query fails and leaves the previous one, so nothing changed.
TEST_F(on_window, a_null_foreground_window_with_the_options_off_keeps_the_sprite_in_place) {
    m->state.option2 = 0;
    m->state.option3 = 0;
    desk.set_foreground(0);
    tick();
    EXPECT_EQ(m->state.target_wnd, 0u);
    EXPECT_EQ(m->state.pose, 1);
    EXPECT_EQ(desk.invalidate_calls(), repaints);
    EXPECT_TRUE(sprite_on_screen(369, 226, art1, 1));
}

TEST_F(on_window, a_foreground_window_that_vanished_is_passed_over) {
    desk.set_foreground(0xDEAD0); // names no window any more: no title, no rectangle
    tick();
    EXPECT_EQ(m->state.target_wnd, a);
    EXPECT_EQ(m->state.covered, 0);
    EXPECT_TRUE(sprite_on_screen(369, 226, art1, 1));
}

// The target closes while an excluded window is in front: its rectangle
// query now fails, and a window that is gone is no target. The sprite is
// wiped from where the window was, and the character goes where the rules
// put it without a target: with an all-zero rectangle, to the perch.
TEST_F(on_window, a_target_closed_behind_an_excluded_window_counts_as_none) {
    add_front({700, 400, 900, 600}, "", sim::solid(0x00101010));
    tick();
    desk.close_window(a);
    tick();
    EXPECT_EQ(m->state.target_wnd, 0u);
    EXPECT_EQ(m->state.target_rect, rect{});
    EXPECT_TRUE(area_shows(sprite_rect, windows_now())) << "what the windows show, at once";
    EXPECT_EQ(invalidated_since(repaints), std::vector<rect>{});
    desk.run_message_loop();
    EXPECT_TRUE(screen_clean_except()) << "nothing drawn where the window was";
    tick(2);
    EXPECT_EQ(m->state.pose, 5);
    EXPECT_TRUE(perch.visible());
    EXPECT_EQ(perch.bounds(), (rect{916, 636, 1024, 728}));
    EXPECT_TRUE(screen_clean_except(perch.bounds()));
}

} // namespace
} // namespace nuppel::test
