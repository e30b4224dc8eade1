// Which pose the tick picks for a target, one pixel either side of every
// threshold, and that the perch position is saved before the edge poses only.
#include <ostream>
#include <vector>

#include "engine/settings.h"
#include "tests/engine/engine_fixture.h"

namespace nuppel::test {
namespace {

struct pose_case {
    const char* name;
    std::vector<rect> others; // monitors beside the 1024 x 768 primary
    rect target;
    int pose;
};

void PrintTo(const pose_case& c, std::ostream* os) { *os << c.name; }

class pose_rules : public engine_fixture, public testing::WithParamInterface<pose_case> {};

TEST_P(pose_rules, pick_the_first_pose_that_fits_and_save_the_perch_only_before_edge_poses) {
    const pose_case& c = GetParam();
    if (!c.others.empty()) {
        std::vector<rect> layout{{0, 0, screen_w, screen_h}};
        layout.insert(layout.end(), c.others.begin(), c.others.end());
        desk.set_monitors(layout);
    }
    // The perch window where the user left it, so that save5setting has a
    // position to store.
    store.put("nuppel", "setting", "mleft5", "10");
    store.put("nuppel", "setting", "mtop5", "10");
    desk.set_foreground(0);
    tick();
    ASSERT_EQ(perch.bounds(), (rect{10, 10, 118, 102}));
    store.clear_log();
    add_front(c.target);
    tick();

    EXPECT_EQ(m->state.pose, c.pose);
    using entry = sim::sim_settings::entry;
    const std::vector<entry> saved = {{"nuppel", "setting", "mleft5", "10"},
                                      {"nuppel", "setting", "mtop5", "10"}};
    if (c.pose >= 1 && c.pose <= 4) {
        EXPECT_EQ(store.writes(), saved);
        EXPECT_FALSE(perch.visible());
        const rect all = desk.virtual_screen();
        EXPECT_EQ(perch.left(), all.right) << "parked";
        EXPECT_EQ(perch.top(), all.bottom);
    } else {
        EXPECT_TRUE(store.writes().empty());
        EXPECT_TRUE(perch.visible());
    }
}

// On the primary monitor alone, S = 1024. Poses 1 and 2 need room above the
// window, pose 3 left of it and pose 4 right of it; the rules are tried in
// that order.
INSTANTIATE_TEST_SUITE_P(
    thresholds, pose_rules,
    testing::Values(pose_case{"top74_width62_seated", {}, {100, 74, 162, 400}, 1},
                    pose_case{"top73_width62_not_seated", {}, {100, 73, 162, 400}, 3},
                    pose_case{"top74_width61_not_seated", {}, {100, 74, 161, 400}, 3},
                    pose_case{"top73_width129_lying", {}, {100, 73, 229, 400}, 2},
                    pose_case{"top73_width128_not_lying", {}, {100, 73, 228, 400}, 3},
                    pose_case{"top51_width129_lying", {}, {100, 51, 229, 400}, 2},
                    pose_case{"top50_width129_not_lying", {}, {100, 50, 229, 400}, 3},
                    pose_case{"left39_height91_left_edge", {}, {39, 20, 500, 111}, 3},
                    pose_case{"left38_height91_right_edge", {}, {38, 20, 500, 111}, 4},
                    pose_case{"left39_height90_no_edge", {}, {39, 20, 500, 110}, 5},
                    pose_case{"room39_right_height91_right_edge", {}, {20, 20, 985, 111}, 4},
                    pose_case{"room38_right_height91_no_edge", {}, {20, 20, 986, 111}, 5},
                    pose_case{"room39_right_height90_no_edge", {}, {20, 20, 985, 110}, 5},
                    pose_case{"maximized", {}, {-8, -8, 1032, 736}, 5},
                    pose_case{"full_screen", {}, {0, 0, 1024, 768}, 5},
                    pose_case{"seated_fits_before_left_edge", {}, {100, 300, 400, 700}, 1}),
    [](const testing::TestParamInfo<pose_case>& info) { return info.param.name; });

// With other monitors the room is measured within the monitor the target
// shares the most with: above its top, left of its left, right of its right.
constexpr rect right_of{1024, 0, 2048, 768}; // as large as the primary
constexpr rect left_of{-1280, -256, 0, 768}; // larger, its top higher
constexpr rect above{0, -600, 800, 0};       // smaller
constexpr rect below{-200, 768, 1720, 1848}; // larger, sticking out left

INSTANTIATE_TEST_SUITE_P(
    monitors, pose_rules,
    testing::Values(
        // Right of the primary: its left is 1024, its right 2048.
        pose_case{"right_top74_seated", {right_of}, {1100, 74, 1162, 400}, 1},
        pose_case{"right_top73_lying", {right_of}, {1100, 73, 1229, 400}, 2},
        pose_case{"right_left39_left_edge", {right_of}, {1063, 20, 1500, 111}, 3},
        pose_case{"right_left38_right_edge", {right_of}, {1062, 20, 1500, 111}, 4},
        pose_case{"right_room39_right_edge", {right_of}, {1030, 20, 2009, 111}, 4},
        pose_case{"right_room38_no_edge", {right_of}, {1030, 20, 2010, 111}, 5},
        pose_case{"right_maximized", {right_of}, {1020, -4, 2052, 772}, 5},
        // On the primary beside it, the room right of the window ends at the
        // primary's edge, as with one monitor.
        pose_case{"primary_room39_right_edge", {right_of}, {20, 20, 985, 111}, 4},
        pose_case{"primary_room38_no_edge", {right_of}, {20, 20, 986, 111}, 5},
        // Across the seam, on the monitor it shares the most with.
        pose_case{"across_more_on_the_right", {right_of}, {1000, 20, 1600, 111}, 4},
        pose_case{"across_more_on_the_primary", {right_of}, {20, 20, 1040, 111}, 5},
        // Left of the primary, its top at -256.
        pose_case{"left_top_minus182_seated", {left_of}, {-1000, -182, -900, 300}, 1},
        pose_case{"left_top_minus183_lying", {left_of}, {-1000, -183, -800, 300}, 2},
        pose_case{"left_top_minus205_lying", {left_of}, {-1000, -205, -800, 300}, 2},
        pose_case{"left_top_minus206_no_top", {left_of}, {-1000, -206, -800, 300}, 3},
        pose_case{"left_left39_left_edge", {left_of}, {-1241, -256, -600, -165}, 3},
        pose_case{"left_left38_right_edge", {left_of}, {-1242, -256, -600, -165}, 4},
        pose_case{"left_room39_right_edge", {left_of}, {-1280, -256, -39, -165}, 4},
        pose_case{"left_room38_no_edge", {left_of}, {-1280, -256, -38, -165}, 5},
        pose_case{"left_maximized", {left_of}, {-1288, -264, 8, 736}, 5},
        // Above the primary, 800 wide: its top is -600, its right 800.
        pose_case{"above_top74_seated", {above}, {100, -526, 162, -300}, 1},
        pose_case{"above_top73_lying", {above}, {100, -527, 229, -300}, 2},
        pose_case{"above_room39_right_edge", {above}, {20, -590, 761, -400}, 4},
        pose_case{"above_room38_no_edge", {above}, {20, -590, 762, -400}, 5},
        // On the primary below it, the room above starts at 0, as with one
        // monitor.
        pose_case{"primary_below_the_upper_top73_lying", {above}, {100, 73, 229, 400}, 2},
        // Below the primary, from -200 to 1720, its top at 768.
        pose_case{"below_top842_seated", {below}, {100, 842, 162, 1200}, 1},
        pose_case{"below_top841_lying", {below}, {100, 841, 229, 1200}, 2},
        pose_case{"below_left_minus161_left_edge", {below}, {-161, 770, 500, 861}, 3},
        pose_case{"below_left_minus162_right_edge", {below}, {-162, 770, 500, 861}, 4},
        pose_case{"below_room39_right_edge", {below}, {-200, 770, 1681, 861}, 4},
        pose_case{"below_room38_no_edge", {below}, {-200, 770, 1682, 861}, 5},
        // On no monitor: measured on the nearest one.
        pose_case{"off_every_monitor_nearest_above", {above}, {900, -300, 1000, -209}, 1}),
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
