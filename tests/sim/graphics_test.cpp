// Surfaces, the screen's device context and pictures on the simulated desktop.
#include <gtest/gtest.h>

#include <string>

#include "platform/picture/picture_decode.h"
#include "platform/sim/sim_desktop.h"
#include "platform/sim/sim_graphics.h"

namespace nuppel::sim {
namespace {

class graphics_test : public testing::Test {
protected:
    sim_desktop desk{32, 24};
    sim_graphics gfx{desk.screen()};
};

TEST_F(graphics_test, screen_dcs_are_counted_and_only_the_handle_given_out_is_released) {
    const dc_handle a = gfx.get_screen_dc();
    const dc_handle b = gfx.get_screen_dc();
    EXPECT_NE(a, b);
    EXPECT_EQ(gfx.outstanding_screen_dcs(), 2);
    gfx.release_screen_dc(a);
    // This second release of a and the release of 0 are the two bad ones: both add to
    // bad_releases() and leave the outstanding count at 1, so b is still held.
    gfx.release_screen_dc(a);
    gfx.release_screen_dc(0);
    EXPECT_EQ(gfx.outstanding_screen_dcs(), 1);
    EXPECT_EQ(gfx.bad_releases(), 2);
    gfx.release_screen_dc(b);
    EXPECT_EQ(gfx.outstanding_screen_dcs(), 0);
    EXPECT_EQ(gfx.screen_dc_gets(), 2);
}

TEST_F(graphics_test, copies_between_the_screen_and_a_surface_go_through_their_dcs) {
    auto s = gfx.create_surface();
    s->set_size(4, 3);
    const dc_handle screen = gfx.get_screen_dc();
    // Only this pixel is coloured, and it travels from screen (10, 5) to surface (0, 0) and on to
    // screen (0, 0), which shows that both copies honour their offsets.
    desk.screen().at(10, 5) = 0x00123456;
    gfx.bitblt(s->dc(), 0, 0, 4, 3, screen, 10, 5, raster_op::srccopy);
    gfx.bitblt(screen, 0, 0, 4, 3, s->dc(), 0, 0, raster_op::srccopy);
    EXPECT_EQ(desk.screen().at(0, 0), 0x00123456u);
    EXPECT_EQ(gfx.pixels_of(s->dc())->at(0, 0), 0x00123456u);

    // A released DC, a never issued one and the null DC name nothing.
    gfx.release_screen_dc(screen);
    const framebuffer before = desk.screen();
    // The XOR matters here: after the copies above, the screen's top-left block equals the
    // surface, so a plain copy that wrongly went through would change nothing, while this one
    // would turn the pixel at (0, 0) from 0x123456 to 0.
    gfx.bitblt(screen, 0, 0, 4, 3, s->dc(), 0, 0, raster_op::srcinvert);
    gfx.bitblt(0xBAD0, 0, 0, 4, 3, s->dc(), 0, 0, raster_op::srccopy);
    gfx.bitblt(s->dc(), 0, 0, 4, 3, 0, 0, 0, raster_op::srccopy);
    EXPECT_EQ(desk.screen(), before);
    // An unknown DC counts whether it is the destination, as in the first two calls, or the
    // source, as in the third.
    EXPECT_EQ(gfx.unknown_dc_blits(), 3);
}

// As under Wine: a copy from the screen whose source reaches past an edge
// turns the whole destination block black, the part from the screen too; one
// that stays on the screen is exact, and a copy to the screen is clipped.
TEST_F(graphics_test, a_copy_from_the_screen_past_its_edge_comes_back_black) {
    // Gives every screen pixel its own colour, with x from bit 16 up and y + 1 in the low byte:
    // (26, 19) becomes 0x001A0014. The + 1 keeps (0, 0) from being black, which the checks below
    // take as the sign of a refused copy.
    for (std::int32_t y = 0; y < 24; ++y)
        for (std::int32_t x = 0; x < 32; ++x)
            desk.screen().at(x, y) =
                0x00010000u * static_cast<std::uint32_t>(x) + static_cast<std::uint32_t>(y) + 1;
    const dc_handle screen = gfx.get_screen_dc();
    auto s = gfx.create_surface();
    s->set_size(6, 5);
    // The block is 6 x 5 on a 32 x 24 screen, so (26, 19) just fits, as 26 + 6 = 32 and 19 + 5 =
    // 24, while 27 or 20 reaches one pixel too far. Four cases cross one edge each, and the last
    // lies wholly outside.
    struct {
        std::int32_t sx, sy;
        bool black;
    } cases[] = {
        {0, 0, false}, {26, 19, false}, // touching the top-left and bottom-right edges
        {-1, 3, true}, {3, -1, true},   {27, 3, true}, {3, 20, true}, {-40, -40, true},
    };
    int off_screen = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.sx) + ", " + std::to_string(c.sy));
        // A surface keeps its pixels when the size stays the same, so the detour through 0 x 0 is
        // what clears out the previous case's block.
        s->set_size(0, 0);
        s->set_size(6, 5);
        gfx.bitblt(s->dc(), 0, 0, 6, 5, screen, c.sx, c.sy, raster_op::srccopy);
        off_screen += c.black;
        EXPECT_EQ(gfx.off_screen_grabs(), off_screen);
        const framebuffer& got = *gfx.pixels_of(s->dc());
        for (std::int32_t v = 0; v < 5; ++v)
            for (std::int32_t u = 0; u < 6; ++u)
                ASSERT_EQ(got.at(u, v), c.black ? black : desk.screen().at(c.sx + u, c.sy + v))
                    << u << ", " << v;
    }

    framebuffer before = desk.screen();
    // The surface is still all black from the last case. Placed at (-2, 21), its columns run from
    // -2 to 3 and its rows from 21 to 25, of which the screen holds columns 0 to 3 and rows 21 to
    // 23.
    gfx.bitblt(screen, -2, 21, 6, 5, s->dc(), 0, 0, raster_op::srccopy);
    for (std::int32_t y = 0; y < 24; ++y)
        for (std::int32_t x = 0; x < 32; ++x)
            ASSERT_EQ(desk.screen().at(x, y), x < 4 && y >= 21 ? black : before.at(x, y))
                << x << ", " << y;
    EXPECT_EQ(gfx.off_screen_grabs(), off_screen);
    gfx.release_screen_dc(screen);
}

