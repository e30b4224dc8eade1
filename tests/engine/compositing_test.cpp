// The masked composite on the screen: the figure replaces the background,
// everything else comes through bit for bit, whatever the background, and
// sprites partly off the screen are clipped.
#include <ostream>
#include <string>

#include "tests/engine/engine_fixture.h"

namespace nuppel::test {
namespace {

constexpr rect target_a{200, 300, 600, 700}; // seated sprite at (369, 226)

struct background_case {
    const char* name;
    std::function<sim::window_painter()> paint;
    std::optional<std::uint32_t> plain; // the colour, for the one-colour backgrounds
};

void PrintTo(const background_case& c, std::ostream* os) { *os << c.name; }

class composite_over : public engine_fixture,
                       public testing::WithParamInterface<background_case> {};

TEST_P(composite_over, shows_the_figure_inside_the_mask_and_the_background_bit_for_bit_outside) {
    const background_case& c = GetParam();
    // A backdrop under the target, so that the whole sprite lies on the background.
    add_window({0, 0, 1024, 728}, "Backdrop", c.paint());
    add_front(target_a, "Editor", c.paint());
    tick();

    int white_figure_pixels = 0, black_figure_pixels = 0;
    for (std::int32_t v = 0; v < art1.h; ++v)
        for (std::int32_t u = 0; u < art1.w; ++u) {
            const std::int32_t x = 369 + u, y = 226 + v;
            const std::uint32_t background = c.plain ? *c.plain : behind(x, y);
            const bool figure = art1.figure(0, u, v);
            const std::uint32_t want = figure ? art1.colour(0, u, v) : background;
            ASSERT_EQ(desk.screen().at(x, y), want)
                << describe(x, y, desk.screen().at(x, y), want) << (figure ? "inside" : "outside")
                << " the figure";
            white_figure_pixels += figure && want == white;
            black_figure_pixels += figure && want == black;
        }
    // The figure's own white and black pixels came through as such.
    EXPECT_GT(white_figure_pixels, 0);
    EXPECT_GT(black_figure_pixels, 0);
    EXPECT_TRUE(screen_clean_except(rect{369, 226, 431, 350}));
}

INSTANTIATE_TEST_SUITE_P(
    backgrounds, composite_over,
    testing::Values(background_case{"pure_black", [] { return sim::solid(black); }, black},
                    background_case{"pure_white", [] { return sim::solid(white); }, white},
                    background_case{"checker", [] { return sim::checker(white, black, 3); }, {}},
                    background_case{"noise", [] { return sim::noise(77); }, {}}),
    [](const testing::TestParamInfo<background_case>& info) { return info.param.name; });

// Pose 3 shows each frame twice, the second time composited over the first
// without an erase: the screen does not change.
TEST_F(engine_fixture, compositing_the_same_frame_twice_at_one_place_changes_nothing) {
    add_window({0, 0, 1024, 728}, "Backdrop", sim::noise(5));
    add_front({300, 20, 700, 400}, "Editor", sim::noise(6));
    tick();
    ASSERT_EQ(m->state.pose, 3);
    const framebuffer once = desk.screen();
    tick();
    EXPECT_EQ(m->fields.step3, 2);
    EXPECT_TRUE(desk.screen() == once);
    EXPECT_TRUE(sprite_on_screen(261, 164, art3, 0));
}

struct off_screen_case {
    const char* name;
    rect target;
    double r;
    int pose;
    std::int32_t mleft, mtop; // worked out by hand from the placement rules
};

void PrintTo(const off_screen_case& c, std::ostream* os) { *os << c.name; }

class partly_off_screen : public engine_fixture,
                          public testing::WithParamInterface<off_screen_case> {};

// Every copy from the screen stays on it: the erases write back what lay
// under the sprite, never a black block.
TEST_P(partly_off_screen, the_part_on_the_screen_is_right_and_nothing_else_changes) {
    const off_screen_case& c = GetParam();
    add_front(c.target, "Editor", sim::noise(3));
    random.queue({c.r});
    struct {
        const sheet_art* art;
        int frames[3]; // the sheet frames of the first three calls
    } const by_pose[] = {
        {&art1, {0, 1, 2}}, {&art2, {0, 1, 2}}, {&art3, {0, 0, 1}}, {&art3, {2, 2, 3}}};
    const auto& pose = by_pose[c.pose - 1];
    for (int call = 0; call < 3; ++call) {
        SCOPED_TRACE("call " + std::to_string(call + 1));
        tick();
        ASSERT_EQ(m->state.pose, c.pose);
        EXPECT_EQ(m->state.mleft, c.mleft);
        EXPECT_EQ(m->state.mtop, c.mtop);
        EXPECT_TRUE(sprite_on_screen(c.mleft, c.mtop, *pose.art, pose.frames[call]));
        EXPECT_TRUE(screen_clean_except(
            rect{c.mleft, c.mtop, c.mleft + pose.art->w, c.mtop + pose.art->h}));
    }
    EXPECT_EQ(gfx.off_screen_grabs(), 0);
}

// Along a window that reaches past the screen the place is drawn over the
// part of the edge on the screen, where the sprite fits there whole; the
// sprite still sticks out where the pose itself reaches past the screen, or
// where that part is shorter than the sprite.
INSTANTIATE_TEST_SUITE_P(
    placements, partly_off_screen,
    testing::Values(
        // columns 0 to 138 of the edge's 0 to 200
        off_screen_case{"left", {-40, 300, 200, 700}, 0.0, 1, 0, 226},
        // 900 + floor(0.5 * (1024 - 62 - 900)) = 931: columns 931 to 992
        off_screen_case{"right", {900, 300, 1100, 700}, 0.5, 1, 931, 226},
        // rows 666 to 789, over the taskbar and past the bottom
        off_screen_case{"bottom", {300, 740, 600, 900}, 0.0, 1, 300, 666},
        off_screen_case{"lying_left", {-100, 60, 200, 700}, 0.0, 2, 0, 9},
        // 124 of the edge's columns on the screen, too few for 129: the whole
        // edge, 900 + floor(0.5 * (300 - 129)) = 985: columns 985 to 1113
        off_screen_case{"lying_right", {900, 60, 1200, 700}, 0.5, 2, 985, 9},
        off_screen_case{"top", {300, -50, 600, 400}, 0.0, 3, 261, 0},
        // columns 1011 to 1056
        off_screen_case{"left_edge_pose_right_of_screen", {1050, 20, 1400, 400}, 0.0, 3, 1011, 20},
        // 20 + floor(0.9 * (768 - 91 - 20)) = 611: rows 611 to 701
        off_screen_case{"left_edge_pose_past_bottom", {300, 20, 700, 900}, 0.9, 3, 261, 611},
        off_screen_case{"right_edge_pose_above_top", {10, -50, 500, 400}, 0.0, 4, 492, 0},
        off_screen_case{"right_edge_pose_left_of_screen", {-30, 100, -20, 300}, 0.0, 4, -28, 100},
        off_screen_case{"right_edge_pose_past_bottom", {10, 20, 500, 900}, 0.9, 4, 492, 611}),
    [](const testing::TestParamInfo<off_screen_case>& info) { return info.param.name; });

// A second monitor right of the primary: the screen's device context spans
// both, so a sprite across the two, or on the second one, is drawn whole.
TEST_F(engine_fixture, a_sprite_on_a_second_monitor_is_drawn_whole) {
    desk.add_monitor_right(640);
    // 46 of its 70 columns on the second monitor, too few for the sprite: it
    // sits along the whole edge, across the seam.
    const window_handle w = add_front({1000, 300, 1070, 700}, "Editor", sim::noise(81));
    random.queue({0.0, 0.0});
    tick(2);
    EXPECT_TRUE(sprite_on_screen(1000, 226, art1, 1)) << "across the two";
    EXPECT_TRUE(screen_clean_except(rect{1000, 226, 1062, 350}));
    desk.set_bounds(w, {1300, 300, 1500, 700});
    tick(3); // the change's own tick draws nothing
    EXPECT_TRUE(sprite_on_screen(1300, 226, art1, 3)) << "on the second monitor";
    EXPECT_TRUE(screen_clean_except(rect{1300, 226, 1362, 350}));
    EXPECT_EQ(gfx.off_screen_grabs(), 0);
}

} // namespace
} // namespace nuppel::test
