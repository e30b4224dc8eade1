// The program's own sprite sheets drawn by the engine: wherever their mask is
// white the background comes through unchanged, in every pose.
#include <ostream>

#include "tests/engine/engine_fixture.h"

namespace nuppel::test {
namespace {

// Runs one tick for each pose over noisy windows, then compares the sprite's rectangle on the
// screen pixel by pixel with values worked out from the sheet itself. The pose is asserted first,
// because the row's sheet, frame and size hold for that pose only. For the edge poses the place
// comes from the row, not from the engine's state, so a misplaced sprite fails as a wrong pixel.
struct art_case {
    const char* name;
    rect target;
    picture_id sheet;
    int pose, frame;
    std::int32_t w, h, mleft, mtop; // r = 0.5, as in the edge-pose tests
};

void PrintTo(const art_case& c, std::ostream* os) { *os << c.name; }

class real_art : public engine_fixture, public testing::WithParamInterface<art_case> {
protected:
    real_art() : engine_fixture(false) {}
};

TEST_P(real_art, shows_the_figure_over_any_background) {
    const art_case& c = GetParam();
    add_window({0, 0, 1024, 728}, "Backdrop", sim::noise(61));
    add_front(c.target, "Editor", sim::noise(62));
    tick();
    ASSERT_EQ(m->state.pose, c.pose);
    // The perch is a window of its own, so its place is read from it; the perched row's 0, 0 goes
    // unused.
    const std::int32_t x0 = c.pose == 5 ? perch.left() : c.mleft;
    const std::int32_t y0 = c.pose == 5 ? perch.top() : c.mtop;

    auto sheet_surface = gfx.load_picture(c.sheet);
    const framebuffer& sheet = *gfx.pixels_of(sheet_surface->dc());
    ASSERT_EQ(gfx.picture_failures(), 0);
    int figure = 0;
    for (std::int32_t v = 0; v < c.h; ++v)
        for (std::int32_t u = 0; u < c.w; ++u) {
            // Frames lie side by side, pictures above masks: the right edge's frame 2 starts at
            // column 2 * 46 = 92, its mask at row 91.
            const std::int32_t sx = c.frame * c.w + u;
            const bool inside = sheet.at(sx, c.h + v) == black;
            figure += inside;
            const std::uint32_t want = inside ? sheet.at(sx, v) : behind(x0 + u, y0 + v);
            ASSERT_EQ(desk.screen().at(x0 + u, y0 + v), want)
                << describe(x0 + u, y0 + v, desk.screen().at(x0 + u, y0 + v), want);
        }
    // An all-white mask would let the loop pass on bare background; the seated figure needs more
    // than 62 * 124 / 10 = 768 pixels.
    EXPECT_GT(figure, c.w * c.h / 10) << "the figure is there";
}

INSTANTIATE_TEST_SUITE_P(
    sheets, real_art,
    testing::Values(
        art_case{"seated", {200, 300, 600, 700}, picture_id::pic1, 1, 0, 62, 124, 369, 226},
        art_case{"lying", {200, 60, 600, 700}, picture_id::pic2, 2, 0, 129, 52, 335, 9},
        art_case{"left_edge", {300, 20, 700, 400}, picture_id::pic3, 3, 0, 46, 91, 261, 164},
        art_case{"right_edge", {10, 20, 500, 400}, picture_id::pic3, 4, 2, 46, 91, 492, 164},
        art_case{"perched", {-8, -8, 1032, 736}, picture_id::pic4, 5, 0, 108, 92, 0, 0}),
    [](const testing::TestParamInfo<art_case>& info) { return info.param.name; });

} // namespace
} // namespace nuppel::test
