// A change of target on the running program: the tick that sees it wipes the
// sprite and draws nothing, so that the windows repaint first; a tick a
// moment later puts the character on the new target, well before the next
// second's tick.
#include <functional>
#include <ostream>

#include <gtest/gtest.h>

#include "shell_world.h"

namespace nuppel::test {
namespace {

constexpr rect window_a{100, 300, 500, 500};
constexpr rect window_b{450, 150, 750, 400};
constexpr rect maximized{-8, -8, 808, 578};

// How many pixels of the w x h block at (x, y) differ from what the windows
// show there: the character's figure, where it is drawn.
int drawn_in(shell_world& w, std::int32_t x, std::int32_t y, std::int32_t width,
             std::int32_t height) {
    const sim::framebuffer windows = w.desk.render_windows();
    int drawn = 0;
    for (std::int32_t dy = 0; dy < height; ++dy)
        for (std::int32_t dx = 0; dx < width; ++dx)
            if (windows.contains(x + dx, y + dy))
                drawn += w.desk.screen().at(x + dx, y + dy) != windows.at(x + dx, y + dy);
    return drawn;
}

struct change_case {
    const char* name;
    rect first;                                              // the target before
    std::function<void(shell_world&, window_handle)> change; // with the first target
    rect then;                                               // the target after
};

void PrintTo(const change_case& c, std::ostream* os) { *os << c.name; }

class change_of_target : public testing::TestWithParam<change_case> {};

TEST_P(change_of_target, puts_the_character_on_the_new_target_a_moment_after_the_tick_that_saw_it) {
    const change_case& c = GetParam();
    shell_world w;
    w.start();
    const window_handle first = w.desk.add_window({c.first, "editor"});
    w.desk.activate(first);
    w.run_for(1500); // the first tick, at 1 s, draws
    c.change(w, first);
    w.run_for(500); // the tick at 2 s sees the change
    EXPECT_EQ(w.state().pose, 0) << "the tick that sees the change draws nothing";
    EXPECT_TRUE(w.nothing_drawn());
    w.run_for(60);
    // Seated on the new target's top edge, the perch gone.
    EXPECT_EQ(w.state().pose, 1);
    EXPECT_EQ(w.state().mtop, c.then.top - 74);
    EXPECT_FALSE(w.perch.visible());
    EXPECT_GT(drawn_in(w, w.state().mleft, w.state().mtop, 62, 124), 500);
    EXPECT_FALSE(w.mainform.follow_up_pending());
    w.run_for(1000);
    EXPECT_EQ(w.state().mtop, c.then.top - 74) << "the next tick draws there again";
}

INSTANTIATE_TEST_SUITE_P(
    changes, change_of_target,
    testing::Values(
        change_case{"another_window_in_front", window_a,
                    [](shell_world& w, window_handle) {
                        w.desk.activate(w.desk.add_window({window_b, "other"}));
                    },
                    window_b},
        change_case{"the_target_moved", window_a,
                    [](shell_world& w, window_handle a) { w.desk.set_bounds(a, window_b); },
                    window_b},
        // Perched over a maximized window, which is then restored.
        change_case{"a_maximized_target_restored", maximized,
                    [](shell_world& w, window_handle a) { w.desk.set_bounds(a, window_a); },
                    window_a}),
    [](const testing::TestParamInfo<change_case>& info) { return info.param.name; });

// Called back after another window came to the front meanwhile: the first
// tick sees the change, and the character is on the new window a moment
// after it, not a second later.
TEST(call_back, after_a_change_while_away_puts_the_character_on_the_new_target_at_once) {
    shell_world w;
    w.start();
    w.desk.activate(w.desk.add_window({window_a, "editor"}));
    w.run_for(1500);
    w.pick(menu_item::mhide);
    w.desk.activate(w.desk.add_window({window_b, "other"}));
    w.run_for(3000);
    w.pick(menu_item::mhide);
    w.run_for(1000);
    EXPECT_EQ(w.state().pose, 0);
    w.run_for(60);
    EXPECT_EQ(w.state().pose, 1);
    EXPECT_EQ(w.state().mtop, window_b.top - 74);
    EXPECT_GT(drawn_in(w, w.state().mleft, w.state().mtop, 62, 124), 500);
}

// A change seen by that quick tick too (the window is still being moved)
// waits for the next second's tick: no tick follows a follow-up.
TEST(change_of_target, seen_again_by_the_tick_after_it_waits_for_the_next_second) {
    shell_world w;
    w.start();
    const window_handle a = w.desk.add_window({window_a, "editor"});
    w.desk.activate(a);
    w.run_for(1500);
    w.desk.set_bounds(a, window_b);
    w.run_for(520);
    w.desk.set_bounds(a, maximized);
    w.run_for(40); // the follow-up at 2.05 s sees a change again
    EXPECT_FALSE(w.mainform.follow_up_pending());
    EXPECT_EQ(w.state().pose, 0);
    EXPECT_FALSE(w.perch.visible());
    w.run_for(1000); // the tick at 3 s draws: perched
    EXPECT_EQ(w.state().pose, 5);
    EXPECT_TRUE(w.perch.visible());
}

} // namespace
} // namespace nuppel::test
