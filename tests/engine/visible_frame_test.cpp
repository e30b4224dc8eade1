// Windows 10 and 11 count invisible resize borders in a window's rectangle
// (7 pixels left, right and bottom at 96 DPI). The tick goes by the frame the
// user sees wherever the system reports one: the poses hold on to the visible
// edges, and the covered and change tests compare visible frames.
#include <ostream>

#include "tests/engine/engine_fixture.h"

namespace nuppel::test {
namespace {

constexpr sim::frame_insets borders{7, 0, 7, 7};

// A window whose visible frame is `frame`, its rectangle the borders wider.
rect bounds_around(const rect& frame) {
    return {frame.left - borders.left, frame.top - borders.top, frame.right + borders.right,
            frame.bottom + borders.bottom};
}

struct framed_case {
    const char* name;
    rect frame;
    double r;
    int pose;
    std::int32_t mleft, mtop; // from the visible frame, worked out by hand
    const sheet_art* art;
    int sheet_frame;
};

void PrintTo(const framed_case& c, std::ostream* os) { *os << c.name; }

class framed_target : public engine_fixture, public testing::WithParamInterface<framed_case> {};

TEST_P(framed_target, the_pose_holds_on_to_the_visible_edge) {
    const framed_case& c = GetParam();
    add_window({0, 0, 1024, 728}, "Backdrop", sim::noise(71));
    const window_handle w = desk.add_window(
        {bounds_around(c.frame), "Editor", 0, sim::noise(72), true, false, borders});
    front(w);
    random.queue({c.r});
    tick();
    ASSERT_EQ(m->state.pose, c.pose);
    EXPECT_EQ(m->state.target_rect, c.frame);
    EXPECT_EQ(m->state.mleft, c.mleft);
    EXPECT_EQ(m->state.mtop, c.mtop);
    EXPECT_TRUE(sprite_on_screen(c.mleft, c.mtop, *c.art, c.sheet_frame));
}

constexpr double almost_1 = 0.99999999;

INSTANTIATE_TEST_SUITE_P(
    visible_frames, framed_target,
    testing::Values(
        // 300 - 39 = 261, 20 + floor(0.5 * (380 - 91)) = 164; by the window
        // rectangle (293, 20, 707, 407) it would be 254 and 168, in the air.
        framed_case{"left_edge", {300, 20, 700, 400}, 0.5, 3, 261, 164, &art3, 0},
        // 500 - 8 = 492 (by the rectangle 499)
        framed_case{"right_edge", {10, 20, 500, 400}, 0.5, 4, 492, 164, &art3, 2},
        // Exactly 62 visible pixels wide: the column is the left edge whatever
        // r; by the rectangle, 76 wide, it would reach 6 pixels past the
        // visible right edge.
        framed_case{
            "seated_exact_visible_width", {200, 300, 262, 700}, almost_1, 1, 200, 226, &art1, 0},
        // Visible left 39 leaves room for the left-edge pose; the rectangle's
        // left, 32, would not.
        framed_case{"room_left_of_the_visible_frame", {39, 20, 400, 400}, 0.5, 3, 0, 164, &art3, 0},
        // 39 pixels right of the visible frame: the right-edge pose, 985 - 8 =
        // 977; the rectangle's 32 would send the character to the perch.
        framed_case{
            "room_right_of_the_visible_frame", {10, 20, 985, 400}, 0.5, 4, 977, 164, &art3, 2}),
    [](const testing::TestParamInfo<framed_case>& info) { return info.param.name; });

// The sprite sits on a target at (369, 226), 62 x 124. An untitled window
// comes to the front whose visible frame ends at the sprite's left edge: not
// covered (the edges meet exactly). Its rectangle reaches 7 pixels further.
TEST_F(engine_fixture, an_excluded_window_covers_the_sprite_only_with_its_visible_frame) {
    add_front({200, 300, 600, 700});
    tick();
    ASSERT_EQ(m->state.mleft, 369);
    const window_handle e = desk.add_window(
        {bounds_around({100, 100, 369, 300}), "", 0, sim::solid(0x00101010), true, false, borders});
    front(e);
    tick();
    EXPECT_EQ(m->state.covered, 0);
    EXPECT_TRUE(sprite_on_screen(369, 226, art1, 1));
}

// The user's window changes to one whose rectangle differs while its visible
// frame's left, top and right are the same: no change, the sprite stays.
TEST_F(engine_fixture, the_change_test_compares_visible_frames) {
    const window_handle a = desk.add_window(
        {bounds_around({300, 20, 700, 400}), "Editor", 0, sim::noise(73), true, false, borders});
    front(a);
    tick();
    ASSERT_EQ(m->state.mleft, 261);
    const int repaints = desk.invalidate_calls();
    const int draws = random.draws();
    // A borderless window: its visible frame is its rectangle.
    const window_handle b = desk.add_window(
        {{300, 20, 700, 400}, "Viewer", 0, sim::noise(74), true, false, sim::frame_insets{}});
    front(b);
    tick();
    EXPECT_EQ(m->state.target_wnd, b);
    EXPECT_EQ(desk.invalidate_calls(), repaints);
    EXPECT_EQ(random.draws(), draws);
    EXPECT_EQ(m->state.mleft, 261);
    EXPECT_EQ(m->state.mtop, 164);
}

} // namespace
} // namespace nuppel::test
