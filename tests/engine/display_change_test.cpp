// A change of the display settings (the screen's size, the monitors) or of
// the work area (the taskbar) places the character afresh: the perch at the
// new default where its place lies on no monitor any more, the sprite on a
// window's edge along the part of it on the screen.
#include <functional>
#include <ostream>
#include <vector>

#include "tests/engine/engine_fixture.h"

namespace nuppel::test {
namespace {

constexpr rect maximized{-8, -8, 1032, 736};
constexpr rect primary{0, 0, 1024, 768};
constexpr rect right_of{1024, 0, 2048, 768};

struct change_case {
    const char* name;
    std::vector<rect> layout; // the monitors at the start; none: the primary alone
    std::optional<std::pair<std::int32_t, std::int32_t>> stored; // mleft5, mtop5
    rect front;                                                  // the window in front
    std::function<void(sim::sim_desktop&)> change;
    int pose;                 // after the change
    std::int32_t left, top;   // of the perch, or of the sprite on the edge
    std::int32_t before_left; // where it stood before the change
};

void PrintTo(const change_case& c, std::ostream* os) { *os << c.name; }

class after_a_change : public engine_fixture, public testing::WithParamInterface<change_case> {};

TEST_P(after_a_change, of_the_display_the_character_is_placed_afresh) {
    const change_case& c = GetParam();
    if (!c.layout.empty())
        desk.set_monitors(c.layout);
    if (c.stored) {
        store.put("nuppel", "setting", "mleft5", std::to_string(c.stored->first));
        store.put("nuppel", "setting", "mtop5", std::to_string(c.stored->second));
    }
    add_front(c.front, "Editor", sim::noise(4));
    tick();
    ASSERT_EQ(m->state.mleft, c.before_left);
    ASSERT_EQ(m->state.pose, c.pose);

    c.change(desk);
    // The message comes with the next round of events; that tick wipes and
    // the next one places afresh.
    tick(2);
    EXPECT_EQ(m->state.pose, c.pose);
    EXPECT_EQ(m->state.mleft, c.left);
    EXPECT_EQ(m->state.mtop, c.top);
    if (c.pose == 5) {
        EXPECT_EQ(perch.bounds(), (rect{c.left, c.top, c.left + 108, c.top + 92}));
        EXPECT_TRUE(perch.visible());
    } else {
        EXPECT_TRUE(sprite_on_screen(c.left, c.top, art1, 1));
    }
    EXPECT_EQ(gfx.off_screen_grabs(), 0);
}

// The taskbar runs along the bottom from row 728: the perch's default is
// (916, 636). r = 0.5 for every placement.
INSTANTIATE_TEST_SUITE_P(changes, after_a_change,
                         testing::Values(
                             // The autosave stored the default of the larger screen, which lies
                             // on no monitor now: the new default, (800 - 108, 600 - 92 - 40).
                             change_case{"screen_shrank",
                                         {},
                                         std::pair{916, 636},
                                         maximized,
                                         [](sim::sim_desktop& d) {
                                             d.set_screen_size(800, 600);
                                             d.set_taskbar({0, 560, 800, 600});
                                         },
                                         5,
                                         692,
                                         468,
                                         916},
                             // The taskbar alone moved to the right edge, 60 wide: a change of the
                             // work area, (1024 - 108 - 60, 768 - 92).
                             change_case{"taskbar_moved",
                                         {},
                                         std::nullopt,
                                         maximized,
                                         [](sim::sim_desktop& d) {
                                             d.set_taskbar({964, 0, 1024, 768});
                                         },
                                         5,
                                         856,
                                         676,
                                         916},
                             // Dragged onto the second monitor, which then goes: the default on
                             // the axis out of the primary's range, as for a place dragged off the
                             // screen, (916, 300).
                             change_case{"its_monitor_removed",
                                         {primary, right_of},
                                         std::pair{1500, 300},
                                         maximized,
                                         [](sim::sim_desktop& d) { d.set_monitors({primary}); },
                                         5,
                                         916,
                                         300,
                                         1500},
                             // Seated on a window whose right part the smaller screen cuts off:
                             // 600 + floor(0.5 * (800 - 62 - 600)) = 669, where it was
                             // 600 + floor(0.5 * (1000 - 600 - 62)) = 769.
                             change_case{"edge_cut_off_by_a_smaller_screen",
                                         {},
                                         std::nullopt,
                                         {600, 300, 1000, 500},
                                         [](sim::sim_desktop& d) {
                                             d.set_screen_size(800, 600);
                                             d.set_taskbar({0, 560, 800, 600});
                                         },
                                         1,
                                         669,
                                         226,
                                         769}),
                         [](const testing::TestParamInfo<change_case>& info) {
                             return info.param.name;
                         });

} // namespace
} // namespace nuppel::test
