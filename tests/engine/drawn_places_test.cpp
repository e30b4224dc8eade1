// The wipe's geometry: the places a moved window carried along, and the
// parts of the sprite's place outside a window in front.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <ostream>
#include <vector>

#include "engine/drawn_places.h"
#include "ports/arithmetic.h"
#include "tests/rect_print.h"

namespace nuppel {

void PrintTo(const carried_piece& p, std::ostream* os) {
    PrintTo(p.at, os);
    *os << " moved by " << p.dx << ", " << p.dy << " with window 0x" << std::hex << p.wnd
        << std::dec;
}

namespace test {
namespace {

constexpr rect sprite{100, 100, 162, 224};

TEST(parts_outside, leave_out_just_the_overlap) {
    struct row {
        const char* name;
        rect cut;
        std::vector<rect> parts;
    } rows[] = {
        {"apart", {300, 300, 400, 400}, {sprite}},
        {"touching_edge", {162, 100, 200, 224}, {sprite}},
        {"covering", {0, 0, 500, 500}, {}},
        {"equal", sprite, {}},
        {"lower_part", {0, 150, 500, 500}, {{100, 100, 162, 150}}},
        {"left_part", {0, 0, 120, 500}, {{120, 100, 162, 224}}},
        {"inside",
         {110, 120, 150, 200},
         {{100, 100, 162, 120}, {100, 200, 162, 224}, {100, 120, 110, 200}, {150, 120, 162, 200}}},
        {"inverted", {150, 150, 110, 110}, {sprite}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(parts_outside(sprite, r.cut), r.parts);
    }
    const rect huge{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX};
    EXPECT_EQ(parts_outside(huge, sprite).size(), 4u);
    EXPECT_TRUE(parts_outside(sprite, huge).empty());
}

TEST(drawn_places, a_move_carries_the_part_over_the_window_along) {
    drawn_places d;
    d.add(sprite);
    d.add(sprite);
    EXPECT_EQ(d.places(), std::vector<rect>{sprite}) << "one place, drawn twice";

    constexpr window_handle w = 0x10020;
    d.follow_move(w, {50, 150, 400, 500}, {50, 150, 450, 500}); // only its right edge moved
    EXPECT_TRUE(d.carried().empty());
    // Rows 150 to 223 lay over the window; it went 30 right and 20 down.
    d.follow_move(w, {50, 150, 400, 500}, {80, 170, 430, 520});
    const carried_piece piece{{130, 170, 192, 244}, 30, 20, w};
    EXPECT_EQ(d.carried(), std::vector<carried_piece>{piece});
    EXPECT_EQ(d.places(), std::vector<rect>{sprite});
    // A window the sprite never lay over carries nothing; a carried copy is
    // not carried further, and the same move seen again adds nothing.
    d.follow_move(w, {300, 300, 400, 400}, {0, 0, 100, 100});
    d.follow_move(w, {50, 150, 400, 500}, {80, 170, 430, 520});
    EXPECT_EQ(d.carried(), std::vector<carried_piece>{piece});
    d.clear();
    EXPECT_TRUE(d.places().empty());
    EXPECT_TRUE(d.carried().empty());
}

TEST(drawn_places, a_move_to_the_ends_of_the_coordinates_does_not_overflow) {
    const rect corner{INT32_MAX - 10, INT32_MAX - 10, INT32_MAX, INT32_MAX};
    drawn_places d;
    d.add(corner);
    // Shifted beyond the end, the copy is clamped to nothing.
    d.follow_move(1, {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX},
                  {INT32_MAX - 1, INT32_MAX - 1, INT32_MAX, INT32_MAX});
    EXPECT_TRUE(d.carried().empty());
    // Shifted by INT32_MIN on both axes: INT32_MAX - 10 + INT32_MIN = -11.
    d.follow_move(1, {0, 0, INT32_MAX, INT32_MAX}, {INT32_MIN, INT32_MIN, 0, 0});
    EXPECT_EQ(d.carried(), (std::vector<carried_piece>{
                               {{-11, -11, -1, -1}, std::int64_t{INT32_MIN}, INT32_MIN, 1}}));
}

} // namespace
} // namespace test
} // namespace nuppel
