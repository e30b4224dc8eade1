// The perch window's handlers on the running program: talk on a click, drag
// with the left button, and the half-second autosave.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "shell_world.h"

namespace nuppel::test {
namespace {

const std::string greeting = "ぼくヌッペル！面白そうだから君のデスクトップで遊んであげるよ\r\n"
                             "OPTIONで使いやすいように設定しておくといいよ";

TEST(talk, each_case_shows_its_text_titled_with_the_name) {
    struct row {
        double r;
        std::string text;
    };
    const std::string memory = "リソースの残りは45% なんだって！\r\n"
                               "ところで、「りそーす」って何だろうね？";
    const row rows[] = {
        {0.0, greeting},
        {0.3 - 1e-12, greeting},
        {0.3, "なーに？ぼくと話したいの？でも仕事の邪魔しちゃ悪いしなぁ"},
        {0.4, "ねーねー、今何してるの？あんまり根を詰めちゃ駄目だよっ"},
        {0.5, "あのねっ、姉妹品の「ボコ丸」ではボッコに会えるよ\r\n"
              "でも、性格悪いし口も悪いし・・・行った先でメーワクかけてるんじゃないかなぁ"},
        {0.6, "今日はねー、3月3日、\r\n時刻は9時5分だよ！"},
        {0.7 - 1e-12, "今日はねー、3月3日、\r\n時刻は9時5分だよ！"},
        {0.7, memory},
        {std::nextafter(1.0, 0.0), memory},
    };
    shell_world w;
    w.start();
    w.run_for(1000);
    w.clk.time = {3, 3, 9, 5};
    w.shell.memory = {10240000, 33554432, 50000000, 100000000};
    for (const row& r : rows) {
        w.random.queue({r.r});
        w.perch.click();
    }
    ASSERT_EQ(w.shell.messages().size(), std::size(rows));
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE("r = " + std::to_string(rows[i].r));
        EXPECT_EQ(w.shell.messages()[i].title, "ヌッペル");
        EXPECT_EQ(w.shell.messages()[i].text, rows[i].text);
    }
}

TEST(talk, clock_and_memory_are_read_at_the_click) {
    shell_world w;
    w.start();
    w.clk.time = {12, 31, 23, 59};
    w.random.queue({0.6});
    w.perch.click();
    w.shell.memory = {58000000, 200000000, 0, 0};
    w.random.queue({0.8});
    w.perch.click();
    ASSERT_EQ(w.shell.messages().size(), 2u);
    EXPECT_EQ(w.shell.messages()[0].text, "今日はねー、12月31日、\r\n時刻は23時59分だよ！");
    EXPECT_EQ(w.shell.messages()[1].text,
              "リソースの残りは28% なんだって！\r\nところで、「りそーす」って何だろうね？");
}

TEST(drag, only_with_the_left_button_held) {
    shell_world w;
    w.start();
    w.run_for(1000);
    for (int buttons = 0; buttons < 8; ++buttons) {
        SCOPED_TRACE("buttons = " + std::to_string(buttons));
        const int drags = w.perch.drags();
        w.perch.mouse_move(buttons);
        EXPECT_EQ(w.perch.drags(), drags + (buttons & 1));
    }
    EXPECT_TRUE(w.shell.messages().empty());
}

// Pressed, the perch became the foreground window: the next tick sees a new
// target and places the perch afresh, from the store the drop wrote. A place
// on the screen stays; an axis partly off it gives way to its default.
TEST(drag, the_dropped_perch_is_placed_afresh_by_the_next_tick) {
    struct row {
        std::int32_t left, top, placed_left, placed_top;
    };
    const row rows[] = {
        {300, 120, 300, 120},
        {-40, 120, shell_world::perch_default_left, 120},
        {300, 560, 300, shell_world::perch_default_top},
    };
    for (const row& r : rows) {
        SCOPED_TRACE("dropped at " + std::to_string(r.left) + ", " + std::to_string(r.top));
        shell_world w;
        w.start();
        // A titled, unexcluded window too small for any edge keeps the
        // character perched, so the covered test, which only looks at
        // excluded windows, plays no part wherever the perch is dropped.
        w.desk.activate(w.desk.add_window({{0, 0, 30, 30}, "tiny"}));
        w.run_for(1000);
        ASSERT_EQ(w.perch.left(), shell_world::perch_default_left);

        w.perch.script_drag(r.left, r.top);
        w.perch.mouse_move(1 | 2);
        EXPECT_EQ(w.desk.foreground_window(), w.perch.handle());
        EXPECT_EQ(w.store.get("nuppel", "setting", "mleft5"), std::to_string(r.left));
        EXPECT_EQ(w.store.get("nuppel", "setting", "mtop5"), std::to_string(r.top));
        w.run_for(5000);
        EXPECT_EQ(w.perch.left(), r.placed_left);
        EXPECT_EQ(w.perch.top(), r.placed_top);
        EXPECT_TRUE(w.perch.visible());
        EXPECT_EQ(w.state().pose, 5);
        EXPECT_EQ(w.store.get("nuppel", "setting", "mleft5"), std::to_string(r.placed_left));
        EXPECT_EQ(w.store.get("nuppel", "setting", "mtop5"), std::to_string(r.placed_top));
    }
}

// The system's move loop goes on dispatching timers while the user holds the
// perch, and pressed, the perch is the foreground window, a new target: a
// draw there places it afresh from the store. The store must follow the drag
// step by step, not only at the autosave's half-second.
TEST(drag, draws_during_the_drag_keep_the_window_under_the_pointer) {
    shell_world w;
    w.start();
    w.desk.activate(w.desk.add_window({{0, 0, 30, 30}, "tiny"}));
    w.run_for(1700);
    ASSERT_EQ(w.perch.left(), shell_world::perch_default_left);
    // Real timers drift apart: the autosave's phase moves off the main
    // tick's, so that the next main tick (at 2000) comes before it (at 2200).
    w.perch.set_timer_enabled(false);
    w.perch.set_timer_enabled(true);

    w.perch.script_drag(200, 150, [&] {
        w.desk.set_foreground(w.perch.handle());
        w.run_for(1000); // main ticks and autosaves inside the move loop
        EXPECT_EQ(w.perch.left(), 200);
        EXPECT_EQ(w.perch.top(), 150);
    });
    w.perch.mouse_move(1);
    EXPECT_EQ(w.store.get("nuppel", "setting", "mleft5"), "200");
    EXPECT_EQ(w.store.get("nuppel", "setting", "mtop5"), "150");

    // After the drop the ticks keep the place.
    w.run_for(2000);
    EXPECT_EQ(w.perch.left(), 200);
    EXPECT_EQ(w.perch.top(), 150);
}

// A window that comes to the front while the user holds the perch sends the
// character to its edge in the middle of the move loop: the perch is hidden
// and parked there, and that move of the program's own is reported as a step
// of the drag. The parked place is no place of the user's, and mleft/mtop
// belong to the edge pose from then on.
TEST(drag, a_window_in_front_during_the_drag_keeps_the_store_and_the_edge_pose) {
    shell_world w;
    w.start();
    w.desk.activate(w.desk.add_window({{0, 0, 30, 30}, "tiny"}));
    w.run_for(1000);
    ASSERT_EQ(w.state().pose, 5);

    const rect editor{100, 300, 600, 500};
    w.perch.script_drag(300, 200, [&] {
        w.desk.activate(w.desk.add_window({editor, "editor"}));
        w.run_for(2000); // main ticks inside the move loop: the change's, then a draw
        EXPECT_EQ(w.state().pose, 1);
        EXPECT_FALSE(w.perch.visible());
    });
    w.perch.mouse_move(1);

    EXPECT_EQ(w.store.get("nuppel", "setting", "mleft5"), "300");
    EXPECT_EQ(w.store.get("nuppel", "setting", "mtop5"), "200");
    EXPECT_EQ(w.perch.left(), shell_world::screen_w) << "still parked";
    EXPECT_EQ(w.perch.top(), shell_world::screen_h);
    // Seated 74 pixels above the editor's top edge, 62 wide, within it.
    ASSERT_EQ(w.state().mtop, editor.top - 74);
    ASSERT_GE(w.state().mleft, editor.left);
    ASSERT_LE(w.state().mleft, editor.right - 62);

    // The next draws erase and draw there, a new frame each time: the
    // figure is on the screen at its place and moves.
    const std::int32_t x = w.state().mleft, y = w.state().mtop;
    const auto block = [&] {
        std::vector<std::uint32_t> pixels;
        for (std::int32_t dy = 0; dy < 124; ++dy)
            for (std::int32_t dx = 0; dx < 62; ++dx)
                pixels.push_back(w.desk.screen().at(x + dx, y + dy));
        return pixels;
    };
    std::vector<std::uint32_t> last = block();
    for (int i = 0; i < 2; ++i) {
        w.run_for(1000);
        ASSERT_EQ(w.state().mleft, x);
        ASSERT_EQ(w.state().mtop, y);
        const sim::framebuffer windows = w.desk.render_windows();
        int drawn = 0;
        for (std::int32_t dy = 0; dy < 124; ++dy)
            for (std::int32_t dx = 0; dx < 62; ++dx)
                drawn += w.desk.screen().at(x + dx, y + dy) != windows.at(x + dx, y + dy);
        EXPECT_GT(drawn, 500) << "draw " << i;
        const std::vector<std::uint32_t> now = block();
        EXPECT_NE(now, last) << "draw " << i << " shows the same frame again";
        last = now;
    }
}

// The system's move loop takes the window along from the pointer's place at
// the message that starts it, the first motion after the press. The perch
// ends where the user lets go, with the pointer on the point of it that was
// pressed, not one motion's way short.
TEST(drag, the_perch_ends_under_the_pointer_where_the_user_lets_go) {
    struct row {
        const char* name;
        point first_motion; // from the press
    };
    const row rows[] = {{"a step up and left", {-20, -15}},
                        {"a step down and right", {7, 3}},
                        {"no way at all", {0, 0}}};
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        shell_world w;
        w.start();
        w.run_for(1000);
        ASSERT_EQ(w.perch.left(), shell_world::perch_default_left);
        const point press{shell_world::perch_default_left + 50,
                          shell_world::perch_default_top + 40};
        w.perch.script_drag(300, 200);
        w.perch.press(press);
        w.perch.mouse_move(1, {press.x + r.first_motion.x, press.y + r.first_motion.y});
        EXPECT_EQ(w.perch.left(), 300);
        EXPECT_EQ(w.perch.top(), 200);
        EXPECT_EQ(w.store.get("nuppel", "setting", "mleft5"), "300");
        EXPECT_EQ(w.store.get("nuppel", "setting", "mtop5"), "200");
    }
}

