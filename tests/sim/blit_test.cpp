// BitBlt on pixel grids: the three raster operations bit for bit, and the
// clipping against both grids whatever the coordinates.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <ostream>

#include "platform/sim/blit.h"

namespace nuppel::sim {
namespace {

// Fills small framebuffers with known pixels, calls blit and compares what the destination then
// holds with an expected result. Raster operations are checked from a table of single pixels, and
// clipping by a parameterized test whose cases share one per-pixel model. That model works out in
// 64 bits which source pixel, if there is one, each destination pixel should receive. Extreme
// 32-bit positions and sizes go through the same check as ordinary ones, and a last test copies a
// grid onto itself.
constexpr std::int32_t i32min = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t i32max = std::numeric_limits<std::int32_t>::max();

TEST(blit, raster_operations_act_on_the_bits_of_each_pixel) {
    // One pixel each: source s over destination d.
    struct row {
        raster_op op;
        // The top byte stays zero in the expected values: ~0x00CC00FF is 0xFF33FF00, and the
        // source 0x00F0F0F0 masks that to 0x0030F000. Two rows chain: white erased over 0x00123456
        // gives 0x00EDCBA9, and white inverted over that gives 0x00123456 back.
        std::uint32_t s, d, expected;
    } rows[] = {
        {raster_op::srccopy, 0x00123456, 0x00ABCDEF, 0x00123456},
        // src & ~dst
        {raster_op::srcerase, 0x00FFFFFF, 0x00000000, 0x00FFFFFF},
        {raster_op::srcerase, 0x00FFFFFF, 0x00FFFFFF, 0x00000000},
        {raster_op::srcerase, 0x00000000, 0x00123456, 0x00000000},
        {raster_op::srcerase, 0x00FFFFFF, 0x00123456, 0x00EDCBA9},
        {raster_op::srcerase, 0x00F0F0F0, 0x00CC00FF, 0x0030F000},
        // src ^ dst
        {raster_op::srcinvert, 0x00FFFFFF, 0x00EDCBA9, 0x00123456},
        {raster_op::srcinvert, 0x00000000, 0x00123456, 0x00123456},
        {raster_op::srcinvert, 0x000F0F0F, 0x00FF00FF, 0x00F00FF0},
    };
    for (const row& r : rows) {
        framebuffer src(1, 1, r.s), dst(1, 1, r.d);
        blit(dst, 0, 0, 1, 1, src, 0, 0, r.op);
        EXPECT_EQ(dst.at(0, 0), r.expected) << std::hex << "op " << static_cast<std::uint32_t>(r.op)
                                            << " s " << r.s << " d " << r.d;
    }
}

TEST(blit, an_unknown_raster_operation_changes_nothing) {
    // The two grids start with different pixels, so falling back to a plain copy would show.
    framebuffer src(2, 2, white), dst(2, 2, 0x00123456);
    blit(dst, 0, 0, 2, 2, src, 0, 0, static_cast<raster_op>(0x00BB0226)); // MERGEPAINT
    EXPECT_EQ(dst, framebuffer(2, 2, 0x00123456));
}

// Every pixel of either grid is told apart by its value.
std::uint32_t src_pixel(std::int64_t x, std::int64_t y) {
    // The row sits in bits 8 to 15 and the column in the low byte, so values stay distinct while
    // both are below 256: (3, 2) gives 0x00A00203 here and 0x00500203 in dst_pixel.
    return 0x00A00000u | static_cast<std::uint32_t>(y << 8) | static_cast<std::uint32_t>(x);
}
std::uint32_t dst_pixel(std::int64_t x, std::int64_t y) {
    return 0x00500000u | static_cast<std::uint32_t>(y << 8) | static_cast<std::uint32_t>(x);
}

struct clip_case {
    const char* name;
    // Destination corner, block size, then the source pixel that maps to that corner.
    std::int32_t x, y, w, h, sx, sy;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// clip_case.
void PrintTo(const clip_case& c, std::ostream* os) { *os << c.name; }

class blit_clipping : public testing::TestWithParam<clip_case> {};

// A copy takes part only where the destination pixel lies in the w x h block
// at (x, y) and the source pixel it maps to lies inside the source.
TEST_P(blit_clipping, copies_exactly_the_pixels_inside_both_grids) {
    const clip_case& c = GetParam();
    // The grids differ in both width and height, so clipping against the wrong one gives a wrong
    // pixel.
    framebuffer src(7, 5), dst(6, 4);
    for (std::int32_t y = 0; y < src.height; ++y)
        for (std::int32_t x = 0; x < src.width; ++x)
            src.at(x, y) = src_pixel(x, y);
    for (std::int32_t y = 0; y < dst.height; ++y)
        for (std::int32_t x = 0; x < dst.width; ++x)
            dst.at(x, y) = dst_pixel(x, y);

    blit(dst, c.x, c.y, c.w, c.h, src, c.sx, c.sy, raster_op::srccopy);

    for (std::int64_t y = 0; y < dst.height; ++y)
        for (std::int64_t x = 0; x < dst.width; ++x) {
            // With c.x at i32min, column 0 gives u = 2147483648, one more than 32 bits can hold.
            const std::int64_t u = x - c.x, v = y - c.y;
            // In negative_source, destination (4, 2) has u = 3 and v = 2, so it reads source (0,
            // 0); columns left of 4 map to negative source columns and keep their value.
            const std::int64_t from_x = c.sx + u, from_y = c.sy + v;
            const bool inside = u >= 0 && u < c.w && v >= 0 && v < c.h && from_x >= 0 &&
                                from_x < src.width && from_y >= 0 && from_y < src.height;
            const std::uint32_t expected = inside ? src_pixel(from_x, from_y) : dst_pixel(x, y);
            ASSERT_EQ(dst.at(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)), expected)
                << "at (" << x << ", " << y << ")";
        }
}

// The lambda makes each name part of a test name, so names must be unique and use only letters,
// digits and underscores. In ends_just_before_the_grid the block's exclusive right edge is
// -2147483647 + 2147483647 = 0, so column 0 stays untouched.
INSTANTIATE_TEST_SUITE_P(
    cases, blit_clipping,
    testing::Values(clip_case{"inside", 1, 1, 3, 2, 2, 1},
                    clip_case{"negative_destination", -2, -1, 4, 3, 0, 0},
                    clip_case{"negative_source", 1, 0, 4, 4, -3, -2},
                    clip_case{"past_right_and_bottom", 4, 3, 5, 5, 0, 0},
                    clip_case{"source_past_its_edges", 0, 0, 6, 4, 5, 3},
                    clip_case{"larger_than_both", -10, -10, 100, 100, -5, -5},
                    clip_case{"zero_width", 0, 0, 0, 3, 0, 0},
                    clip_case{"negative_size", 2, 2, -2, -2, 0, 0},
                    clip_case{"far_left_huge_width", i32min, 0, i32max, 4, 0, 0},
                    clip_case{"ends_just_before_the_grid", i32min + 1, 0, i32max, 4, 0, 0},
                    clip_case{"starts_at_int_max", i32max, i32max, i32max, i32max, 0, 0},
                    clip_case{"huge_block_from_slightly_left", -2, -1, i32max, i32max, 0, 0},
                    clip_case{"source_at_int_min", 0, 0, 5, 5, i32min, i32min},
                    clip_case{"source_at_int_max", 0, 0, i32max, i32max, i32max, i32max},
                    clip_case{"source_offset_into_huge_block", 0, 0, i32max, 3, i32min + 3, 1}),
    [](const testing::TestParamInfo<clip_case>& info) { return info.param.name; });

TEST(blit, a_copy_within_one_grid_reads_the_pixels_as_they_were) {
    // Moving a row one pixel right over itself: each pixel takes its left
    // neighbour's old value, not the value just written.
    framebuffer g(4, 1);
    for (std::int32_t x = 0; x < 4; ++x)
        g.at(x, 0) = 0x10u * static_cast<std::uint32_t>(x + 1);
    // The row 10 20 30 40 (hex) must become 10 10 20 30; writing in place from left to right would
    // spread the first value and give 10 10 10 10.
    blit(g, 1, 0, 3, 1, g, 0, 0, raster_op::srccopy);
    EXPECT_EQ(g.at(0, 0), 0x10u);
    EXPECT_EQ(g.at(1, 0), 0x10u);
    EXPECT_EQ(g.at(2, 0), 0x20u);
    EXPECT_EQ(g.at(3, 0), 0x30u);
}

} // namespace
} // namespace nuppel::sim