TEST_F(graphics_test, a_surface_keeps_its_pixels_at_the_same_size_and_starts_over_at_a_new_one) {
    auto s = gfx.create_surface();
    EXPECT_EQ(s->width(), 0);
    s->set_size(3, 2);
    framebuffer& p = *gfx.pixels_of(s->dc());
    EXPECT_EQ(p, framebuffer(3, 2, sim_graphics::fresh_colour));
    p.at(1, 1) = 0x00ABCDEF;
    s->set_size(3, 2);
    EXPECT_EQ(gfx.pixels_of(s->dc())->at(1, 1), 0x00ABCDEFu);
    // 2 x 3 has as many pixels as 3 x 2, so this also shows that the size is compared by width and
    // height rather than by area.
    s->set_size(2, 3);
    EXPECT_EQ(*gfx.pixels_of(s->dc()), framebuffer(2, 3, sim_graphics::fresh_colour));
    s->set_size(-1, 5);
    EXPECT_EQ(s->width(), 0);
    EXPECT_EQ(s->height(), 5);
}

TEST_F(graphics_test, live_surfaces_are_counted_and_a_destroyed_one_leaves_no_dc) {
    auto a = gfx.create_surface();
    auto b = gfx.load_picture(picture_id::pic2);
    EXPECT_EQ(gfx.live_surfaces(), 2);
    // The handle must be taken before the reset, since there is no surface to ask afterwards.
    const dc_handle gone = a->dc();
    a.reset();
    EXPECT_EQ(gfx.live_surfaces(), 1);
    EXPECT_EQ(gfx.pixels_of(gone), nullptr);
    EXPECT_EQ(gfx.surfaces_created(), 2);
}