// The screen at the perch's place shows its picture: no window lies over it.
testing::AssertionResult perch_on_top(shell_world& w) {
    const rect b = w.perch.bounds();
    const sim::framebuffer& picture = w.perch.picture_pixels().pixels();
    for (std::int32_t y = b.top; y < b.bottom; ++y)
        for (std::int32_t x = b.left; x < b.right; ++x)
            if (w.desk.screen().at(x, y) != picture.at(x - b.left, y - b.top))
                return testing::AssertionFailure() << "covered at (" << x << ", " << y << ")";
    return testing::AssertionSuccess();
}

constexpr rect maximized{-8, -8, 808, 578};

// Perched over a maximized window, the user clicks the perch to talk, or
// drags it, and meanwhile another window comes to the front: stacked over
// the perch as Wine stacks a newcomer, it covers it only for a moment, not
// until the next draw, or for as long as the box is open. The activation
// stays with that window. (Between two windows of other programs, Wine
// tells the program nothing: the next draw brings the perch back.)
TEST(perch_above_others, comes_back_at_once_when_the_activation_leaves_it) {
    for (const char* during : {"while the talk box is open", "during a drag"}) {
        SCOPED_TRACE(during);
        shell_world w;
        w.start();
        w.desk.activate(w.desk.add_window({maximized, "editor", 0, sim::solid(0x00506070)}));
        w.run_for(1500);
        ASSERT_TRUE(perch_on_top(w));
        const auto another_comes_to_the_front = [&] {
            const window_handle other =
                w.desk.add_window({maximized, "other", 0, sim::solid(0x00705030)});
            w.desk.activate(other);
            w.run_for(150);
            EXPECT_TRUE(perch_on_top(w));
            EXPECT_EQ(w.desk.foreground_window(), other);
        };
        if (std::string(during) == "while the talk box is open") {
            w.shell.while_message_box = another_comes_to_the_front;
            w.perch.click();
        } else {
            w.perch.script_drag(300, 200, another_comes_to_the_front);
            w.perch.mouse_move(1);
        }
    }
}

