// The options dialog and the profile dialog on the running program.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "shell_world.h"

namespace nuppel::test {
namespace {

// On an empty store both options fall back to 1. The state is zeroed after start, so the ones
// checked at the end can only come from the dialog's own loading, which goes back to the store and
// refreshes the state as well as the boxes.
TEST(options, opening_on_an_empty_store_ticks_both) {
    shell_world w;
    w.start();
    // Clearing the log after start leaves only the reads and writes made by opening the dialog, so
    // the exact lists below hold.
    w.store.clear_log();
    w.state().option2 = w.state().option3 = 0; // shows that the opening reads afresh
    w.pick(menu_item::moption);
    EXPECT_TRUE(w.options.loaded());
    EXPECT_TRUE(w.options.visible());
    EXPECT_EQ(w.options.skip_untitled(), 1);
    EXPECT_EQ(w.options.skip_dialogs(), 1);
    EXPECT_EQ(w.state().option2, 1);
    EXPECT_EQ(w.state().option3, 1);
    EXPECT_EQ(w.store.reads(), (std::vector<std::string>{"option2", "option3"}));
    EXPECT_TRUE(w.writes().empty());
}

// Confirming does three things: it writes both options to the store, copies them to the running
// state and unloads the dialog.
TEST(options, button_stores_both_boxes_and_the_next_start_reads_them) {
    shell_world w;
    w.start();
    w.pick(menu_item::moption);
    w.options.user_set_skip_untitled(0);
    w.options.user_set_skip_dialogs(0);
    w.store.clear_log();
    w.options.click_confirm();
    EXPECT_EQ(w.writes(), (std::vector<std::string>{"option2=0", "option3=0"}));
    EXPECT_EQ(w.state().option2, 0);
    EXPECT_EQ(w.state().option3, 0);
    EXPECT_FALSE(w.options.loaded());

    shell_world next;
    // The store has to be handed over before start, because start already fills the state from it:
    // option2 and option3 are checked below before the dialog is opened.
    next.store = w.store;
    next.start();
    EXPECT_EQ(next.state().option2, 0);
    EXPECT_EQ(next.state().option3, 0);
    next.pick(menu_item::moption);
    EXPECT_EQ(next.options.skip_untitled(), 0);
    EXPECT_EQ(next.options.skip_dialogs(), 0);

    // Unchanged boxes are written all the same.
    next.store.clear_log();
    next.options.click_confirm();
    EXPECT_EQ(next.writes(), (std::vector<std::string>{"option2=0", "option3=0"}));
}

// The close box discards the edit: the state keeps 1, and the second load ticks the box again from
// the stored setting.
TEST(options, closing_without_the_button_stores_nothing) {
    shell_world w;
    w.start();
    w.pick(menu_item::moption);
    w.options.user_set_skip_untitled(0);
    w.store.clear_log();
    w.options.close_box();
    EXPECT_FALSE(w.options.loaded());
    EXPECT_TRUE(w.writes().empty());
    EXPECT_EQ(w.state().option2, 1);

    w.pick(menu_item::moption);
    EXPECT_EQ(w.options.loads(), 2);
    EXPECT_EQ(w.options.skip_untitled(), 1);
}

// Picking the menu item while the dialog is open refills the boxes without a second load. The
// boxes begin as 1 and 0 and are both flipped, so the reset is seen in each direction.
TEST(options, opening_again_while_open_drops_unconfirmed_changes) {
    shell_world w;
    w.store.put("nuppel", "setting", "option3", "0");
    w.start();
    w.pick(menu_item::moption);
    w.options.user_set_skip_untitled(0);
    w.options.user_set_skip_dialogs(1);
    w.pick(menu_item::moption);
    EXPECT_EQ(w.options.loads(), 1);
    EXPECT_TRUE(w.options.visible());
    EXPECT_EQ(w.options.skip_untitled(), 1);
    EXPECT_EQ(w.options.skip_dialogs(), 0);
}

// The option keeps whatever number is stored, but the box is ticked only when that number is
// exactly 1. A stored "2" thus gives option 2 with an empty box, while "x" falls back to the
// default 1 and ticks it.
TEST(options, only_a_stored_one_ticks_its_box) {
    struct row {
        const char* stored;
        std::int16_t option, box;
    };
    const row rows[] = {
        {"1", 1, 1}, {"0", 0, 0}, {"2", 2, 0}, {"-1", -1, 0}, {"x", 1, 1}, // no number: default
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.stored);
        shell_world w;
        w.store.put("nuppel", "setting", "option2", r.stored);
        w.start();
        w.pick(menu_item::moption);
        EXPECT_EQ(w.state().option2, r.option);
        EXPECT_EQ(w.options.skip_untitled(), r.box);
    }
}

TEST(options, the_next_tick_honours_the_button) {
    shell_world w;
    w.start();
    // An untitled window in front: kept off it while option2 is on.
    const window_handle untitled = w.desk.add_window({{100, 300, 600, 500}, ""});
    w.desk.activate(untitled);
    w.run_for(1000);
    // This has to hold before the dialog is used: if option2 did not already keep the pose at 5
    // here, the unchanged 5 after unticking would prove nothing.
    ASSERT_EQ(w.state().pose, 5);

    w.pick(menu_item::moption);
    w.options.user_set_skip_untitled(0);
    w.run_for(1000); // ticking a box alone changes nothing
    EXPECT_EQ(w.state().pose, 5);
    w.options.click_confirm();
    w.run_for(1000);
    EXPECT_EQ(w.state().target_wnd, untitled);
    EXPECT_EQ(w.state().pose, 1);
}

// The two adjacent literals join into one string, so this is a single tip and the array below
// holds ten.
const char* const friend_tip =
    "メニューにある「ボッコ」は、イタリア人のぼくの友達だよ！目つきと性格悪いけど、優しいとこもある"
    "んだよ";
// The order matters: entry k belongs to draws from k/10 up to, but not including, (k+1)/10. A draw
// of 0.25 gives entry 2 and 0.95 gives entry 9.
const char* const tips[] = {
    friend_tip,
    "もっとぼくの事が知りたい人は、ぜひ作者のHPに遊びに来てね！「ポンチャ」のコーナーにいるよ",
    "ぼくはドイツ出身だよ ドイツはとっても奇麗な国なんだ",
    "簡単なドイツ語を教えてあげるね！「Sehr erfreut:ゼールエフロイト」は「はじめまして」だよ！",
    "簡単なドイツ語を教えてあげるね！「Wie geht's?:ヴィゲッツ」は「お元気ですか？」だよ！",
    "簡単なドイツ語を教えてあげるね！「Guten Morgen:グーテンモーニン」は「おはよう」だよ！",
    "簡単なドイツ語を教えてあげるね！「Guten Tag:グーテンタグ」は「こんにちは」だよ！",
    "簡単なドイツ語を教えてあげるね！「Guten Abend:グーテンアブン」は「こんばんは」だよ！",
    "簡単なドイツ語を教えてあげるね！「Gute Nacht:グーテンナ」は「おやすみ」だよ！",
    "簡単なドイツ語を教えてあげるね！「Auf Wiedersehen:アウヴィダセン」は「さようなら」だよ！",
};

TEST(profile, each_tenth_of_the_draw_picks_its_tip) {
    shell_world w;
    w.start();
    for (int k = 0; k < 10; ++k) {
        // Both ends of each tenth are tried: for k = 3 the draws are 0.3 and a hair under 0.4, and
        // both must give tips[3].
        for (const double r : {k / 10.0, (k + 1) / 10.0 - 1e-12}) {
            SCOPED_TRACE("r = " + std::to_string(r));
            w.random.queue({r});
            w.pick(menu_item::mabout);
            EXPECT_TRUE(w.profile.visible());
            EXPECT_EQ(w.profile.portrait_tip(), tips[k]);
            // The dialog must be unloaded in each round, since a tip is drawn on loading and not
            // when an open dialog is picked again.
            w.profile.click_done();
            EXPECT_FALSE(w.profile.loaded());
        }
    }
}

// The queued draws are used up in order: 0.0 by the load, then 0.25 and 0.95 by the two moves over
// the background. Moving over the portrait must take none, or the later tips would shift.
TEST(profile, new_tip_on_load_and_on_the_background_only) {
    shell_world w;
    w.start();
    w.random.queue({0.0, 0.25, 0.95});
    w.pick(menu_item::mabout);
    EXPECT_EQ(w.profile.portrait_tip(), tips[0]);
    EXPECT_EQ(w.random.draws(), 1);

    // ABOUT while open shows it again: no new load, no new tip.
    w.pick(menu_item::mabout);
    EXPECT_EQ(w.profile.loads(), 1);
    EXPECT_EQ(w.random.draws(), 1);
    EXPECT_EQ(w.profile.portrait_tip(), tips[0]);

    w.profile.move_over_portrait();
    EXPECT_EQ(w.random.draws(), 1);
    w.profile.move_over_background();
    EXPECT_EQ(w.profile.portrait_tip(), tips[2]);
    w.profile.move_over_background();
    EXPECT_EQ(w.profile.portrait_tip(), tips[9]);
}

struct blink_change {
    std::int64_t at_ms; // since the dialog was loaded
    int frame;
    friend bool operator==(const blink_change&, const blink_change&) = default;
};

// GoogleTest prints the elements of a failed vector comparison through this operator; without it
// they would show as raw bytes.
std::ostream& operator<<(std::ostream& os, const blink_change& c) {
    return os << "{" << c.at_ms << " ms, frame " << c.frame << "}";
}

// The view keeps its changes across loads, so a caller passes the earlier count as from to skip
// them, and start to make the times relative to one opening.
std::vector<blink_change> changes_since(const sim::sim_profile_view& view, std::int64_t start,
                                        std::size_t from = 0) {
    std::vector<blink_change> out;
    const auto& all = view.portrait_changes();
    for (std::size_t i = from; i < all.size(); ++i)
        out.push_back({all[i].at_ms - start, all[i].frame});
    return out;
}

// The first blink starts after five ticks of 500 ms. Its steps last 100, 200 and 50 ms, and nine
// more ticks of 500 ms follow: 2850 + 4500 = 7350. A full cycle is therefore 4500 + 350 = 4850 ms,
// longer than the first wait of 2500.
TEST(profile, blinks_every_four_point_eight_five_seconds) {
    shell_world w;
    w.start();
    w.run_for(330); // any moment after start-up
    const std::int64_t opened = w.timers.now_ms();
    w.pick(menu_item::mabout);
    EXPECT_EQ(w.profile.portrait(), 0);
    EXPECT_EQ(w.profile.timer_interval(), 500);

    w.run_for(2500 - 1);
    EXPECT_TRUE(w.profile.portrait_changes().empty());
    w.run_for(1);
    EXPECT_EQ(w.profile.portrait(), 2);
    EXPECT_EQ(w.profile.timer_interval(), 100);
    w.run_for(100);
    EXPECT_EQ(w.profile.portrait(), 3);
    EXPECT_EQ(w.profile.timer_interval(), 200);
    w.run_for(200);
    EXPECT_EQ(w.profile.portrait(), 2);
    EXPECT_EQ(w.profile.timer_interval(), 50);
    w.run_for(50);
    EXPECT_EQ(w.profile.portrait(), 1);
    EXPECT_EQ(w.profile.timer_interval(), 500);

    // The steps above add up to 2850 ms, so this ends 10000 ms after opening, short of the third
    // blink at 7350 + 4850 = 12200.
    w.run_for(10000 - 2850);
    const std::vector<blink_change> expected{
        {2500, 2}, {2600, 3}, {2800, 2}, {2850, 1}, // half closed, closed, half closed, open
        {7350, 2}, {7450, 3}, {7650, 2}, {7700, 1}, // 4.85 s later
    };
    EXPECT_EQ(changes_since(w.profile, opened), expected);
}

// Loading again resets the frame to 0 and the interval to 500, but not the position in the blink.
// The next step therefore comes at 500 ms with frame 2, the one that follows frame 3, rather than
// after a fresh wait of 2500.
TEST(profile, reopened_during_a_blink_it_opens_with_open_eyes_and_finishes_the_blink) {
    shell_world w;
    w.start();
    w.pick(menu_item::mabout);
    w.run_for(2600); // eyes just closed
    ASSERT_EQ(w.profile.portrait(), 3);
    EXPECT_EQ(w.prog->engine().state.option2, 1); // the program runs on meanwhile
    w.profile.close_box();
    w.run_for(3000); // closed: no blink steps
    EXPECT_EQ(w.profile.portrait_changes().size(), 2u);

    const std::size_t before = w.profile.portrait_changes().size();
    const std::int64_t reopened = w.timers.now_ms();
    w.pick(menu_item::mabout);
    EXPECT_EQ(w.profile.loads(), 2);
    EXPECT_EQ(w.profile.portrait(), 0);
    EXPECT_EQ(w.profile.timer_interval(), 500);
    // Long enough to see the next blink begin at 5050, and short of its second step, due 100 ms
    // later at 5150.
    w.run_for(5100);
    // The rest of the blink, then eight steps of 500 ms to the next one.
    const std::vector<blink_change> expected{{500, 2}, {550, 1}, {5050, 2}};
    EXPECT_EQ(changes_since(w.profile, reopened, before), expected);
}

} // namespace
} // namespace nuppel::test
