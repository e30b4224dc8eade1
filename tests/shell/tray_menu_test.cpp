// The tray icon, its notifications and the popup menu's items: start-up,
// send away and call back, END and the main window's close request.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "shell_world.h"
#include "tests/rect_print.h"

namespace nuppel::test {
namespace {

using sim::program_ended;
using sim::sim_main_window;

const std::string present = "ボッコのところに遊びにやる";
const std::string away = "戻っておいで";

TEST(start_up, icon_options_and_a_parked_perch_with_nothing_drawn_in_the_first_second) {
    shell_world w;
    w.clk.seed_value = 777;
    w.start();

    EXPECT_EQ(w.random.seeded_with(), 777u);
    EXPECT_EQ(w.store.reads(), (std::vector<std::string>{"option2", "option3"}));
    EXPECT_EQ(w.state().option2, 1);
    EXPECT_EQ(w.state().option3, 1);
    ASSERT_EQ(w.tray.requests().size(), 1u);
    EXPECT_TRUE(w.tray.requests()[0].add);
    EXPECT_EQ(w.tray.tip(), "クリックするとメニューが出るよ!");
    EXPECT_FALSE(w.perch.visible());
    EXPECT_EQ(w.perch.left(), 800);
    EXPECT_EQ(w.perch.top(), 600);
    EXPECT_FALSE(w.mainform.visible());
    EXPECT_TRUE(w.mainform.timer_enabled());
    EXPECT_EQ(w.mainform.menu_caption(menu_item::mhide), present);

    w.run_for(999);
    EXPECT_EQ(w.state().pose, 0);
    EXPECT_FALSE(w.perch.visible());
    w.run_for(1);
    EXPECT_EQ(w.state().pose, 5); // no foreground window: the character perches
    EXPECT_TRUE(w.perch.visible());
}

TEST(start_up, the_perch_window_is_loaded_after_the_icon_and_without_it_the_program_runs_on) {
    for (const bool can_be_made : {true, false}) {
        SCOPED_TRACE(can_be_made ? "perch made" : "perch cannot be made");
        shell_world w;
        w.perch.cannot_be_made = !can_be_made;
        bool icon_before_perch = false;
        w.perch.on_load = [&] { icon_before_perch = w.tray.present(); };
        w.start();
        EXPECT_TRUE(icon_before_perch);
        EXPECT_TRUE(w.tray.present());
        if (can_be_made) {
            EXPECT_NE(w.perch.handle(), 0u);
            EXPECT_FALSE(w.perch.visible());
            continue;
        }
        EXPECT_EQ(w.perch.handle(), 0u);

        // No edge fits: nothing is drawn, nothing is stored.
        w.run_for(3000);
        EXPECT_EQ(w.gfx.screen_dc_gets(), 0);
        EXPECT_TRUE(w.nothing_drawn());
        // An edge still works, and leaving for it stores no perch position.
        const window_handle editor =
            w.desk.add_window({{100, 300, 600, 500}, "editor", 0, sim::solid(0x00336699u)});
        w.desk.activate(editor);
        w.run_for(1000);
        EXPECT_EQ(w.state().pose, 1);
        EXPECT_FALSE(w.nothing_drawn());
        EXPECT_TRUE(w.writes().empty());
        // So do the menu's items.
        w.pick(menu_item::mhide);
        EXPECT_EQ(w.mainform.menu_caption(menu_item::mhide), away);
        EXPECT_TRUE(w.nothing_drawn());
        w.pick(menu_item::mhide);
        w.desk.activate(w.desk.add_window({{-4, -4, 804, 604}, "maximized"}));
        w.run_for(2000);
        EXPECT_TRUE(w.nothing_drawn());
        w.mainform.script_pick(menu_item::mend);
        EXPECT_THROW(w.mainform.tray_callback(517), program_ended);
        EXPECT_FALSE(w.tray.present());
        EXPECT_TRUE(w.writes().empty());
        EXPECT_EQ(w.gfx.outstanding_screen_dcs(), 0);
    }
}

TEST(tray_notification, only_a_button_release_opens_the_menu) {
    struct row {
        int x;
        bool opens;
    };
    const row rows[] = {
        {512, false}, // WM_MOUSEMOVE
        {513, false}, // WM_LBUTTONDOWN
        {515, false}, // WM_LBUTTONDBLCLK
        {516, false}, // WM_RBUTTONDOWN
        {517, true},  // WM_RBUTTONUP
        {514, true},  // WM_LBUTTONUP
        {519, false}, // WM_MBUTTONDOWN
        {0, false},   {-1, false},
    };
    for (const row& r : rows) {
        SCOPED_TRACE("x = " + std::to_string(r.x));
        shell_world w;
        w.start();
        if (r.opens)
            w.mainform.script_dismiss();
        // An ignored message pops nothing up; a popup with nothing scripted
        // would throw.
        EXPECT_NO_THROW(w.mainform.tray_callback(r.x));
        EXPECT_EQ(w.mainform.popups().size(), r.opens ? 1u : 0u);
        EXPECT_EQ(w.mainform.changes().empty(), !r.opens);
        EXPECT_FALSE(w.mainform.visible());
    }
}

// Beside a taller monitor, the primary's bottom-right corner lies on that
// monitor: the window shows beyond the corner of the virtual screen instead.
TEST(tray_notification, the_window_shows_off_every_monitor) {
    shell_world w;
    w.start();
    w.desk.set_monitors({{0, 0, 800, 600}, {800, -100, 1824, 668}});
    w.run_for(1000);
    w.mainform.script_dismiss();
    w.mainform.tray_callback(514);
    ASSERT_EQ(w.mainform.popups().size(), 1u);
    EXPECT_EQ(w.mainform.popups()[0].left, 1824);
    EXPECT_EQ(w.mainform.popups()[0].top, 668);
}

TEST(tray_notification, dismissed_menu_changes_nothing_and_the_window_only_showed_off_screen) {
    shell_world w;
    w.start();
    w.run_for(1000); // perched
    w.store.clear_log();
    const mascot_state before = w.state();

    // A paint waiting in the queue is dispatched before the menu comes up.
    bool waiting_event_ran_before_popup = false;
    w.desk.post([&] { waiting_event_ran_before_popup = w.mainform.popups().empty(); });
    w.mainform.script_dismiss();
    w.mainform.tray_callback(514);

    EXPECT_TRUE(waiting_event_ran_before_popup);
    ASSERT_EQ(w.mainform.popups().size(), 1u);
    EXPECT_TRUE(w.mainform.popups()[0].visible);
    using change = sim_main_window::change;
    const auto& changes = w.mainform.changes();
    ASSERT_EQ(changes.size(), 3u);
    EXPECT_EQ(changes[0].what, change::moved);
    EXPECT_EQ(changes[1].what, change::shown);
    EXPECT_EQ(changes[2].what, change::hidden);
    for (const auto& c : changes) {
        // Wholly beyond the bottom-right corner of the screen.
        EXPECT_EQ(c.left, 800);
        EXPECT_EQ(c.top, 600);
    }
    EXPECT_FALSE(w.mainform.visible());

    EXPECT_EQ(w.mainform.menu_caption(menu_item::mhide), present);
    EXPECT_TRUE(w.mainform.timer_enabled());
    EXPECT_TRUE(w.perch.visible());
    EXPECT_TRUE(w.tray.present());
    EXPECT_TRUE(w.writes().empty());
    EXPECT_EQ(w.state().placed, before.placed);
    EXPECT_EQ(w.state().perch_tick, before.perch_tick);
    EXPECT_EQ(w.state().pose, before.pose);
    EXPECT_FALSE(w.options.loaded());
    EXPECT_FALSE(w.profile.loaded());
}

TEST(shell_restart, the_icon_comes_back_with_the_same_record_and_nothing_else_happens) {
    shell_world w;
    w.start();
    w.run_for(2000); // perched, autosave running
    w.store.clear_log();
    const mascot_state before = w.state();
    const int repaints = w.desk.invalidate_calls();

    w.tray.shell_restarted();
    ASSERT_FALSE(w.tray.present());
    // The restarted shell's broadcast, and a second one while the icon is
    // back: each only asks for the icon again.
    for (int broadcast = 1; broadcast <= 2; ++broadcast) {
        SCOPED_TRACE("broadcast " + std::to_string(broadcast));
        w.mainform.taskbar_created();
        EXPECT_TRUE(w.tray.present());
        EXPECT_EQ(w.tray.tip(), "クリックするとメニューが出るよ!");
        ASSERT_EQ(w.tray.requests().size(), 1u + broadcast);
        EXPECT_TRUE(w.tray.requests().back().add);
        EXPECT_EQ(w.tray.requests().back().tip, "クリックするとメニューが出るよ!");
    }

    EXPECT_TRUE(w.mainform.popups().empty());
    EXPECT_TRUE(w.mainform.changes().empty());
    EXPECT_TRUE(w.mainform.timer_enabled());
    EXPECT_EQ(w.mainform.menu_caption(menu_item::mhide), present);
    EXPECT_TRUE(w.writes().empty());
    EXPECT_EQ(w.desk.invalidate_calls(), repaints);
    EXPECT_TRUE(w.perch.visible());
    EXPECT_EQ(w.state().placed, before.placed);
    EXPECT_EQ(w.state().perch_tick, before.perch_tick);
    EXPECT_EQ(w.state().pose, before.pose);
}

// A tray notification that the tick's own event processing takes from the
// queue: in the perch draw, or in the rounds after a change of target.
struct pumping_tick {
    const char* name;
    bool change; // the tick sees a new target, which fits pose 1
};
const pumping_tick pumping_ticks[] = {{"inside the perch draw", false},
                                      {"after a change of target", true}};

// Perched after one tick; `t.change` puts an editor in front for the next
// one. Then the release over the icon waits in the queue as the next tick
// begins, so that the tick's first round of event processing takes it.
void notify_during_next_tick(shell_world& w, const pumping_tick& t) {
    w.start();
    w.run_for(1000);
    ASSERT_EQ(w.state().pose, 5);
    if (t.change)
        w.desk.activate(w.desk.add_window({{100, 300, 600, 500}, "editor"}));
    w.run_for(990);
    w.desk.post([&w] { w.mainform.tray_callback(517); });
    w.run_for(10);
}

TEST(tray_during_a_tick,
     the_menu_opens_only_once_the_tick_is_over_and_ticks_go_on_while_it_is_open) {
    for (const pumping_tick& t : pumping_ticks) {
        SCOPED_TRACE(t.name);
        shell_world w;
        bool ticking = true;
        int held_dcs = -1, draws_while_open = -1;
        rect perch_bounds{};
        w.mainform.while_menu_open = [&] {
            ticking = w.engine().ticking();
            held_dcs = w.gfx.outstanding_screen_dcs();
            perch_bounds = w.perch.bounds();
            const int before = w.gfx.screen_dc_gets();
            w.run_for(3000);
            draws_while_open = w.gfx.screen_dc_gets() - before;
        };
        w.mainform.script_dismiss();
        notify_during_next_tick(w, t);

        ASSERT_EQ(w.mainform.popups().size(), 1u);
        EXPECT_FALSE(ticking);
        EXPECT_EQ(held_dcs, 0);
        if (!t.change) { // the perch was drawn whole before the menu came up
            EXPECT_EQ(perch_bounds.right - perch_bounds.left, 108);
            EXPECT_EQ(perch_bounds.bottom - perch_bounds.top, 92);
        }
        EXPECT_GE(draws_while_open, 3); // a tick a second while the menu is open
        EXPECT_FALSE(w.mainform.visible());
        EXPECT_EQ(w.state().pose, t.change ? 1 : 5);
    }
}

TEST(tray_during_a_tick, send_away_from_that_menu_leaves_nothing_drawn) {
    for (const pumping_tick& t : pumping_ticks) {
        SCOPED_TRACE(t.name);
        shell_world w;
        w.mainform.script_pick(menu_item::mhide);
        notify_during_next_tick(w, t);

        ASSERT_EQ(w.mainform.menu_caption(menu_item::mhide), away);
        EXPECT_FALSE(w.perch.visible());
        EXPECT_TRUE(w.nothing_drawn());
        w.run_for(3000);
        EXPECT_TRUE(w.nothing_drawn());
        EXPECT_EQ(w.gfx.outstanding_screen_dcs(), 0);
    }
}

TEST(send_away, hides_the_perch_where_it_is_and_call_back_places_it_afresh) {
    shell_world w;
    w.start();
    w.run_for(1000); // first placement at the default place
    w.perch.script_drag(300, 200);
    w.perch.mouse_move(1);
    w.run_for(500); // the autosave takes the dropped position
    w.run_for(500); // and a perch draw shows it there
    ASSERT_EQ(w.perch.left(), 300);
    ASSERT_TRUE(w.perch.visible());
    EXPECT_EQ(w.state().placed, 1);
    EXPECT_NE(w.state().perch_tick, 0);

    w.store.clear_log();
    const int repaints = w.desk.invalidate_calls();
    const int taskbar_queries = w.desk.taskbar_queries();
    w.pick(menu_item::mhide);

    EXPECT_EQ(w.mainform.menu_caption(menu_item::mhide), away);
    EXPECT_FALSE(w.mainform.timer_enabled());
    EXPECT_EQ(w.state().placed, 0);
    EXPECT_EQ(w.state().perch_tick, 0);
    EXPECT_FALSE(w.perch.visible());
    // Only hidden: neither parked nor saved, its autosave left running.
    EXPECT_EQ(w.perch.left(), 300);
    EXPECT_EQ(w.perch.top(), 200);
    EXPECT_TRUE(w.writes().empty());
    EXPECT_TRUE(w.perch.timer_enabled());
    EXPECT_EQ(w.desk.invalidate_calls(), repaints) << "perched, nothing was drawn on the screen";
    EXPECT_FALSE(w.mainform.visible());

    // Away: no tick draws, while the autosave keeps writing the same place.
    w.run_for(3000);
    EXPECT_EQ(w.state().perch_tick, 0);
    EXPECT_FALSE(w.perch.visible());
    EXPECT_EQ(w.desk.taskbar_queries(), taskbar_queries);
    ASSERT_FALSE(w.writes().empty());
    for (const std::string& write : w.writes())
        EXPECT_TRUE(write == "mleft5=300" || write == "mtop5=200") << write;

    // Back: the first tick one interval later places the perch afresh, from
    // the stored position.
    w.store.clear_log();
    w.pick(menu_item::mhide);
    EXPECT_EQ(w.mainform.menu_caption(menu_item::mhide), present);
    EXPECT_TRUE(w.mainform.timer_enabled());
    w.run_for(999);
    EXPECT_FALSE(w.perch.visible());
    w.run_for(1);
    EXPECT_EQ(w.desk.taskbar_queries(), taskbar_queries + 1);
    EXPECT_EQ(w.state().placed, 1);
    EXPECT_TRUE(w.perch.visible());
    EXPECT_EQ(w.perch.left(), 300);
    EXPECT_EQ(w.perch.top(), 200);
}

// Sending away, END and the close request wipe a sprite on a window edge as a
// change of target does: its saved background goes back at once, whoever
// repaints late, and no window, nor the whole screen, is asked to repaint.
TEST(wipe, send_away_end_and_close_put_the_background_back_and_repaint_nothing) {
    struct action {
        const char* name;
        std::function<void(shell_world&)> run;
    };
    const action actions[] = {
        {"send away", [](shell_world& w) { w.pick(menu_item::mhide); }},
        {"END",
         [](shell_world& w) {
             w.mainform.script_pick(menu_item::mend);
             EXPECT_THROW(w.mainform.tray_callback(517), program_ended);
         }},
        {"close request",
         [](shell_world& w) { EXPECT_THROW(w.mainform.request_close(), program_ended); }},
    };
    for (const action& a : actions) {
        SCOPED_TRACE(a.name);
        shell_world w;
        w.start();
        w.desk.activate(
            w.desk.add_window({{100, 300, 600, 500}, "editor", 0, sim::solid(0x00336699u)}));
        w.run_for(1000);
        ASSERT_EQ(w.state().pose, 1);
        ASSERT_FALSE(w.nothing_drawn());
        // Drawn on the screen by someone else, far from the sprite.
        const std::uint32_t theirs = 0x00ABCDEFu;
        w.desk.screen().at(10, 10) = theirs;
        const std::size_t before = w.desk.invalidated().size();
        const std::size_t windows_before = w.desk.windows_invalidated().size();

        a.run(w);
        EXPECT_EQ(w.desk.invalidated().size(), before);
        EXPECT_EQ(w.desk.windows_invalidated().size(), windows_before);
        EXPECT_EQ(w.desk.screen().at(10, 10), theirs) << "the rest of the screen is not repainted";
        w.desk.screen().at(10, 10) = w.desk.render_windows().at(10, 10);
        EXPECT_TRUE(w.nothing_drawn()) << "before any window repainted";
    }
}

TEST(end, repaints_removes_the_icon_and_ends_without_writing) {
    for (const bool sent_away : {false, true}) {
        SCOPED_TRACE(sent_away ? "while away" : "while present");
        shell_world w;
        w.start();
        w.run_for(2000); // perched, autosave running
        if (sent_away)
            w.pick(menu_item::mhide);
        w.store.clear_log();
        const int repaints = w.desk.invalidate_calls();

        w.mainform.script_pick(menu_item::mend);
        EXPECT_THROW(w.mainform.tray_callback(517), program_ended);

        EXPECT_TRUE(w.mainform.ended());
        EXPECT_TRUE(w.writes().empty());
        EXPECT_FALSE(w.tray.present());
        EXPECT_FALSE(w.tray.requests().back().add);
        EXPECT_EQ(w.desk.invalidate_calls(), repaints) << "nothing was drawn on the screen";
        // Nothing of the notification handler runs on after the end.
        EXPECT_EQ(w.mainform.changes().back().what, sim_main_window::change::shown);
    }
}

TEST(close_request, saves_a_shown_perch_then_wipes_and_removes_the_icon) {
    shell_world w;
    w.start();
    w.run_for(1000);
    w.perch.script_drag(250, 150);
    w.perch.mouse_move(1);
    w.store.clear_log();
    const int repaints = w.desk.invalidate_calls();

    EXPECT_THROW(w.mainform.request_close(), program_ended);

    // The window's own position, read back from it.
    EXPECT_EQ(w.writes(), (std::vector<std::string>{"mleft5=250", "mtop5=150"}));
    EXPECT_FALSE(w.perch.visible());
    EXPECT_EQ(w.perch.left(), 800);
    EXPECT_EQ(w.perch.top(), 600);
    EXPECT_FALSE(w.perch.timer_enabled());
    EXPECT_FALSE(w.tray.present());
    EXPECT_EQ(w.desk.invalidate_calls(), repaints) << "perched, nothing was drawn on the screen";
    EXPECT_TRUE(w.mainform.ended());
}

TEST(close_request, a_parked_perch_saves_nothing) {
    struct row {
        const char* name;
        bool on_edge; // parked by an edge pose rather than never placed
    };
    for (const row r : {row{"never placed", false}, row{"parked by an edge pose", true}}) {
        SCOPED_TRACE(r.name);
        shell_world w;
        w.start();
        if (r.on_edge) {
            w.run_for(1000); // perched first
            w.desk.activate(w.desk.add_window({{100, 300, 600, 500}, "editor"}));
            w.run_for(1000);
            ASSERT_EQ(w.state().pose, 1);
        }
        w.store.clear_log();
        EXPECT_THROW(w.mainform.request_close(), program_ended);
        EXPECT_TRUE(w.writes().empty());
        EXPECT_TRUE(w.mainform.ended());
        EXPECT_FALSE(w.tray.present());
    }
}

} // namespace
} // namespace nuppel::test