// A click or a drag on the perch that the tick's own event processing (in
// the perch draw) takes from the queue: its modal loop runs only once the
// tick is over, and the ticks go on meanwhile.
TEST(perch_during_a_tick, a_click_or_a_drag_runs_once_the_tick_is_over) {
    for (const bool click : {true, false}) {
        SCOPED_TRACE(click ? "a click" : "a drag");
        shell_world w;
        w.start();
        w.desk.activate(w.desk.add_window({maximized, "editor"}));
        w.run_for(1000);
        ASSERT_EQ(w.state().pose, 5);
        bool ticking = true;
        int loops = 0, draws_meanwhile = -1;
        const auto modal_loop = [&] {
            ++loops;
            ticking = w.engine().ticking();
            const int before = w.gfx.screen_dc_gets();
            w.run_for(3000);
            draws_meanwhile = w.gfx.screen_dc_gets() - before;
        };
        if (click)
            w.shell.while_message_box = modal_loop;
        else
            w.perch.script_drag(300, 200, modal_loop);
        w.run_for(990);
        w.desk.post([&] {
            if (click)
                w.perch.click();
            else
                w.perch.mouse_move(1);
        });
        w.run_for(20);
        EXPECT_EQ(loops, 1);
        EXPECT_FALSE(ticking);
        EXPECT_GE(draws_meanwhile, 3) << "a tick a second while the modal loop runs";
        EXPECT_EQ(w.shell.messages().size(), click ? 1u : 0u);
        EXPECT_EQ(w.perch.drags(), click ? 0 : 1);
    }
}