TEST_F(graphics_test, a_picture_of_the_tests_own_replaces_the_file) {
    framebuffer sheet(5, 2, 0x00010203);
    sheet.at(4, 1) = white;
    gfx.set_picture(picture_id::pic3, sheet);
    auto s = gfx.load_picture(picture_id::pic3);
    EXPECT_EQ(s->width(), 5);
    EXPECT_EQ(*gfx.pixels_of(s->dc()), sheet);
}

TEST(picture_files, a_missing_file_gives_an_empty_picture_and_is_counted) {
    sim_desktop desk{8, 8};
    sim_graphics gfx{desk.screen(), "/nonexistent"};
    // A failed load still hands back a surface, so the caller gets a 0 x 0 picture and not a null
    // pointer.
    auto s = gfx.load_picture(picture_id::portrait2);
    EXPECT_EQ(s->width(), 0);
    EXPECT_EQ(s->height(), 0);
    EXPECT_EQ(gfx.picture_failures(), 1);
}

// The real pictures, through the decoder the Windows side uses too.
TEST(picture_files, the_programs_pictures_load_at_their_sizes) {
    struct {
        picture_id id;
        std::int32_t width, height;
    } pictures[] = {
        {picture_id::pic1, 248, 248},      {picture_id::pic2, 516, 104},
        {picture_id::pic3, 184, 182},      {picture_id::pic4, 216, 184},
        {picture_id::portrait0, 143, 197}, {picture_id::portrait1, 143, 197},
        {picture_id::portrait2, 143, 197}, {picture_id::portrait3, 143, 197},
    };
    sim_desktop desk{8, 8};
    sim_graphics gfx{desk.screen()};
    for (const auto& p : pictures) {
        auto s = gfx.load_picture(p.id);
        EXPECT_EQ(s->width(), p.width) << sim_graphics::file_name(p.id);
        EXPECT_EQ(s->height(), p.height) << sim_graphics::file_name(p.id);
    }
    EXPECT_EQ(gfx.picture_failures(), 0);
}

// A 3 x 2 GIF89a made by hand: a four-colour table (black, white, 0x123456,
// 0xFE0180) and the indices 2 1 0 / 3 3 2, LZW-coded with code size 2.
constexpr unsigned char tiny_gif[] = {
    0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x03, 0x00, 0x02, 0x00, 0x81, 0x00, 0x00, 0x00, 0x00,
    0x00, 0xFF, 0xFF, 0xFF, 0x12, 0x34, 0x56, 0xFE, 0x01, 0x80, 0x2C, 0x00, 0x00, 0x00, 0x00,
    0x03, 0x00, 0x02, 0x00, 0x00, 0x02, 0x04, 0x54, 0x30, 0x23, 0x05, 0x00, 0x3B};

TEST(picture_decode, a_gif_decodes_to_its_palette_colours_row_by_row) {
    auto picture = decode_gif(tiny_gif, sizeof tiny_gif);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width, 3);
    EXPECT_EQ(picture->height, 2);
    const std::vector<std::uint32_t> expected = {0x00123456, 0x00FFFFFF, 0x00000000,
                                                 0x00FE0180, 0x00FE0180, 0x00123456};
    EXPECT_EQ(picture->rgb(), expected);
    // One palette entry per colour the frame shows, and a byte per pixel.
    EXPECT_EQ(picture->palette.size(), 4u);
    EXPECT_EQ(picture->indices.size(), 6u);
    // Compares positions that share a colour, 0xFE0180 at 3 and 4 and 0x123456 at 0 and 5, and not
    // fixed index values, so the decoder may order its palette as it likes.
    EXPECT_EQ(picture->indices[3], picture->indices[4]);
    EXPECT_EQ(picture->indices[0], picture->indices[5]);
}

TEST(picture_decode, damaged_or_foreign_data_is_refused) {
    const unsigned char png_signature[] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};
    EXPECT_FALSE(decode_gif(png_signature, sizeof png_signature));
    // The signature is intact, but a GIF's header takes 6 + 7 = 13 bytes, so the last byte of the
    // screen descriptor is lacking.
    EXPECT_FALSE(decode_gif(tiny_gif, 12)) << "cut off inside the header";
    EXPECT_FALSE(decode_gif(nullptr, 0));
}

} // namespace
} // namespace nuppel::sim
