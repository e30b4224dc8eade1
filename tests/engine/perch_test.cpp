// The taskbar perch: where the perch window goes at a first placement, what
// it shows, its two-frame animation, and save5setting.
#include <ostream>
#include <vector>

#include "tests/engine/engine_fixture.h"

namespace nuppel::test {
namespace {

using entry = sim::sim_settings::entry;

constexpr rect maximized{-8, -8, 1032, 736};

entry setting(const char* key, std::string text) {
    return {"nuppel", "setting", key, std::move(text)};
}

struct worked_case {
    const char* name;
    std::optional<rect> taskbar; // the taskbar window; none: the taskbar query fails
    std::int32_t left, top;
    // What the taskbar query answers where it is not the window's rectangle.
    std::optional<rect> answer = std::nullopt;
};

void PrintTo(const worked_case& c, std::ostream* os) { *os << c.name; }

class perch_default : public engine_fixture, public testing::WithParamInterface<worked_case> {};

TEST_P(perch_default, keeps_clear_of_the_taskbar_at_a_first_placement) {
    const worked_case& c = GetParam();
    desk.set_screen_size(800, 600);
    if (c.taskbar)
        desk.set_taskbar(*c.taskbar);
    else
        desk.remove_taskbar();
    desk.set_taskbar_answer(c.answer);
    desk.set_foreground(0);
    tick();

    EXPECT_EQ(m->state.pose, 5);
    EXPECT_EQ(perch.bounds(), (rect{c.left, c.top, c.left + 108, c.top + 92}));
    EXPECT_TRUE(perch.visible());
    EXPECT_EQ(m->state.mleft, c.left);
    EXPECT_EQ(m->state.mtop, c.top);
    EXPECT_TRUE(perch.timer_enabled());
    EXPECT_TRUE(store.writes().empty());
}

INSTANTIATE_TEST_SUITE_P(
    screen_800x600, perch_default,
    testing::Values(
        // tw = 804 is not less than 800, th = 30: (800 - 108, 600 - 92 - 30)
        worked_case{"taskbar_at_the_bottom", rect{-2, 572, 802, 602}, 692, 478},
        // tw = 68, th = 604 is not less than 600: (800 - 108 - 68, 600 - 92)
        worked_case{"taskbar_at_the_right", rect{734, -2, 802, 602}, 624, 508},
        // rc stays all zero: the bottom-right corner
        worked_case{"no_taskbar", std::nullopt, 692, 508},
        // Wine's answer, a one-pixel strip along the bottom of its 28-pixel
        // taskbar: above the taskbar window, (692, 600 - 92 - 28)
        worked_case{"answer_a_strip_of_the_bar", rect{0, 572, 800, 600}, 692, 480,
                    rect{0, 599, 800, 600}},
        // the same along the right edge: left of the window, (800 - 108 - 68, 508)
        worked_case{"answer_a_strip_of_a_bar_at_the_right", rect{734, -2, 802, 602}, 624, 508,
                    rect{801, -2, 802, 602}},
        // a taskbar that hides itself leaves its window a strip on the screen
        // and the shell answers where it shows: (692, 600 - 92 - 30)
        worked_case{"window_a_strip_of_the_answer", rect{0, 598, 800, 600}, 692, 478,
                    rect{0, 570, 800, 600}},
        // a strip along another edge than the window's is the shell's answer
        worked_case{"answer_a_strip_along_another_edge", rect{734, -2, 802, 602}, 692, 507,
                    rect{0, 599, 800, 600}},
        // as long as the window but not flush with it: the shell's answer
        worked_case{"answer_a_strip_inside_the_bar", rect{0, 572, 800, 600}, 692, 507,
                    rect{0, 580, 800, 581}}),
    [](const testing::TestParamInfo<worked_case>& info) { return info.param.name; });

TEST_F(engine_fixture, a_failed_taskbar_query_keeps_the_rectangle_of_the_last_one) {
    desk.set_screen_size(800, 600);
    desk.set_taskbar({734, -2, 802, 602});
    const window_handle w = add_front({-8, -8, 808, 576});
    tick();
    ASSERT_EQ(perch.left(), 624);
    desk.remove_taskbar();
    desk.set_bounds(w, {-4, -4, 804, 572}); // a change: a first placement on the next tick
    tick(2);
    EXPECT_EQ(perch.left(), 624);
    EXPECT_EQ(perch.top(), 508);
    EXPECT_EQ(desk.taskbar_queries(), 2);
}

struct stored_case {
    const char* name;
    std::optional<std::string> mleft5, mtop5;
    std::int32_t left, top;
    std::vector<rect> others = {}; // monitors beside the 1024 x 768 primary
};

void PrintTo(const stored_case& c, std::ostream* os) { *os << c.name; }

class stored_position : public engine_fixture, public testing::WithParamInterface<stored_case> {};

// A taskbar that leaves room on both axes gives defaults that differ from
// both ends of the range: left 1024 - 108 - 200 = 716, top 768 - 92 - 40 = 636;
// the stored values are used from 0 to sw - 108 = 916 and sh - 92 = 676.
TEST_P(stored_position, is_used_in_range_and_replaced_by_the_default_axis_by_axis) {
    const stored_case& c = GetParam();
    if (!c.others.empty()) {
        std::vector<rect> layout{{0, 0, screen_w, screen_h}};
        layout.insert(layout.end(), c.others.begin(), c.others.end());
        desk.set_monitors(layout);
    }
    desk.set_taskbar({100, 700, 300, 740});
    if (c.mleft5)
        store.put("nuppel", "setting", "mleft5", *c.mleft5);
    if (c.mtop5)
        store.put("nuppel", "setting", "mtop5", *c.mtop5);
    add_front(maximized);
    tick();

    EXPECT_EQ(perch.left(), c.left);
    EXPECT_EQ(perch.top(), c.top);
    EXPECT_TRUE(store.writes().empty()) << "nothing is written back";
    const std::vector<std::string> reads = {"option2", "option3", "mleft5", "mtop5"};
    EXPECT_EQ(store.reads(), reads);
}

INSTANTIATE_TEST_SUITE_P(
    settings, stored_position,
    testing::Values(stored_case{"nothing_stored", {}, {}, 716, 636},
                    stored_case{"far_ends", "916", "676", 916, 676},
                    stored_case{"zero", "0", "0", 0, 0},
                    stored_case{"one_past_the_far_ends", "917", "677", 716, 636},
                    stored_case{"minus_one", "-1", "-1", 716, 636},
                    stored_case{"one_axis_out_of_range", "917", "0", 716, 0},
                    stored_case{"dragged_off_the_left", "-300", "12", 716, 12},
                    stored_case{"letters", "abc", "5", 716, 5},
                    stored_case{"blank_and_plus", " 5", "+5", 716, 636},
                    stored_case{"empty_and_too_long", "", "99999999999", 716, 636},
                    stored_case{"only_left_stored", "3", {}, 3, 636}),
    [](const testing::TestParamInfo<stored_case>& info) { return info.param.name; });

constexpr rect right_of{1024, 0, 2048, 768};
constexpr rect left_of{-1280, -256, 0, 768};
constexpr rect below{0, 768, 800, 1368};

// With other monitors a stored place stands where the whole window lies on
// one of them; elsewhere each axis out of the primary's range gives way.
INSTANTIATE_TEST_SUITE_P(
    monitors, stored_position,
    testing::Values(
        stored_case{"on_the_right", "1500", "300", 1500, 300, {right_of}},
        stored_case{"far_corner_of_the_right", "1940", "676", 1940, 676, {right_of}},
        stored_case{"one_past_the_right", "1941", "676", 716, 676, {right_of}},
        stored_case{"across_the_seam", "980", "300", 716, 300, {right_of}},
        stored_case{"on_the_left", "-1280", "-256", -1280, -256, {left_of}},
        stored_case{"one_past_the_left", "-1281", "-256", 716, 636, {left_of}},
        stored_case{"far_corner_of_a_smaller_one_below", "692", "1276", 692, 1276, {below}},
        stored_case{"one_past_the_smaller_one_below", "693", "1276", 693, 636, {below}},
        stored_case{"on_the_primary_beside_others", "916", "676", 916, 676, {right_of, below}},
        stored_case{"on_no_monitor", "3000", "3000", 716, 636, {right_of, below}}),
    [](const testing::TestParamInfo<stored_case>& info) { return info.param.name; });

class perched : public engine_fixture {
protected:
    void SetUp() override {
        engine_fixture::SetUp();
        target = add_front(maximized, "Editor", sim::solid(0x00506070));
        // Under the default place (916, 636) lies a noisy window, above the
        // maximized one though not in front.
        below = add_window({800, 500, 1024, 728}, "Below", sim::noise(9));
    }
    // The windows at the perch's place, the perch left out, worked out from
    // the taskbar's colour and the two windows' own painters. Activated after
    // the taskbar was shown, the maximized window lies over the taskbar's
    // top rows, as Wine stacks it.
    std::uint32_t under_perch(std::int64_t x, std::int64_t y) const {
        if (y >= maximized.bottom)
            return 0x00202020;
        if (x >= 800 && y >= 500 && x < 1024)
            return sim::noise(9)(x - 800, y - 500);
        return 0x00506070;
    }
    // The perch picture and the screen show frame k over what lies below.
    testing::AssertionResult shows_frame(int k) {
        const screen_painter below = [this](std::int64_t x, std::int64_t y) {
            return under_perch(x, y);
        };
        auto in_picture = surface_shows(perch.picture_pixels().pixels(), perch.left(), perch.top(),
                                        art4, k, below);
        if (!in_picture)
            return in_picture << " in the perch picture";
        return sprite_on_screen(perch.left(), perch.top(), art4, k, below);
    }
    window_handle target = 0;
    window_handle below = 0;
};

TEST_F(perched, shows_the_screen_behind_it_around_the_figure) {
    tick();
    ASSERT_EQ(perch.bounds(), (rect{916, 636, 1024, 728}));
    EXPECT_EQ(perch.picture().width(), 108);
    EXPECT_EQ(perch.picture().height(), 92);
    EXPECT_TRUE(shows_frame(0));
    EXPECT_TRUE(screen_clean_except()) << "nothing drawn outside the perch window";
}

TEST_F(perched, each_frame_shows_for_ten_draws) {
    for (int draw = 1; draw <= 41; ++draw) {
        tick();
        // Draws 1 to 10 show frame 0, 11 to 20 frame 1, and so on.
        EXPECT_TRUE(shows_frame((draw - 1) / 10 % 2)) << "draw " << draw;
    }
}

TEST_F(perched, a_reset_of_the_count_while_frame_1_shows_keeps_frame_1_for_twenty_draws) {
    tick(12);
    ASSERT_EQ(m->state.perch_frame, 1);
    desk.set_bounds(target, {-4, -4, 1028, 732}); // a change resets perch_tick
    tick();                                       // and draws nothing
    for (int draw = 1; draw <= 21; ++draw) {
        tick();
        EXPECT_TRUE(shows_frame(draw <= 20 ? 1 : 0)) << "draw " << draw << " after the reset";
    }
}

struct going_case {
    const char* name;
    std::optional<rect> moved_to; // none: closed
};

void PrintTo(const going_case& c, std::ostream* os) { *os << c.name; }

class perch_over_a_window_that_goes : public perched,
                                      public testing::WithParamInterface<going_case> {};

// What the windows below show changes while the perch covers it: the next
// draw shows the new background, not the one the last picture was made over.
TEST_P(perch_over_a_window_that_goes, shows_what_lies_below_from_the_next_draw) {
    tick();
    ASSERT_TRUE(shows_frame(0));
    if (const auto to = GetParam().moved_to)
        desk.set_bounds(below, *to);
    else
        desk.close_window(below);
    desk.run_message_loop();
    tick();
    const screen_painter without_it = [](std::int64_t, std::int64_t y) {
        return y >= maximized.bottom ? 0x00202020u : 0x00506070u;
    };
    EXPECT_TRUE(sprite_on_screen(916, 636, art4, 0, without_it));
}

INSTANTIATE_TEST_SUITE_P(below, perch_over_a_window_that_goes,
                         testing::Values(going_case{"closed", {}},
                                         going_case{"moved_away", rect{0, 100, 224, 328}}),
                         [](const testing::TestParamInfo<going_case>& info) {
                             return info.param.name;
                         });

// A program that does not respond leaves the perch's last picture on the
// screen where the perch uncovers it; the frame drawn next still shows over
// what lay below, with no trace of the frame before it.
TEST_F(perched, over_a_window_that_does_not_respond_shows_no_trace_of_its_last_frame) {
    for (int draw = 1; draw <= 21; ++draw) {
        tick();
        desk.set_hung(below, true);
        EXPECT_TRUE(shows_frame((draw - 1) / 10 % 2)) << "draw " << draw;
    }
}

TEST_F(perched, is_shown_once_without_the_activation_and_not_raised_while_nothing_covers_it) {
    const int dcs = gfx.screen_dc_gets();
    tick(3);
    EXPECT_EQ(perch.bring_to_top_flags(), (std::vector<std::uint32_t>{0x53}));
    EXPECT_EQ(perch.restacks(), 0);
    EXPECT_EQ(desk.repaint_moments(), 2) << "the first draw uncovers nothing";
    EXPECT_EQ(gfx.screen_dc_gets(), dcs + 3) << "one screen DC a draw";
    EXPECT_EQ(gfx.outstanding_screen_dcs(), 0);
    EXPECT_EQ(desk.foreground_window(), target) << "the activation stays with the user's window";
    EXPECT_TRUE(shows_frame(0));
}

// Under Wine a window activated after the perch was shown is stacked over it,
// and a raise of the perch, already first among the always-on-top windows,
// leaves it there: the next draw finds its picture off the screen and
// restacks it. The window that comes back over it may be the very one it
// shows as its background.
TEST_F(perched, comes_back_over_windows_stacked_above_it) {
    for (const bool draw_between : {true, false}) {
        SCOPED_TRACE(draw_between ? "a draw with the other window in front" : "no draw between");
        tick();
        const int restacks = perch.restacks();
        const window_handle other = add_window(maximized, "Other", sim::solid(0x00705030));
        front(other);
        if (draw_between) {
            tick();
            EXPECT_EQ(perch.restacks(), restacks + 1);
        }
        front(target);
        tick();
        EXPECT_EQ(perch.restacks(), restacks + (draw_between ? 2 : 1));
        // The maximized window in front now covers the noisy one.
        const screen_painter below = [](std::int64_t, std::int64_t) { return 0x00506070u; };
        EXPECT_TRUE(sprite_on_screen(916, 636, art4, 0, below));
        tick(2);
        EXPECT_EQ(perch.restacks(), restacks + (draw_between ? 2 : 1)) << "on top, left there";
        EXPECT_TRUE(sprite_on_screen(916, 636, art4, 0, below));
        desk.close_window(other);
    }
    EXPECT_EQ(perch.bring_to_top_flags(), (std::vector<std::uint32_t>{0x53}));
}

TEST_F(perched, a_dragged_window_stays_where_it_was_dropped) {
    tick();
    // The user drags it; the autosave copies its position into the state.
    perch.move(300, 200);
    m->state.mleft = 300;
    m->state.mtop = 200;
    tick();
    EXPECT_EQ(perch.bounds(), (rect{300, 200, 408, 292}));
    EXPECT_TRUE(shows_frame(0));
    EXPECT_TRUE(screen_clean_except()) << "the old place shows no trace";
    EXPECT_TRUE(store.writes().empty()) << "the draw itself saves nothing";
}

struct dragged_case {
    const char* name;
    rect to;
};

void PrintTo(const dragged_case& c, std::ostream* os) { *os << c.name; }

class perch_off_screen : public perched, public testing::WithParamInterface<dragged_case> {};

// Dragged partly off the screen, it stays there until the next first
// placement; each draw copies only the part on the screen, so the window's
// part there shows what lies below it, never a black block.
TEST_P(perch_off_screen, shows_the_screen_behind_it_on_its_part_on_the_screen) {
    tick();
    const rect to = GetParam().to;
    perch.move(to.left, to.top);
    m->state.mleft = to.left;
    m->state.mtop = to.top;
    tick(2);
    EXPECT_EQ(perch.bounds(), to);
    EXPECT_TRUE(shows_frame(0));
    EXPECT_TRUE(screen_clean_except());
    EXPECT_EQ(gfx.off_screen_grabs(), 0);
}

INSTANTIATE_TEST_SUITE_P(dragged, perch_off_screen,
                         testing::Values(dragged_case{"left", {-40, 300, 68, 392}},
                                         dragged_case{"top", {300, -30, 408, 62}},
                                         dragged_case{"right", {960, 300, 1068, 392}},
                                         // over the taskbar and past the bottom
                                         dragged_case{"bottom", {300, 700, 408, 792}}),
                         [](const testing::TestParamInfo<dragged_case>& info) {
                             return info.param.name;
                         });

// Dragged across the seam between two monitors, or onto one left of the
// primary, where screen points are negative: every copy spans the virtual
// screen, so the perch shows what lies below it, whole.
TEST_F(engine_fixture, a_perch_across_a_seam_or_left_of_the_primary_shows_what_lies_below) {
    desk.set_monitors({{0, 0, 1024, 768}, {1024, 0, 2048, 768}, {-1280, -256, 0, 768}});
    add_window({-1200, -200, -100, 700}, "Left", sim::noise(13));
    add_window({900, 100, 1900, 600}, "Across", sim::noise(14));
    add_front(maximized, "Editor", sim::noise(12));
    tick();
    ASSERT_TRUE(perch.visible());
    for (const auto& [left, top] :
         {std::pair{980, 300}, std::pair{-1280, -256}, std::pair{-60, 100}}) {
        SCOPED_TRACE(std::to_string(left) + ", " + std::to_string(top));
        perch.move(left, top); // the user's drag; the autosave takes the place
        m->state.mleft = left;
        m->state.mtop = top;
        tick(2);
        EXPECT_EQ(perch.bounds(), (rect{left, top, left + 108, top + 92}));
        EXPECT_TRUE(surface_shows(perch.picture_pixels().pixels(), left, top, art4, 0));
        EXPECT_TRUE(sprite_on_screen(left, top, art4, 0));
        EXPECT_TRUE(screen_clean_except(rect{left, top, left + 108, top + 92}));
    }
    EXPECT_EQ(gfx.off_screen_grabs(), 0);
}

TEST_F(perched, going_to_a_window_edge_saves_the_position_once_and_parks_the_window) {
    tick();
    store.clear_log();
    desk.set_bounds(target, {200, 300, 600, 700});
    tick(2); // the change's tick leaves the perch as it is
    EXPECT_EQ(m->state.pose, 1);
    EXPECT_EQ(store.writes(),
              (std::vector<entry>{setting("mleft5", "916"), setting("mtop5", "636")}));
    EXPECT_FALSE(perch.visible());
    EXPECT_EQ(perch.left(), 1024);
    EXPECT_EQ(perch.top(), 768);
    EXPECT_FALSE(perch.timer_enabled());
    EXPECT_TRUE(screen_clean_except(rect{369, 226, 431, 350})) << "the perch window is gone";

    tick(); // save5setting runs again, on the parked window
    EXPECT_EQ(store.writes().size(), 2u);
    m->save5setting();
    m->save5setting();
    EXPECT_EQ(store.writes().size(), 2u);
}

struct parking_case {
    const char* name;
    std::vector<rect> layout; // the monitors from the start on; none: the primary alone
    bool placed;              // a first placement, then the user's drag to (left, top)
    std::int32_t left, top;
    std::vector<rect> layout_after; // the display settings change before save5setting
    std::vector<entry> writes;
};

void PrintTo(const parking_case& c, std::ostream* os) { *os << c.name; }

class parking : public engine_fixture, public testing::WithParamInterface<parking_case> {};

// Parked is what the program did to the window, not where the window stands:
// a parked window stores nothing, whatever the screen did since, and a placed
// one stores the place the user gave it, on any monitor.
TEST_P(parking, a_parked_perch_stores_nothing_and_a_placed_one_its_place) {
    const parking_case& c = GetParam();
    if (!c.layout.empty())
        desk.set_monitors(c.layout);
    if (c.placed) {
        desk.set_foreground(0);
        tick();
        ASSERT_TRUE(perch.visible());
        perch.move(c.left, c.top);
    }
    if (!c.layout_after.empty())
        desk.set_monitors(c.layout_after);
    desk.run_message_loop();
    store.clear_log();
    m->save5setting();
    EXPECT_EQ(store.writes(), c.writes);
    EXPECT_FALSE(perch.visible());
    const rect all = desk.virtual_screen();
    EXPECT_EQ(perch.bounds().left, all.right) << "parked off every monitor";
    EXPECT_EQ(perch.bounds().top, all.bottom);
    store.clear_log();
    m->save5setting();
    EXPECT_TRUE(store.writes().empty()) << "parked by the first call";
}

constexpr rect primary{0, 0, 1024, 768};

INSTANTIATE_TEST_SUITE_P(
    states, parking,
    testing::Values(
        parking_case{"parked_then_the_screen_shrank", {}, false, 0, 0, {{0, 0, 800, 600}}, {}},
        parking_case{"parked_then_the_screen_grew", {}, false, 0, 0, {{0, 0, 1280, 1024}}, {}},
        parking_case{"placed_then_the_screen_shrank",
                     {},
                     true,
                     916,
                     636,
                     {{0, 0, 800, 600}},
                     {setting("mleft5", "916"), setting("mtop5", "636")}},
        parking_case{"at_the_primary_width_on_a_monitor_right",
                     {primary, {1024, 0, 2048, 768}},
                     true,
                     1024,
                     300,
                     {},
                     {setting("mleft5", "1024"), setting("mtop5", "300")}},
        parking_case{"at_the_primary_height_on_a_monitor_below",
                     {primary, {0, 768, 1024, 1536}},
                     true,
                     5,
                     768,
                     {},
                     {setting("mleft5", "5"), setting("mtop5", "768")}},
        parking_case{"left_of_the_primary",
                     {primary, {-1280, 0, 0, 1024}},
                     true,
                     -20,
                     768,
                     {},
                     {setting("mleft5", "-20"), setting("mtop5", "768")}}),
    [](const testing::TestParamInfo<parking_case>& info) { return info.param.name; });

} // namespace
} // namespace nuppel::test
