// Start-up, the first second, sending away, the close request and the end
// of the mascot.
#include "tests/engine/engine_fixture.h"

namespace nuppel::test {
namespace {

using entry = sim::sim_settings::entry;

TEST_F(engine_fixture, start_up_with_an_empty_store_switches_both_options_on) {
    EXPECT_EQ(m->state.option2, 1);
    EXPECT_EQ(m->state.option3, 1);
    EXPECT_EQ(store.reads(), (std::vector<std::string>{"option2", "option3"}));
    EXPECT_EQ(random.seeded_with(), clk.seed_value);
    EXPECT_TRUE(store.writes().empty());
}

TEST_F(engine_fixture, start_up_reads_the_stored_options) {
    store.put("nuppel", "setting", "option2", "0");
    store.put("nuppel", "setting", "option3", "0");
    restart();
    EXPECT_EQ(m->state.option2, 0);
    EXPECT_EQ(m->state.option3, 0);
    store.put("nuppel", "setting", "option3", "1");
    restart();
    EXPECT_EQ(m->state.option2, 0);
    EXPECT_EQ(m->state.option3, 1);
}

TEST_F(engine_fixture, nothing_is_drawn_in_the_first_second) {
    add_front({200, 300, 600, 700});
    desk.run_message_loop();
    timers.advance(999);
    desk.run_message_loop();
    EXPECT_EQ(gfx.screen_dc_gets(), 0);
    EXPECT_EQ(desk.invalidate_calls(), 0);
    EXPECT_FALSE(perch.visible());
    EXPECT_TRUE(screen_clean_except());

    timers.advance(1);
    EXPECT_EQ(m->state.pose, 1);
    EXPECT_TRUE(sprite_on_screen(369, 226, art1, 0));
}

// The perch window waits parked until its first placement, so an edge pose
// drawn first stores no position of its load place.
TEST_F(engine_fixture, an_edge_pose_before_any_perch_draw_saves_nothing) {
    EXPECT_EQ(perch.left(), 1024);
    EXPECT_EQ(perch.top(), 768);
    add_front({200, 300, 600, 700});
    tick();
    EXPECT_EQ(m->state.pose, 1);
    EXPECT_TRUE(store.writes().empty());
}

// A close request runs save5setting; the next run's first placement finds
// the position there.
TEST_F(engine_fixture, a_close_request_saves_the_shown_perch_for_the_next_run) {
    desk.set_foreground(0);
    tick();
    ASSERT_TRUE(perch.visible());
    perch.move(300, 200); // dragged there; the autosave keeps the state in step
    m->state.mleft = 300;
    m->state.mtop = 200;
    tick();

    m->save5setting();
    EXPECT_EQ(store.writes(), (std::vector<entry>{{"nuppel", "setting", "mleft5", "300"},
                                                  {"nuppel", "setting", "mtop5", "200"}}));
    EXPECT_FALSE(perch.visible());
    m->save5setting(); // a second close request: parked, nothing saved
    EXPECT_EQ(store.writes().size(), 2u);

    restart();
    desk.set_foreground(0);
    tick();
    EXPECT_EQ(perch.bounds(), (rect{300, 200, 408, 292}));
}

// A handler that runs inside the tick's own event processing sends the
// character away: in the rounds after a change of target, or in the perch
// draw. The tick draws nothing more (nothing would wipe it later), no tick
// draws while away, and calling it back places it afresh.
struct send_away_case {
    const char* name;
    bool change; // the tick sees a new target, which fits pose 1
};
class sent_away_in_a_tick : public engine_fixture,
                            public testing::WithParamInterface<send_away_case> {};

TEST_P(sent_away_in_a_tick, draws_nothing_more_until_called_back) {
    desk.set_foreground(0);
    tick();
    ASSERT_EQ(m->state.pose, 5);
    if (GetParam().change)
        add_front({200, 300, 600, 700});
    desk.run_message_loop();
    // Waiting in the queue when the tick begins: its first round takes it.
    desk.post([this] { m->send_away(); });
    timers.advance(1000);
    desk.run_message_loop();

    EXPECT_FALSE(perch.visible());
    EXPECT_TRUE(screen_clean_except());
    const int draws = gfx.screen_dc_gets();
    tick(3);
    EXPECT_EQ(gfx.screen_dc_gets(), draws);
    EXPECT_TRUE(screen_clean_except());

    m->call_back();
    tick();
    EXPECT_EQ(m->state.placed, 1);
    if (GetParam().change) {
        EXPECT_EQ(m->state.pose, 1);
    } else {
        EXPECT_TRUE(perch.visible());
        EXPECT_EQ(perch.bounds(), (rect{916, 636, 1024, 728}));
    }
}

INSTANTIATE_TEST_SUITE_P(pumps, sent_away_in_a_tick,
                         testing::Values(send_away_case{"in_the_perch_draw", false},
                                         send_away_case{"after_a_change", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(engine_fixture, the_mascot_gives_back_every_surface_and_dc_when_it_goes) {
    EXPECT_EQ(gfx.live_surfaces(), surfaces_before_mascot + 8) << "four sheets, four work surfaces";
    add_front({300, 20, 700, 400});
    tick(2);
    desk.set_foreground(0);
    tick(2);
    timers.destroy(main_timer);
    m.reset();
    EXPECT_EQ(gfx.live_surfaces(), surfaces_before_mascot);
    EXPECT_EQ(gfx.outstanding_screen_dcs(), 0);
    EXPECT_EQ(gfx.bad_releases(), 0);
    EXPECT_EQ(gfx.unknown_dc_blits(), 0) << "every copy named live DCs";
}

} // namespace
} // namespace nuppel::test
