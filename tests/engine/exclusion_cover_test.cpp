// Excluded foreground windows: the options that exclude them, and the covered
// test against the sprite that such a window may lie over.
#include <ostream>
#include <vector>

#include "tests/engine/engine_fixture.h"

namespace nuppel::test {
namespace {

using on_target = seated_on_window;

struct exclusion_case {
    const char* name;
    std::int16_t option2, option3;
    const char* title;
    std::intptr_t dialog;
    bool stays;
};

void PrintTo(const exclusion_case& c, std::ostream* os) { *os << c.name; }

class exclusion : public on_target, public testing::WithParamInterface<exclusion_case> {};

TEST_P(exclusion, keeps_the_character_on_the_previous_target_only_when_an_option_is_1) {
    const exclusion_case& c = GetParam();
    m->state.option2 = c.option2;
    m->state.option3 = c.option3;
    // A window that fits pose 1 and lies clear of the sprite:
    // mleft = 650 + floor(0.5 * (300 - 62)) = 769, mtop = 150 - 74 = 76.
    const window_handle b =
        add_front({650, 150, 950, 500}, c.title, sim::solid(0x00305070), c.dialog);
    const int repaints = desk.invalidate_calls();
    const int draws = random.draws();
    tick();

    if (c.stays) {
        EXPECT_EQ(m->state.target_wnd, a);
        EXPECT_EQ(desk.invalidate_calls(), repaints);
        EXPECT_EQ(random.draws(), draws);
        EXPECT_TRUE(sprite_on_screen(sprite_x, sprite_y, art1, 1));
        EXPECT_TRUE(screen_clean_except(sprite_rect));
    } else {
        EXPECT_EQ(m->state.target_wnd, b);
        EXPECT_TRUE(area_shows(sprite_rect, windows_now())) << "the change wipes the sprite";
        EXPECT_EQ(invalidated_since(repaints), std::vector<rect>{});
        tick(); // the change's own tick draws nothing
        EXPECT_TRUE(sprite_on_screen(769, 76, art1, 1));
        EXPECT_TRUE(screen_clean_except(rect{769, 76, 831, 200}));
    }
}

INSTANTIATE_TEST_SUITE_P(
    options, exclusion,
    testing::Values(exclusion_case{"untitled_option2_on", 1, 0, "", 0, true},
                    exclusion_case{"dialog_option3_on", 0, 1, "Confirm", 0x401000, true},
                    exclusion_case{"untitled_dialog_both_on", 1, 1, "", 0x401000, true},
                    exclusion_case{"untitled_options_off", 0, 0, "", 0, false},
                    exclusion_case{"dialog_options_off", 0, 0, "Confirm", 0x401000, false},
                    exclusion_case{"untitled_only_option3_on", 0, 1, "", 0, false},
                    exclusion_case{"dialog_only_option2_on", 1, 0, "Confirm", 0x401000, false},
                    exclusion_case{"untitled_option2_is_2", 2, 0, "", 0, false},
                    exclusion_case{"dialog_option3_is_2", 0, 2, "Confirm", 0x401000, false},
                    exclusion_case{"untitled_option2_is_minus_1", -1, 0, "", 0, false},
                    exclusion_case{"titled_plain_both_on", 1, 1, "Notes", 0, false}),
    [](const testing::TestParamInfo<exclusion_case>& info) { return info.param.name; });

// With option2 on, no foreground window at all (a null handle has no title)
// is excluded too; its rectangle query fails, so it covers nothing.
TEST_F(on_target, a_null_foreground_window_is_passed_over) {
    desk.set_foreground(0);
    tick();
    EXPECT_EQ(m->state.target_wnd, a);
    EXPECT_EQ(m->state.covered, 0);
    EXPECT_TRUE(sprite_on_screen(sprite_x, sprite_y, art1, 1));
}

struct cover_case {
    const char* name;
    rect window; // an untitled window in front, excluded by option2
    bool covered;
};

void PrintTo(const cover_case& c, std::ostream* os) { *os << c.name; }

class covered_test : public on_target, public testing::WithParamInterface<cover_case> {};

// Covered: a side edge of the sprite lies inside the window's columns or the
// sprite spans them, and its top or bottom edge lies inside the window's rows
// or it spans them; every comparison strict.
TEST_P(covered_test, an_excluded_window_over_the_sprite_wipes_it_once_and_draws_nothing) {
    const cover_case& c = GetParam();
    add_front(c.window, "", sim::solid(0x00603060));
    const int repaints = desk.invalidate_calls();
    const std::size_t window_repaints = desk.windows_invalidated().size();
    tick();

    EXPECT_EQ(m->state.covered, c.covered ? 1 : 0);
    if (c.covered) {
        // The excluded window has painted over its part of the sprite's
        // place by itself, and the rest has its background back: no window
        // is asked to repaint.
        EXPECT_EQ(invalidated_since(repaints), std::vector<rect>{});
        EXPECT_EQ(windows_invalidated_since(window_repaints), std::vector<placed_window>{});
        EXPECT_EQ(m->fields.frame1, 1) << "nothing is drawn";
        EXPECT_TRUE(screen_clean_except()) << "the sprite is wiped";
    } else {
        EXPECT_EQ(desk.invalidate_calls(), repaints);
        // Drawn over the excluded window, with what it painted around it.
        EXPECT_TRUE(sprite_on_screen(sprite_x, sprite_y, art1, 1));
    }
}

INSTANTIATE_TEST_SUITE_P(
    windows, covered_test,
    testing::Values(cover_case{"equal_rectangle", seated_on_window::sprite_rect, false},
                    // The left edges are equal, so the sprite's is not inside and the
                    // sprite does not span the columns; its right edge lies beyond.
                    cover_case{"same_left_edge_sprite_wider", {369, 200, 420, 400}, false},
                    cover_case{"beside_it_on_the_same_rows", {500, 200, 700, 400}, false},
                    cover_case{"above_it_on_the_same_columns", {0, 0, 1024, 100}, false},
                    cover_case{"sprite_wholly_inside", {300, 200, 500, 400}, true},
                    cover_case{"sprite_spans_columns_and_rows", {380, 240, 420, 340}, true},
                    cover_case{"left_and_top_edges_inside", {300, 200, 400, 300}, true},
                    cover_case{"right_and_bottom_edges_inside", {400, 300, 500, 400}, true},
                    cover_case{
                        "window_one_column_past_the_right_edge", {300, 200, 432, 400}, true}),
    [](const testing::TestParamInfo<cover_case>& info) { return info.param.name; });

TEST_F(on_target,
       a_covered_run_repaints_on_its_first_tick_only_and_uncovering_draws_at_the_old_place) {
    const window_handle e = add_front({300, 200, 500, 400}, "", sim::solid(0x00603060));
    const int repaints = desk.invalidate_calls();
    const std::size_t window_repaints = desk.windows_invalidated().size();
    const int dcs = gfx.screen_dc_gets();
    tick(3);
    EXPECT_EQ(desk.invalidate_calls(), repaints);
    EXPECT_EQ(desk.windows_invalidated().size(), window_repaints);
    EXPECT_EQ(gfx.screen_dc_gets(), dcs + 1) << "the wipe's write-back, and no draw";
    EXPECT_EQ(m->fields.covered_ticks, 3);
    EXPECT_EQ(m->fields.frame1, 1) << "no pose routine ran";

    // The excluded window moves off the sprite; it is still in front.
    desk.set_bounds(e, {700, 400, 900, 600});
    tick();
    EXPECT_EQ(m->state.covered, 0);
    EXPECT_EQ(m->fields.covered_ticks, 0);
    EXPECT_TRUE(sprite_on_screen(sprite_x, sprite_y, art1, 1));
    EXPECT_TRUE(screen_clean_except(sprite_rect));

    // Covered again, then the target itself comes back to the front.
    desk.set_bounds(e, {300, 200, 500, 400});
    tick();
    EXPECT_EQ(gfx.screen_dc_gets(), dcs + 3) << "a wipe again, after one draw";
    // The desktop painted beside the target under the sprite when the window
    // went: the windows there repaint the place after the wipe.
    EXPECT_EQ(invalidated_since(repaints), std::vector<rect>{sprite_rect});
    front(a);
    tick();
    EXPECT_EQ(m->state.covered, 0);
    // Over A, and above A over the excluded window, which still lies there.
    EXPECT_TRUE(sprite_on_screen(sprite_x, sprite_y, art1, 2));
    EXPECT_EQ(desk.windows_invalidated().size(), window_repaints);
    EXPECT_EQ(desk.invalidate_calls(), repaints + 1);
}

// A change of the target during a covered run resets the pose; until the next
// draw the covered test then uses the 0 x 0 size, so only a window holding
// the point (mleft, mtop) strictly inside covers the sprite.
TEST_F(on_target, after_a_change_during_a_covered_run_only_the_corner_point_counts) {
    struct {
        const char* name;
        rect window;
        bool still_covered;
    } cases[] = {
        // Holds the seated sprite's right and top edges, but its left edge is
        // the corner point's column.
        {"corner_on_the_left_edge", {369, 200, 500, 400}, false},
        {"corner_strictly_inside", {300, 200, 500, 400}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        desk.set_bounds(a, target_a);
        front(a);
        tick(); // a fresh placement on target A again
        ASSERT_EQ(m->state.mleft, sprite_x);
        const window_handle e = add_front(c.window, "", sim::solid(0x00603060));
        tick();
        ASSERT_EQ(m->state.covered, 1);

        // Target A moves; mleft = 100 + floor(0.5 * (400 - 62)) = 269 at the next placement.
        desk.set_bounds(a, {100, 300, 500, 700});
        const int repaints = desk.invalidate_calls();
        tick();
        EXPECT_EQ(desk.invalidate_calls(), repaints) << "the covered tick wiped the sprite already";
        EXPECT_EQ(m->state.pose, 0);
        EXPECT_EQ(m->state.placed, 0);

        tick();
        if (c.still_covered) {
            EXPECT_EQ(m->state.covered, 1);
            EXPECT_EQ(m->state.pose, 0);
            EXPECT_EQ(m->state.mleft, sprite_x);
        } else {
            EXPECT_EQ(m->state.covered, 0);
            EXPECT_EQ(m->state.pose, 1);
            EXPECT_EQ(m->state.mleft, 269);
            EXPECT_TRUE(sprite_on_screen(269, 226, art1, 1));
        }
        EXPECT_EQ(desk.invalidate_calls(), repaints);
        desk.close_window(e);
    }
}

} // namespace
} // namespace nuppel::test
