// Where the dialogs open with two monitors, and how they lay themselves out
// at a monitor's DPI: opened there, or moved there while open.
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "shell/options_layout.h"
#include "shell/profile_layout.h"
#include "shell_world.h"
#include "tests/rect_print.h"

namespace nuppel::test {
namespace {

// The primary 800 x 600, a second monitor of 1280 right of it, and where a
// case asks for it, a third one left of and above the primary.
constexpr rect primary{0, 0, 800, 600};
constexpr rect second{800, 0, 2080, 600};
constexpr rect third{-1024, -200, 0, 568};

struct two_monitors : shell_world {
    explicit two_monitors(bool with_third = false) {
        if (with_third)
            desk.set_monitors({primary, second, third});
        else
            desk.add_monitor_right(second.right - second.left);
        start();
    }

    sim::sim_dialog_window& open(menu_item item) {
        pick(item);
        if (item == menu_item::moption)
            return options;
        return profile;
    }

    // The second monitor at 144 DPI, and the dialog opened with the pointer
    // on it.
    sim::sim_dialog_window& open_on_the_second_at_144_dpi(menu_item item) {
        dialog_screen.set_dpi(1, 144);
        dialog_screen.move_pointer(1500, 300);
        return open(item);
    }

    void close_both() {
        if (options.loaded())
            options.close_box();
        if (profile.loaded())
            profile.close_box();
    }
};

// Its middle is the monitor's, to the pixel a halving rounds away, and all of
// it lies on the monitor.
testing::AssertionResult centred_on_monitor(const rect& window, const rect& monitor) {
    const std::int64_t dx = std::int64_t{window.left} + window.right - monitor.left - monitor.right;
    const std::int64_t dy = std::int64_t{window.top} + window.bottom - monitor.top - monitor.bottom;
    const bool inside = window.left >= monitor.left && window.top >= monitor.top &&
                        window.right <= monitor.right && window.bottom <= monitor.bottom;
    if (dx >= -1 && dx <= 1 && dy >= -1 && dy <= 1 && inside)
        return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << "(" << window.left << ", " << window.top << ")-(" << window.right << ", "
           << window.bottom << ") is not centred on (" << monitor.left << ", " << monitor.top
           << ")-(" << monitor.right << ", " << monitor.bottom << ")";
}

TEST(dialog_screens, each_dialog_opens_on_the_monitor_with_the_pointer) {
    struct pointer_case {
        const char* what;
        std::int32_t x, y;
        rect monitor;
    };
    const pointer_case cases[] = {
        {"on the primary", 400, 300, primary},
        {"on the second", 1500, 100, second},
        {"on the seam, the second's first column", 800, 599, second},
        {"right of every monitor: the nearest", 3000, 300, second},
        {"above the primary: the nearest", 100, -50, primary},
        {"on a monitor left of and above the primary", -500, -100, third},
        {"below that one: the nearest", -300, 700, third},
    };
    for (const menu_item item : {menu_item::moption, menu_item::mabout}) {
        for (const pointer_case& c : cases) {
            SCOPED_TRACE(std::string(item == menu_item::moption ? "OPTION " : "ABOUT ") + c.what);
            two_monitors w(true);
            w.dialog_screen.move_pointer(c.x, c.y);
            EXPECT_TRUE(centred_on_monitor(w.open(item).window(), c.monitor));
        }
    }
}

TEST(dialog_screens, an_open_dialog_stays_where_it_is_until_it_is_loaded_again) {
    two_monitors w;
    w.dialog_screen.move_pointer(400, 300);
    const rect first = w.open(menu_item::moption).window();
    w.dialog_screen.move_pointer(1500, 300);
    EXPECT_EQ(w.open(menu_item::moption).window(), first);
    w.close_both();
    EXPECT_TRUE(centred_on_monitor(w.open(menu_item::moption).window(), second));
}

// At 144 DPI every control stands at its twips over 10 and is at least that
// large; the portrait is the picture drawn 1.5 times, 214 x 295 in its
// 2-pixel border; the client area holds every shown control.
TEST(dialog_screens, opened_on_a_144_dpi_monitor_it_is_laid_out_at_144_dpi) {
    for (const menu_item item : {menu_item::moption, menu_item::mabout}) {
        SCOPED_TRACE(item == menu_item::moption ? "OPTION" : "ABOUT");
        two_monitors w;
        const sim::sim_dialog_window& dialog = w.open_on_the_second_at_144_dpi(item);
        EXPECT_EQ(dialog.dpi(), 144);
        EXPECT_TRUE(centred_on_monitor(dialog.window(), second));
        const dialog_layout& layout = item == menu_item::moption ? options_layout : profile_layout;
        const dialog_pixels& pixels = dialog.pixels();
        EXPECT_GE(pixels.client.width, layout.client_width / 10);
        EXPECT_GE(pixels.client.height, layout.client_height / 10);
        for (std::size_t i = 0; i < layout.controls.size(); ++i) {
            const control_layout& c = layout.controls[i];
            const rect& r = pixels.controls[i];
            SCOPED_TRACE(c.name);
            EXPECT_EQ(r.left, c.left / 10);
            EXPECT_EQ(r.top, c.top / 10);
            if (c.size_to_content)
                continue;
            EXPECT_GE(r.right - r.left, c.width / 10);
            EXPECT_GE(r.bottom - r.top, c.height / 10);
            if (c.visible) {
                EXPECT_LE(r.right, pixels.client.width);
                EXPECT_LE(r.bottom, pixels.client.height);
            }
        }
    }
    two_monitors w;
    const sim::sim_dialog_window& about = w.open_on_the_second_at_144_dpi(menu_item::mabout);
    EXPECT_EQ(about.pixels().controls[1], (rect{12, 12, 12 + 214 + 4, 12 + 295 + 4}));
}

// Dragged so that most of it lies on a monitor of another DPI, a dialog
// takes that DPI's fonts and layout at the place it was dragged to: it is
// then what it is when opened there. Dragged back, it is its 96-DPI self to
// the pixel again. Less than half of it across the seam changes nothing.
TEST(dialog_screens, moved_to_a_monitor_of_another_dpi_it_lays_itself_out_there) {
    for (const menu_item item : {menu_item::moption, menu_item::mabout}) {
        SCOPED_TRACE(item == menu_item::moption ? "OPTION" : "ABOUT");
        two_monitors opened_there;
        const dialog_pixels at_144 = opened_there.open_on_the_second_at_144_dpi(item).pixels();

        two_monitors w;
        w.dialog_screen.set_dpi(1, 144);
        w.dialog_screen.move_pointer(400, 300);
        sim::sim_dialog_window& dialog = w.open(item);
        ASSERT_EQ(dialog.dpi(), 96);
        const rect window_96 = dialog.window();
        const dialog_pixels at_96 = dialog.pixels();
        const std::int32_t width = window_96.right - window_96.left;
        const std::int32_t height = window_96.bottom - window_96.top;

        // Just under half of it across the seam: still on the primary.
        dialog.user_move(second.left - width / 2 - 1, 100);
        EXPECT_EQ(dialog.dpi(), 96);
        EXPECT_EQ(dialog.window(), (rect{second.left - width / 2 - 1, 100,
                                         second.left + width - width / 2 - 1, 100 + height}));

        dialog.user_move(second.left - width / 2 + 1, 100);
        EXPECT_EQ(dialog.dpi(), 144);
        EXPECT_EQ(dialog.pixels().client, at_144.client);
        EXPECT_EQ(dialog.pixels().controls, at_144.controls);
        const extent outer = sim::sim_dialog_window::outer_size(at_144.client, 144);
        const std::int32_t left = second.left - width / 2 + 1;
        EXPECT_EQ(dialog.window(), (rect{left, 100, left + outer.width, 100 + outer.height}));

        dialog.user_move(200, 150);
        EXPECT_EQ(dialog.dpi(), 96);
        EXPECT_EQ(dialog.pixels().client, at_96.client);
        EXPECT_EQ(dialog.pixels().controls, at_96.controls);
        EXPECT_EQ(dialog.window(), (rect{200, 150, 200 + width, 150 + height}));
    }
}

} // namespace
} // namespace nuppel::test
