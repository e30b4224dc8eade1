// Which pose the tick picks for a target, one pixel either side of every
// threshold, and that the perch position is saved before the edge poses only.
#include <ostream>

#include "engine/settings.h"
#include "tests/engine/engine_fixture.h"

namespace nuppel::test {
namespace {

struct pose_case {
    const char* name;
    rect target; // on the 1024-pixel-wide screen
    int pose;
};

void PrintTo(const pose_case& c, std::ostream* os) { *os << c.name; }

class pose_rules : public engine_fixture, public testing::WithParamInterface<pose_case> {};

TEST_P(pose_rules, pick_the_first_pose_that_fits_and_save_the_perch_only_before_edge_poses) {
    const pose_case& c = GetParam();
    // The perch window where the user left it, so that save5setting has a
    // position to store.
    perch.move(10, 10);
    add_front(c.target);
    tick();

    EXPECT_EQ(m->state.pose, c.pose);
    using entry = sim::sim_settings::entry;
    const std::vector<entry> saved = {{"nuppel", "setting", "mleft5", "10"},
                                      {"nuppel", "setting", "mtop5", "10"}};
    if (c.pose >= 1 && c.pose <= 4) {
        EXPECT_EQ(store.writes(), saved);
        EXPECT_FALSE(perch.visible());
        EXPECT_EQ(perch.left(), screen_w) << "parked";
        EXPECT_EQ(perch.top(), screen_h);
    } else {
        EXPECT_TRUE(store.writes().empty());
        EXPECT_TRUE(perch.visible());
    }
}

// S = 1024. Poses 1 and 2 need room above the window, pose 3 left of it and
// pose 4 right of it; the rules are tried in that order.
INSTANTIATE_TEST_SUITE_P(
    thresholds, pose_rules,
    testing::Values(pose_case{"top74_width62_seated", {100, 74, 162, 400}, 1},
                    pose_case{"top73_width62_not_seated", {100, 73, 162, 400}, 3},
                    pose_case{"top74_width61_not_seated", {100, 74, 161, 400}, 3},
                    pose_case{"top73_width129_lying", {100, 73, 229, 400}, 2},
                    pose_case{"top73_width128_not_lying", {100, 73, 228, 400}, 3},
                    pose_case{"top51_width129_lying", {100, 51, 229, 400}, 2},
                    pose_case{"top50_width129_not_lying", {100, 50, 229, 400}, 3},
                    pose_case{"left39_height91_left_edge", {39, 20, 500, 111}, 3},
                    pose_case{"left38_height91_right_edge", {38, 20, 500, 111}, 4},
                    pose_case{"left39_height90_no_edge", {39, 20, 500, 110}, 5},
                    pose_case{"room39_right_height91_right_edge", {20, 20, 985, 111}, 4},
                    pose_case{"room38_right_height91_no_edge", {20, 20, 986, 111}, 5},
                    pose_case{"room39_right_height90_no_edge", {20, 20, 985, 110}, 5},
                    pose_case{"maximized", {-8, -8, 1032, 736}, 5},
                    pose_case{"full_screen", {0, 0, 1024, 768}, 5},
                    pose_case{"seated_fits_before_left_edge", {100, 300, 400, 700}, 1}),
    [](const testing::TestParamInfo<pose_case>& info) { return info.param.name; });

// When the user pressed the mouse on the perch window, it is the foreground
// window; no edge rule takes it, though its rectangle would fit pose 4 or 1.
TEST_F(engine_fixture, the_perch_window_in_front_keeps_the_character_perched) {
    // The first tick draws at once; the second place is a change, whose own
    // tick draws nothing.
    struct {
        std::int32_t left, top;
        int ticks;
    } places[] = {{10, 10, 1} /* would fit pose 4 */, {300, 300, 2} /* would fit pose 1 */};
    for (auto place : places) {
        perch.move(place.left, place.top);
        front(perch.handle());
        tick(place.ticks);
        EXPECT_EQ(m->state.pose, 5) << place.left << ", " << place.top;
        EXPECT_EQ(m->state.target_wnd, perch.handle());
    }
    EXPECT_TRUE(store.writes().empty());
}

} // namespace
} // namespace nuppel::test
