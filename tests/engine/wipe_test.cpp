// The wipe: what the character drew straight onto the screen goes away at
// once, without waiting on any program: the saved background goes back, and
// what a moved window carried along gets the window's own pixels back. No
// window is asked to repaint but one that came in front over the sprite;
// the sprite is placed afresh only once the windows have had a moment to
// repaint what a change uncovered.
#include <ostream>
#include <vector>

#include "tests/engine/engine_fixture.h"

namespace nuppel::test {
namespace {

// A window clear of the sprite: seated at 650 + floor(0.5 * (300 - 62)) = 769, 150 - 74 = 76.
constexpr rect target_b{650, 150, 950, 500};
constexpr rect sprite_on_b{769, 76, 831, 200};

// Seated on A at (369, 226); rows 226 to 299 of the sprite over the desktop,
// 300 to 349 over A.
using wipe = seated_on_window;

// A window comes to the front: a titled one becomes the target (a change), an
// untitled one over the sprite is excluded by option2 and covers it.
struct trigger_case {
    const char* name;
    rect window;
    const char* title;
};

void PrintTo(const trigger_case& c, std::ostream* os) { *os << c.name; }

class wipe_on : public wipe, public testing::WithParamInterface<trigger_case> {};

TEST_P(wipe_on, the_sprite_goes_at_once_and_nothing_else_repaints) {
    // Drawn on the screen by someone else, far from the sprite.
    constexpr std::uint32_t theirs = 0x00ABCDEF;
    desk.screen().at(5, 700) = theirs;
    add_front(GetParam().window, GetParam().title, sim::noise(73));
    fire_tick();

    // The saved background, healed, is what the windows show, and the new
    // window has painted over the sprite by itself: no window is asked to
    // repaint.
    EXPECT_EQ(invalidated_since(repaints), std::vector<rect>{});
    EXPECT_EQ(windows_invalidated_since(window_repaints), std::vector<placed_window>{});
    // Before any window there repaints: the saved background is back, but
    // for where the window that came in front lies, which keeps its pixels.
    const rect in_front = GetParam().window;
    const screen_painter windows = windows_now();
    EXPECT_TRUE(area_shows(sprite_rect, [&](std::int64_t x, std::int64_t y) {
        const bool covered =
            x >= in_front.left && x < in_front.right && y >= in_front.top && y < in_front.bottom;
        return covered ? windows(x, y) : at_placement(x, y);
    }));
    EXPECT_EQ(desk.screen().at(5, 700), theirs) << "the rest of the screen is not repainted";
    desk.screen().at(5, 700) = desk.render_windows().at(5, 700);
    desk.run_message_loop();
    EXPECT_TRUE(screen_clean_except());
}

INSTANTIATE_TEST_SUITE_P(
    triggers, wipe_on,
    testing::Values(trigger_case{"a_change_of_target", target_b, "Other"},
                    trigger_case{"the_covered_test", {300, 200, 500, 400}, ""}),
    [](const testing::TestParamInfo<trigger_case>& info) { return info.param.name; });

// The old target stops pumping messages, then the user turns to another
// window: the wipe waits for no one, leaves no piece of the sprite on the
// hung window, and the character moves on.
TEST_F(wipe, a_hung_window_under_the_sprite_holds_nothing_up) {
    desk.set_hung(a, true);
    add_front(target_b, "Other", sim::noise(73));
    tick();
    EXPECT_TRUE(area_shows(sprite_rect, at_placement))
        << "nothing of the sprite on the hung window";
    EXPECT_FALSE(desk.paints_wait_for(a)) << "nothing waits for it";

    tick();
    EXPECT_TRUE(sprite_on_screen(769, 76, art1, 1)) << "on the other window a tick later";
    desk.set_hung(a, false);
    desk.run_message_loop();
    EXPECT_TRUE(screen_clean_except(sprite_on_b));
}

// The target turns another colour under the sprite, then its program stops
// responding, and the user turns to another window: the wipe puts back what
// the target painted last, not what lay there when the sprite was placed,
// and the hung window, which repaints nothing, keeps its new colour.
TEST_F(wipe, puts_back_what_a_window_painted_since_the_placement) {
    desk.set_painter(a, sim::solid(0x00FF80C0));
    desk.run_message_loop();
    desk.set_hung(a, true);
    add_front(target_b, "Other", sim::noise(73));
    tick();
    EXPECT_TRUE(area_shows(sprite_rect, windows_now()));
}

// A window behind the target, under the sprite's upper rows, is moved by
// another program without coming to the front; under Wine it carries the
// piece of the sprite over it along. The next draw finds it moved and puts
// the window's own pixels back over the piece where it went, at once,
// whether its program responds or not. No copy of the sprite is left
// anywhere, and the sprite stays on the target.
TEST_F(wipe, a_window_behind_that_moves_leaves_no_copy_of_the_sprite) {
    for (const bool hung : {false, true}) {
        SCOPED_TRACE(hung ? "its program does not respond" : "its program responds");
        restart();
        const window_handle behind = add_window({300, 150, 700, 450}, "Behind", sim::noise(5));
        desk.set_bounds(a, target_a);
        front(a);
        tick(2);
        ASSERT_TRUE(sprite_on_screen(sprite_x, sprite_y, art1, 1));
        if (hung)
            desk.set_hung(behind, true);
        // Rows 226 to 299 of the sprite lay over it, left of the target's
        // right edge: they go 250 right and 100 down, where it shows.
        desk.move_carrying(behind, {550, 250, 950, 550});
        ASSERT_FALSE(screen_clean_except(sprite_rect)) << "the move carried a copy along";
        fire_tick();
        EXPECT_TRUE(sprite_on_screen(sprite_x, sprite_y, art1, 2));
        EXPECT_TRUE(area_shows({619, 326, 681, 400}, windows_now()))
            << "its own pixels over the piece, before any window repaints";
        EXPECT_EQ(invalidated_since(repaints), std::vector<rect>{});
        desk.set_hung(behind, false);
        desk.run_message_loop();
        EXPECT_TRUE(screen_clean_except(sprite_rect)) << "no copy of the sprite left";
        desk.close_window(behind);
    }
}

// The window behind the target, under the sprite's upper rows, comes to the
// front: it paints what the target hid of it, not its part that showed
// already, where the sprite lay over it too and still shows. It alone is
// asked to repaint its part of the sprite's place, and nothing of the
// sprite is left on it.
TEST_F(wipe, a_window_behind_that_comes_to_the_front_repaints_its_part_of_the_place) {
    restart();
    const window_handle behind = add_window({300, 150, 700, 450}, "Behind", sim::noise(5));
    front(a);
    tick(2);
    ASSERT_TRUE(sprite_on_screen(sprite_x, sprite_y, art1, 1));
    const int repaints_before = desk.invalidate_calls();
    const std::size_t windows_before = desk.windows_invalidated().size();

    front(behind);
    tick();
    EXPECT_EQ(invalidated_since(repaints_before), std::vector<rect>{});
    EXPECT_EQ(windows_invalidated_since(windows_before),
              (std::vector<placed_window>{{behind, sprite_rect}}));
    EXPECT_TRUE(screen_clean_except()) << "nothing of the sprite on it";
}

// Another program draws straight onto the screen over the sprite's upper
// rows, above the target, and later wipes its drawing with what it saved
// there, a frame of ours, as a second copy of this program does: the healed
// background then holds pixels that no window shows. Once something beside
// the target has painted under the sprite, the wipe has the windows there
// repaint the place, and no trace of either drawing is left.
TEST_F(wipe, after_another_program_drew_beside_the_target_the_windows_repaint_the_place) {
    const rect theirs{sprite_x, sprite_y, sprite_x + 30, sprite_y + 40};
    const framebuffer before_theirs = desk.screen();
    for (std::int32_t y = theirs.top; y < theirs.bottom; ++y)
        for (std::int32_t x = theirs.left; x < theirs.right; ++x)
            desk.screen().at(x, y) = 0x00123456;
    tick(); // frame 1, over their drawing
    // They wipe theirs with what they saved: frame 0 of ours.
    for (std::int32_t y = theirs.top; y < theirs.bottom; ++y)
        for (std::int32_t x = theirs.left; x < theirs.right; ++x)
            desk.screen().at(x, y) = before_theirs.at(x, y);
    tick(); // frame 2
    add_front(target_b, "Other", sim::noise(73));
    fire_tick();
    EXPECT_EQ(invalidated_since(repaints), std::vector<rect>{sprite_rect});
    desk.run_message_loop();
    EXPECT_TRUE(screen_clean_except()) << "nothing drawn is left at the old place";
}

// Watching the windows under the sprite costs one rectangle query for each
// of them that is not the target, and nothing over the bare desktop. A
// window that comes under the sprite paints there, and is watched from the
// next draw on.
TEST_F(wipe, a_steady_draw_asks_only_for_the_rectangles_of_the_windows_under_the_sprite) {
    int queries = desk.rect_queries();
    tick();
    EXPECT_EQ(desk.rect_queries() - queries, 1) << "the target's, once a tick";
    add_window({300, 150, 700, 450}, "Behind", sim::noise(5));
    tick(); // it painted under the sprite: the windows there are looked up again
    queries = desk.rect_queries();
    tick();
    EXPECT_EQ(desk.rect_queries() - queries, 2);
}

// Under Wine a window moved with the sprite over it carries the sprite's
// pixels along. The wipe puts the window's own pixels back over that piece
// too, before the place it left, which the piece overlaps; the new
// placement's background holds nothing of it.
TEST_F(wipe, a_target_moved_with_the_sprite_on_it_loses_the_piece_it_carried) {
    desk.move_carrying(a, {240, 330, 640, 730});
    const rect carried{409, 330, 471, 380}; // rows 300 to 349 of the sprite, 40 right, 30 down
    ASSERT_FALSE(area_shows(carried, windows_now())) << "the move carried a piece of the sprite";
    fire_tick();
    EXPECT_TRUE(area_shows(carried, windows_now())) << "before any window repaints";
    EXPECT_EQ(invalidated_since(repaints), std::vector<rect>{});
    EXPECT_EQ(windows_invalidated_since(window_repaints), std::vector<placed_window>{});
    desk.run_message_loop();
    EXPECT_TRUE(screen_clean_except()) << "nothing of the sprite anywhere";

    tick(); // mleft = 240 + floor(0.5 * (400 - 62)) = 409, mtop = 330 - 74 = 256
    EXPECT_TRUE(sprite_on_screen(409, 256, art1, 1));
    EXPECT_TRUE(screen_clean_except(rect{409, 256, 471, 380}));
}

// Under Wine the window's own process moves its pixels, a moment after its
// rectangle changed: the tick can see the target moved before its pixels
// reach the screen, and the move can land in the middle of the wipe, after
// its look at the piece and before the background goes back, taking the
// sprite along. The piece showed neither the window's pixels nor the
// frame: the window is asked to repaint it, and does so after its move.
TEST_F(wipe, a_target_whose_pixels_move_late_loses_the_piece_it_carried_too) {
    gfx.before_next_screen_write(desk.move_then_carry(a, {240, 330, 640, 730}));
    fire_tick();
    const rect carried{409, 330, 471, 380};
    EXPECT_EQ(windows_invalidated_since(window_repaints),
              (std::vector<placed_window>{{a, carried}}));
    EXPECT_EQ(invalidated_since(repaints), std::vector<rect>{});
    desk.run_message_loop();
    EXPECT_TRUE(screen_clean_except()) << "nothing of the sprite anywhere";
}

} // namespace
} // namespace nuppel::test