TEST(autosave, both_keys_every_half_second_even_when_still) {
    shell_world w;
    w.start();
    w.run_for(1000); // the first placement starts the autosave
    ASSERT_TRUE(w.perch.timer_enabled());
    w.store.clear_log();
    w.run_for(2000);
    const std::vector<std::string> pair{"mleft5=692", "mtop5=478"};
    std::vector<std::string> expected;
    for (int i = 0; i < 4; ++i) // at 1.5, 2, 2.5 and 3 s
        expected.insert(expected.end(), pair.begin(), pair.end());
    EXPECT_EQ(w.writes(), expected);
}

TEST(autosave, stops_when_the_character_goes_to_a_window_edge) {
    shell_world w;
    w.start();
    w.run_for(1000);
    w.desk.activate(w.desk.add_window({{100, 300, 600, 500}, "editor"}));
    w.run_for(1000);
    ASSERT_EQ(w.state().pose, 1);
    w.store.clear_log();
    w.run_for(3000);
    EXPECT_TRUE(w.writes().empty());
}

// The screen shrinks under the perch, which the autosave kept storing: the
// main window hears of it and the next ticks place the perch at the smaller
// screen's default, the stored place lying on no monitor any more, and the
// autosave goes on from there.
TEST(autosave, a_screen_that_shrinks_under_the_perch_moves_it_to_the_new_default) {
    shell_world w;
    w.start();
    w.run_for(1500);
    ASSERT_EQ(w.perch.bounds().left, shell_world::perch_default_left);
    w.desk.set_screen_size(640, 480);
    w.desk.set_taskbar({0, 450, 640, 480});
    w.run_for(2000);
    EXPECT_EQ(w.perch.bounds(), (rect{532, 358, 640, 450})) << "(640 - 108, 480 - 92 - 30)";
    w.store.clear_log();
    w.run_for(500);
    EXPECT_EQ(w.writes(), (std::vector<std::string>{"mleft5=532", "mtop5=358"}));
}

} // namespace
} // namespace nuppel::test
