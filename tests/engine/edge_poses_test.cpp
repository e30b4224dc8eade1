// The four window-edge poses: frame sequences as the screen shows them, the
// background they are drawn over, placements at the ends of their range, one random number per
// placement, and counters that live across targets.
#include <ostream>
#include <vector>

#include "tests/engine/engine_fixture.h"

namespace nuppel::test {
namespace {

struct edge_case {
    const char* name;
    rect target;
    int pose;
    const sheet_art* art;
    std::int32_t mleft, mtop; // with r = 0.5, worked out by hand
    std::vector<int> frames;  // sheet frames of the first six calls
};

void PrintTo(const edge_case& c, std::ostream* os) { *os << c.name; }

const edge_case edge_cases[] = {
    // 200 + floor(0.5 * (400 - 62)) = 369, 300 - 74 = 226
    {"seated", {200, 300, 600, 700}, 1, &art1, 369, 226, {0, 1, 2, 3, 0, 1}},
    // 200 + floor(0.5 * (400 - 129)) = 335, 60 - 51 = 9
    {"lying", {200, 60, 600, 700}, 2, &art2, 335, 9, {0, 1, 2, 3, 0, 1}},
    // 300 - 39 = 261, 20 + floor(0.5 * (380 - 91)) = 164
    {"left_edge", {300, 20, 700, 400}, 3, &art3, 261, 164, {0, 0, 1, 1, 0, 0}},
    // 500 - 8 = 492; the left 10 leaves no room for pose 3
    {"right_edge", {10, 20, 500, 400}, 4, &art3, 492, 164, {2, 2, 3, 3, 2, 2}},
};

class edge_pose : public engine_fixture, public testing::WithParamInterface<edge_case> {
protected:
    rect sprite() const {
        const edge_case& c = GetParam();
        return {c.mleft, c.mtop, c.mleft + c.art->w, c.mtop + c.art->h};
    }
};

TEST_P(edge_pose, shows_its_frames_in_turn_at_one_place) {
    const edge_case& c = GetParam();
    add_window({0, 0, 1024, 728}, "Backdrop", sim::noise(21));
    add_front(c.target, "Editor", sim::checker(0x00203040, 0x00F0E0D0, 5));
    for (std::size_t call = 0; call < c.frames.size(); ++call) {
        SCOPED_TRACE("call " + std::to_string(call + 1));
        tick();
        ASSERT_EQ(m->state.pose, c.pose);
        EXPECT_EQ(m->state.mleft, c.mleft);
        EXPECT_EQ(m->state.mtop, c.mtop);
        EXPECT_TRUE(sprite_on_screen(c.mleft, c.mtop, *c.art, c.frames[call]));
        EXPECT_TRUE(screen_clean_except(sprite()));
    }
}

// The windows under the sprite repaint with new content between two calls,
// over the sprite too. The next frames show over what they painted, never
// over the pixels saved at the placement, on the calls that change the
// picture and on those that draw the same one again.
TEST_P(edge_pose, shows_what_the_windows_painted_since_the_last_frame) {
    const edge_case& c = GetParam();
    const window_handle backdrop = add_window({0, 0, 1024, 728}, "Backdrop", sim::noise(21));
    const window_handle target = add_front(c.target, "Editor", sim::noise(22));
    tick();
    desk.set_painter(backdrop, sim::noise(31));
    desk.set_painter(target, sim::noise(32));
    for (std::size_t call = 1; call < 4; ++call) {
        SCOPED_TRACE("call " + std::to_string(call + 1));
        tick();
        EXPECT_TRUE(sprite_on_screen(c.mleft, c.mtop, *c.art, c.frames[call]));
        EXPECT_TRUE(screen_clean_except(sprite()));
    }
}

INSTANTIATE_TEST_SUITE_P(poses, edge_pose, testing::ValuesIn(edge_cases),
                         [](const testing::TestParamInfo<edge_case>& info) {
                             return info.param.name;
                         });

struct range_case {
    const char* name;
    rect target;
    double r;
    int pose;
    std::int32_t mleft, mtop;
};

void PrintTo(const range_case& c, std::ostream* os) { *os << c.name; }

class placement_range : public engine_fixture, public testing::WithParamInterface<range_case> {};

TEST_P(placement_range, stays_within_the_window_whatever_r) {
    const range_case& c = GetParam();
    add_front(c.target);
    random.queue({c.r});
    tick();
    ASSERT_EQ(m->state.pose, c.pose);
    EXPECT_EQ(m->state.mleft, c.mleft);
    EXPECT_EQ(m->state.mtop, c.mtop);
}

constexpr double almost_1 = 0.99999999;

INSTANTIATE_TEST_SUITE_P(
    ends, placement_range,
    testing::Values(range_case{"seated_exact_width", {200, 300, 262, 700}, almost_1, 1, 200, 226},
                    range_case{"lying_exact_width", {200, 60, 329, 700}, almost_1, 2, 200, 9},
                    range_case{"left_edge_exact_height", {300, 20, 700, 111}, almost_1, 3, 261, 20},
                    range_case{"right_edge_exact_height", {10, 20, 500, 111}, almost_1, 4, 492, 20},
                    // The far end: right - 63 and bottom - 92.
                    range_case{"seated_far_end", {200, 300, 300, 700}, almost_1, 1, 237, 226},
                    range_case{"lying_far_end", {200, 60, 400, 700}, almost_1, 2, 270, 9},
                    range_case{"left_edge_far_end", {300, 20, 700, 220}, almost_1, 3, 261, 128},
                    range_case{"seated_near_end", {200, 300, 300, 700}, 0.0, 1, 200, 226}),
    [](const testing::TestParamInfo<range_case>& info) { return info.param.name; });

TEST_F(engine_fixture, each_placement_draws_one_random_number_and_later_calls_none) {
    const window_handle a = add_front({200, 300, 600, 700});
    tick();
    EXPECT_EQ(random.draws(), 1);
    tick(3);
    EXPECT_EQ(random.draws(), 1);
    desk.set_bounds(a, {300, 20, 700, 400}); // now the left-edge pose
    tick(4);
    EXPECT_EQ(random.draws(), 2);
    desk.set_bounds(a, {-8, -8, 1032, 736}); // maximized: perched, no draw
    tick(2);
    EXPECT_EQ(random.draws(), 2);
}

// A placement while the step counter is at 1 or 3, in the middle of a
// picture's two calls: the frame goes over the background just saved.
TEST_F(engine_fixture, a_placement_in_the_middle_of_a_two_call_frame_draws_right) {
    add_window({0, 0, 1024, 728}, "Backdrop", sim::noise(41));
    const window_handle a = add_front({300, 20, 700, 400}, "Editor", sim::noise(42));
    tick();
    ASSERT_EQ(m->fields.step3, 1);
    desk.set_bounds(a, {400, 30, 800, 400}); // 361, 30 + floor(0.5 * 279) = 169
    tick(2);                                 // the change's tick draws nothing, the next one places
    EXPECT_TRUE(sprite_on_screen(361, 169, art3, 0));
    EXPECT_TRUE(screen_clean_except(rect{361, 169, 407, 260}));

    tick();
    ASSERT_EQ(m->fields.step3, 3);
    desk.set_bounds(a, {300, 20, 700, 400});
    tick(2);
    EXPECT_TRUE(sprite_on_screen(261, 164, art3, 1));
    EXPECT_TRUE(screen_clean_except(rect{261, 164, 307, 255}));
}

// A new placement that lands where the sprite was saves what the screen shows
// there now; the frames after it do not bring back what lay there before.
TEST_F(engine_fixture, a_new_placement_at_the_old_place_saves_the_background_afresh) {
    add_window({0, 0, 1024, 728}, "Backdrop", sim::noise(61));
    const window_handle w = add_front({200, 300, 600, 700}, "Editor", sim::noise(62));
    random.queue({0.0, 0.0});
    tick(2);
    ASSERT_EQ(m->state.mleft, 200);
    desk.set_painter(w, sim::noise(63));
    desk.set_bounds(w, {200, 300, 650, 700}); // a change; r = 0 puts the sprite at 200 again
    tick(3);                                  // the change's tick, the placement (frame 2), frame 3
    EXPECT_EQ(m->state.mleft, 200);
    EXPECT_EQ(m->state.mtop, 226);
    EXPECT_TRUE(sprite_on_screen(200, 226, art1, 3));
    EXPECT_EQ(random.draws(), 2);
}

// The counters belong to the poses, not to the targets.
TEST_F(engine_fixture, each_pose_goes_on_with_its_own_frames_on_the_next_target) {
    const window_handle w = add_front({200, 300, 600, 700});
    struct step {
        rect target;
        int pose;
        const sheet_art* art;
        std::int32_t mleft, mtop;
        int frame;
    } steps[] = {
        {{200, 300, 600, 700}, 1, &art1, 369, 226, 0},
        {{200, 300, 600, 700}, 1, &art1, 369, 226, 1},
        {{200, 60, 600, 700}, 2, &art2, 335, 9, 0},
        {{300, 20, 700, 400}, 3, &art3, 261, 164, 0},
        {{10, 20, 500, 400}, 4, &art3, 492, 164, 2},
        {{10, 20, 500, 400}, 4, &art3, 492, 164, 2},
        {{10, 20, 500, 400}, 4, &art3, 492, 164, 3},
        {{250, 300, 650, 700}, 1, &art1, 419, 226, 2},
        {{200, 60, 600, 700}, 2, &art2, 335, 9, 1},
        // Pose 3 was left after one call: its second call, still frame 0.
        {{300, 20, 700, 400}, 3, &art3, 261, 164, 0},
        {{300, 20, 700, 400}, 3, &art3, 261, 164, 1},
        {{10, 20, 500, 400}, 4, &art3, 492, 164, 3},
    };
    int n = 0;
    rect previous = steps[0].target;
    for (const step& s : steps) {
        SCOPED_TRACE("step " + std::to_string(++n));
        desk.set_bounds(w, s.target);
        // A change's own tick draws nothing.
        tick(s.target == previous ? 1 : 2);
        previous = s.target;
        ASSERT_EQ(m->state.pose, s.pose);
        EXPECT_EQ(m->state.mleft, s.mleft);
        EXPECT_TRUE(sprite_on_screen(s.mleft, s.mtop, *s.art, s.frame));
    }
}

// The target grows only at its bottom while the character is perched: no
// change is seen, so the left- or right-edge pose takes over with the
// sprite still placed, at the perch's place (916, 636). Its background there
// was never saved; the perch's picture may still be on the screen at that
// moment. The first call draws nothing; from the second on the sprite shows
// over what the windows show there, never over a fresh surface's pixels or a
// background saved elsewhere.
struct growth_case {
    const char* name;
    std::vector<rect> before; // targets in turn, two ticks each; the last one perches
    rect grown;
    const sheet_art* art;
    int frames[4]; // the sheet frames of the calls after the first
};

void PrintTo(const growth_case& c, std::ostream* os) { *os << c.name; }

class grown_at_the_bottom : public engine_fixture,
                            public testing::WithParamInterface<growth_case> {};

TEST_P(grown_at_the_bottom, the_edge_pose_at_the_perchs_place_draws_over_the_screen_there) {
    const growth_case& c = GetParam();
    add_window({0, 0, 1024, 728}, "Backdrop", sim::noise(51));
    const window_handle target = add_front(c.before.front(), "Editor", sim::noise(52));
    for (const rect& r : c.before) {
        desk.set_bounds(target, r);
        tick(2);
    }
    ASSERT_EQ(m->state.pose, 5);
    ASSERT_EQ(perch.bounds(), (rect{916, 636, 1024, 728}));

    desk.set_bounds(target, c.grown);
    tick();
    EXPECT_EQ(m->state.placed, 1);
    EXPECT_FALSE(perch.visible());
    EXPECT_TRUE(screen_clean_except()) << "nothing is drawn on the first call";
    for (int call = 0; call < 4; ++call) {
        SCOPED_TRACE("call " + std::to_string(call + 2));
        tick();
        EXPECT_EQ(m->state.mleft, 916);
        EXPECT_EQ(m->state.mtop, 636);
        EXPECT_TRUE(sprite_on_screen(916, 636, *c.art, c.frames[call]));
        EXPECT_TRUE(screen_clean_except(rect{916, 636, 962, 727}));
    }
}

INSTANTIATE_TEST_SUITE_P(
    perched, grown_at_the_bottom,
    testing::Values(
        // 80 pixels high: no side edge fits, and the top is too near the
        // top of the screen for poses 1 and 2.
        growth_case{"left_edge", {{300, 20, 700, 100}}, {300, 20, 700, 400}, &art3, {0, 0, 1, 1}},
        growth_case{"right_edge", {{10, 20, 500, 100}}, {10, 20, 500, 400}, &art3, {2, 2, 3, 3}},
        // The left-edge pose held a background of its own size, saved at
        // its earlier place (261, 164).
        growth_case{"left_edge_drawn_elsewhere_before",
                    {{300, 20, 700, 400}, {320, 20, 700, 100}},
                    {320, 20, 700, 400},
                    &art3,
                    {1, 1, 0, 0}}),
    [](const testing::TestParamInfo<growth_case>& info) { return info.param.name; });

} // namespace
} // namespace nuppel::test
