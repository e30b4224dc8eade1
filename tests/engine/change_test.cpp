// The change test of the tick: only the target's left, top and right count,
// and a change wipes the sprite, its saved background back in its place, and
// places it afresh on the next tick.
#include <ostream>
#include <vector>

#include "tests/engine/engine_fixture.h"

namespace nuppel::test {
namespace {

using change_test = seated_on_window;

TEST_F(change_test, a_target_resized_only_at_its_bottom_is_unchanged) {
    desk.set_bounds(a, {200, 300, 600, 650});
    tick();
    EXPECT_EQ(desk.invalidate_calls(), repaints);
    EXPECT_EQ(desk.pending_rounds(), rounds);
    EXPECT_EQ(random.draws(), draws);
    EXPECT_EQ(m->state.mleft, 369);
    EXPECT_EQ(m->state.mtop, 226);
    EXPECT_EQ(m->state.last_rect, (rect{200, 300, 600, 650})) << "the bottom is still taken over";
    EXPECT_TRUE(sprite_on_screen(369, 226, art1, 1));
}

TEST_F(change_test, a_new_window_with_the_same_left_top_and_right_counts_as_unchanged) {
    const window_handle b = add_front({200, 300, 600, 900}, "Other", sim::solid(0x00102030));
    tick();
    EXPECT_EQ(m->state.target_wnd, b);
    EXPECT_EQ(desk.invalidate_calls(), repaints);
    EXPECT_EQ(random.draws(), draws);
    EXPECT_EQ(m->state.mleft, 369);
    // B painted over the lower part of the sprite's place: the next frame
    // shows over B there, not over what was saved on A.
    EXPECT_TRUE(sprite_on_screen(369, 226, art1, 1));
    EXPECT_TRUE(screen_clean_except(rect{369, 226, 431, 350}));
}

struct change_case {
    const char* name;
    rect moved;
    std::int32_t mleft, mtop; // of the new placement, r = 0.5
};

void PrintTo(const change_case& c, std::ostream* os) { *os << c.name; }

class changed_edge : public change_test, public testing::WithParamInterface<change_case> {};

TEST_P(changed_edge, wipes_where_the_sprite_was_and_places_it_afresh_on_the_next_tick) {
    const change_case& c = GetParam();
    const rect old_place{369, 226, 431, 350};
    desk.set_bounds(a, c.moved);
    desk.run_message_loop(); // the windows repaint where A was and is
    const screen_painter windows = windows_now();
    fire_tick();

    EXPECT_EQ(invalidated_since(repaints), std::vector<rect>{}) << "no window is asked to repaint";
    EXPECT_EQ(desk.pending_rounds(), rounds + 11);
    EXPECT_EQ(random.draws(), draws) << "nothing is placed on the tick of the change";
    EXPECT_EQ(m->state.pose, 0);
    EXPECT_EQ(m->state.placed, 0);
    EXPECT_TRUE(area_shows(old_place, windows))
        << "the background is back before the windows there repaint, with what they painted";
    desk.run_message_loop();
    EXPECT_TRUE(screen_clean_except()) << "no trace at the old place";

    tick();
    EXPECT_EQ(random.draws(), draws + 1);
    EXPECT_EQ(m->state.pose, 1);
    EXPECT_EQ(m->state.placed, 1);
    EXPECT_EQ(m->state.mleft, c.mleft);
    EXPECT_EQ(m->state.mtop, c.mtop);
    EXPECT_TRUE(sprite_on_screen(c.mleft, c.mtop, art1, 1));
    EXPECT_TRUE(screen_clean_except(rect{c.mleft, c.mtop, c.mleft + 62, c.mtop + 124}));
}

INSTANTIATE_TEST_SUITE_P(edges, changed_edge,
                         testing::Values(
                             // 150 + floor(0.5 * (450 - 62)) = 344
                             change_case{"left", {150, 300, 600, 700}, 344, 226},
                             change_case{"top", {200, 320, 600, 700}, 369, 246},
                             // 200 + floor(0.5 * (440 - 62)) = 389
                             change_case{"right", {200, 300, 640, 700}, 389, 226},
                             change_case{"all_four", {210, 310, 610, 710}, 379, 236}),
                         [](const testing::TestParamInfo<change_case>& info) {
                             return info.param.name;
                         });

TEST_F(change_test, a_change_resets_the_perch_count) {
    // Maximized: the change's tick, then 12 perch draws; then it is restored.
    desk.set_bounds(a, {-8, -8, 1032, 736});
    tick(13);
    ASSERT_EQ(m->state.perch_tick, 12);
    desk.set_bounds(a, {-4, -4, 1028, 732});
    tick();
    EXPECT_EQ(m->state.perch_tick, 0) << "reset by the change, which draws nothing";
    tick();
    EXPECT_EQ(m->state.perch_tick, 1);
}

struct first_tick_case {
    const char* name;
    std::optional<rect> target; // none: no foreground window at all
    int rounds;
};

void PrintTo(const first_tick_case& c, std::ostream* os) { *os << c.name; }

class first_tick : public engine_fixture, public testing::WithParamInterface<first_tick_case> {};

// The previous rectangle starts all zero. Nothing is drawn yet, so there is
// nothing to wipe, and no window moved from a place we knew: the first tick
// draws.
TEST_P(first_tick, counts_as_a_change_unless_left_top_and_right_are_zero) {
    const first_tick_case& c = GetParam();
    if (c.target)
        add_front(*c.target);
    else
        desk.set_foreground(0);
    desk.run_message_loop();
    const int before = desk.pending_rounds();
    tick();
    EXPECT_EQ(desk.invalidate_calls(), 0);
    EXPECT_EQ(desk.pending_rounds() - before, c.rounds);
    EXPECT_NE(m->state.pose, 0);
}

INSTANTIATE_TEST_SUITE_P(targets, first_tick,
                         testing::Values(
                             // Pose 1, eleven rounds after the wipe.
                             first_tick_case{"a_window", rect{200, 300, 600, 700}, 11},
                             // Too low for any edge: pose 5, whose draw pumps once more.
                             first_tick_case{"only_the_left_not_zero", rect{1, 0, 0, 50}, 12},
                             // Unchanged, and pose 5 again.
                             first_tick_case{"zero_left_top_right", rect{0, 0, 0, 50}, 1},
                             first_tick_case{"no_foreground_window", std::nullopt, 1}),
                         [](const testing::TestParamInfo<first_tick_case>& info) {
                             return info.param.name;
                         });

} // namespace
} // namespace nuppel::test
