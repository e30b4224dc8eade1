// The two dialogs as data: what a toolkit layer relies on to build either of
// them (unique ids, controls inside the client area, geometry in whole pixels
// at 15 twips a pixel, the tab order, the fonts), a few values anchored in
// pixels where a slip would show at once, twips in pixels at every scale, and
// the dialogs laid out at a DPI and placed on a monitor.
#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "shell/dialog_geometry.h"
#include "shell/options_layout.h"
#include "shell/profile_layout.h"
#include "tests/rect_print.h"

namespace nuppel {
namespace {

constexpr int twips_per_pixel = 15;

const dialog_layout* const both[] = {&options_layout, &profile_layout};

const control_layout* find(const dialog_layout& layout, std::string_view name) {
    auto it = std::find_if(layout.controls.begin(), layout.controls.end(),
                           [&](const control_layout& c) { return c.name == name; });
    return it == layout.controls.end() ? nullptr : &*it;
}

int tab_index(const dialog_layout& layout, std::string_view name) {
    const control_layout* c = find(layout, name);
    return c ? static_cast<int>(c - layout.controls.data()) : -1;
}

TEST(dialog_layouts, ids_and_names_are_unique_within_each_dialog) {
    for (const dialog_layout* layout : both) {
        SCOPED_TRACE(layout->caption);
        std::set<int> ids;
        std::set<std::string> names;
        for (const control_layout& c : layout->controls) {
            EXPECT_TRUE(ids.insert(c.id).second) << c.name << ": id " << c.id << " used twice";
            EXPECT_TRUE(names.insert(c.name).second) << c.name << " used twice";
        }
    }
}

// Only the hidden portrait frames lie beyond the client area, and wholly.
TEST(dialog_layouts, every_shown_control_lies_inside_the_client_area) {
    for (const dialog_layout* layout : both) {
        SCOPED_TRACE(layout->caption);
        for (const control_layout& c : layout->controls) {
            SCOPED_TRACE(c.name);
            EXPECT_GT(c.width, 0);
            EXPECT_GT(c.height, 0);
            if (c.visible) {
                EXPECT_GE(c.left, 0);
                EXPECT_GE(c.top, 0);
                EXPECT_LE(c.left + c.width, layout->client_width);
                EXPECT_LE(c.top + c.height, layout->client_height);
            } else {
                EXPECT_EQ(c.kind, control_kind::picture);
                EXPECT_GE(c.left, layout->client_width);
            }
        }
    }
}

// The dialogs were laid out in pixels: every twips value is a whole number of
// them at 15 twips a pixel, so at 96 DPI nothing is rounded.
TEST(dialog_layouts, geometry_is_whole_pixels_at_15_twips_a_pixel) {
    for (const dialog_layout* layout : both) {
        SCOPED_TRACE(layout->caption);
        EXPECT_EQ(layout->client_width % twips_per_pixel, 0);
        EXPECT_EQ(layout->client_height % twips_per_pixel, 0);
        for (const control_layout& c : layout->controls) {
            SCOPED_TRACE(c.name);
            for (int twips : {c.left, c.top, c.width, c.height})
                EXPECT_EQ(twips % twips_per_pixel, 0) << twips;
        }
    }
}

// A font of its own is always the Japanese UI font in the Shift-JIS charset;
// the other controls take the dialog's font.
TEST(dialog_layouts, fonts_of_their_own_are_the_japanese_gothic) {
    for (const dialog_layout* layout : both) {
        SCOPED_TRACE(layout->caption);
        for (const control_layout& c : layout->controls) {
            if (c.font.face == nullptr)
                continue;
            SCOPED_TRACE(c.name);
            EXPECT_EQ(std::string(c.font.face), "ＭＳ Ｐゴシック");
            EXPECT_EQ(c.font.charset, 128);
            EXPECT_GT(c.font.points, 0);
        }
    }
}

// Where 1440 / DPI is whole, twips become pixels by integer division by that
// factor; at 192 DPI, where it is 7.5, 15 twips are exactly 2 pixels and the
// rest of a pixel is dropped. The twips are the dialogs' own sizes and the
// values around a whole pixel.
TEST(twips_to_pixels, across_scales) {
    const int twips[] = {0, 1, 9, 10, 11, 14, 15, 16, 120, 180, 255, 1095, 3255, 3375, 3495, 5295};
    struct whole_factor {
        int dpi, twips_per_pixel;
    };
    for (const whole_factor scale : {whole_factor{96, 15}, {120, 12}, {144, 10}, {240, 6}}) {
        for (const int t : twips) {
            EXPECT_EQ(twips_to_pixels(t, scale.dpi), t / scale.twips_per_pixel)
                << t << " twips at " << scale.dpi << " DPI";
        }
    }
    for (const int t : twips)
        EXPECT_EQ(twips_to_pixels(t, 192), t * 2 / 15) << t << " twips at 192 DPI";

    // The options dialog's client width at 144 DPI: 337.5 pixels, cut to 337.
    EXPECT_EQ(twips_to_pixels(3375, 144), 337);
    // The largest twips value at the largest common scale does not overflow.
    EXPECT_EQ(twips_to_pixels(INT_MAX, 480), INT_MAX / 3);
}

bool inside(const rect& r, int x, int y) {
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

// Every pixel of the control is painted exactly once: by the picture where it
// reaches, by the dialog's colour elsewhere.
TEST(picture_paint, each_pixel_once) {
    struct paint_case {
        const char* what;
        int width, height, picture_width, picture_height;
    };
    const paint_case cases[] = {
        {"sized to its picture", 7, 5, 7, 5},
        {"larger than its picture", 7, 5, 4, 3},
        {"wider only", 7, 5, 4, 5},
        {"taller only", 7, 5, 7, 3},
        {"smaller than its picture", 4, 3, 7, 5},
        {"no picture", 7, 5, 0, 0},
        {"no client area", 0, 0, 7, 5},
    };
    for (const paint_case& c : cases) {
        SCOPED_TRACE(c.what);
        const picture_paint plan =
            plan_picture_paint(c.width, c.height, c.picture_width, c.picture_height);
        for (int y = -1; y <= c.height; ++y) {
            for (int x = -1; x <= c.width; ++x) {
                const bool in_item = x >= 0 && y >= 0 && x < c.width && y < c.height;
                const bool under_picture = in_item && x < c.picture_width && y < c.picture_height;
                int paints = inside(plan.picture, x, y) ? 1 : 0;
                for (const rect& r : plan.background)
                    paints += inside(r, x, y) ? 1 : 0;
                EXPECT_EQ(inside(plan.picture, x, y), under_picture) << "at " << x << "," << y;
                EXPECT_EQ(paints, in_item ? 1 : 0) << "paints at " << x << "," << y;
            }
        }
    }
}

TEST(dialog_layouts, the_button_leads_the_tab_order) {
    // The button has the focus when the options open, so Enter confirms.
    EXPECT_EQ(tab_index(options_layout, "Command1"), 0);
    EXPECT_EQ(tab_index(options_layout, "Check2"), 1);
    EXPECT_EQ(tab_index(options_layout, "Check3"), 2);

    const int button = tab_index(profile_layout, "Command1");
    ASSERT_GE(button, 0);
    for (const char* text : {"Text1", "Text2", "Text4"})
        EXPECT_LT(button, tab_index(profile_layout, text)) << text;
}

// Anchors, in pixels: each dialog's caption and client area, its button, and
// one control of each other kind.
TEST(dialog_layouts, anchored_values_in_pixels) {
    struct anchor {
        const dialog_layout* layout;
        const char* name;
        control_kind kind;
        int left, top, width, height;
    };
    const anchor anchors[] = {
        {&options_layout, "Command1", control_kind::push_button, 128, 48, 89, 20},
        {&options_layout, "Check3", control_kind::check_box, 8, 24, 217, 17},
        {&profile_layout, "Command1", control_kind::push_button, 264, 200, 81, 25},
        {&profile_layout, "Picture1_0", control_kind::picture, 8, 8, 147, 201},
        {&profile_layout, "Label1", control_kind::label, 168, 8, 105, 41},
        {&profile_layout, "Text4", control_kind::text_box, 8, 216, 129, 12},
    };
    for (const anchor& a : anchors) {
        SCOPED_TRACE(std::string(a.layout->caption) + " " + a.name);
        const control_layout* c = find(*a.layout, a.name);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->kind, a.kind);
        EXPECT_EQ(c->left, a.left * twips_per_pixel);
        EXPECT_EQ(c->top, a.top * twips_per_pixel);
        EXPECT_EQ(c->width, a.width * twips_per_pixel);
        EXPECT_EQ(c->height, a.height * twips_per_pixel);
    }

    EXPECT_EQ(std::string(options_layout.caption), "OPTION");
    EXPECT_EQ(options_layout.client_width, 225 * twips_per_pixel);
    EXPECT_EQ(options_layout.client_height, 73 * twips_per_pixel);
    EXPECT_EQ(std::string(profile_layout.caption), "何かご用？");
    EXPECT_EQ(profile_layout.client_width, 353 * twips_per_pixel);
    EXPECT_EQ(profile_layout.client_height, 233 * twips_per_pixel);
    EXPECT_TRUE(options_layout.close_box);
    EXPECT_TRUE(profile_layout.close_box);

    const control_layout* check2 = find(options_layout, "Check2");
    ASSERT_NE(check2, nullptr);
    EXPECT_EQ(std::string(check2->text), "タイトルの無いウインドウには現れない");
    ASSERT_NE(check2->tooltip, nullptr);
    EXPECT_EQ(std::string(check2->tooltip),
              "スタートアップフォームとか、タイトルの無いウインドウには現れないようにできるよ");

    const control_layout* name = find(profile_layout, "Label1");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(std::string(name->text), "ヌプ丸");
    EXPECT_EQ(name->font.points, 26.25);
    EXPECT_EQ(name->text_colour, 0xFF4683u);
}

// The portrait's four frames: the first shown, the three others hidden, each
// picture naming its own frame.
TEST(dialog_layouts, the_portrait_shows_frame_0_and_holds_the_other_three_hidden) {
    for (int frame = 0; frame < 4; ++frame) {
        const std::string name = "Picture1_" + std::to_string(frame);
        SCOPED_TRACE(name);
        const control_layout* c = find(profile_layout, name);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->kind, control_kind::picture);
        EXPECT_EQ(c->picture, frame);
        EXPECT_EQ(c->visible, frame == 0);
    }
}

// The contact texts and the mail program are the program's own: checked by
// their shape, not their letters.
TEST(dialog_layouts, the_profile_contacts_are_a_home_page_and_two_addresses) {
    const control_layout* home = find(profile_layout, "Text1");
    ASSERT_NE(home, nullptr);
    EXPECT_TRUE(std::string_view(home->text).starts_with("http://www.example.com/")) << home->text;
    std::set<std::string> addresses;
    for (const char* mail : {"Text2", "Text4"}) {
        const control_layout* c = find(profile_layout, mail);
        ASSERT_NE(c, nullptr);
        const std::string_view address = c->text;
        EXPECT_TRUE(address.ends_with("@example.com")) << address;
        EXPECT_GT(address.size(), std::string_view("@example.com").size()) << address;
        addresses.insert(std::string(address));
    }
    EXPECT_EQ(addresses.size(), 2u) << "two different addresses";
    const control_layout* mail_program = find(profile_layout, "Label4");
    ASSERT_NE(mail_program, nullptr);
    EXPECT_FALSE(std::string_view(mail_program->text).empty());
}

rect box_at_96(const control_layout& c) {
    return {c.left / twips_per_pixel, c.top / twips_per_pixel, (c.left + c.width) / twips_per_pixel,
            (c.top + c.height) / twips_per_pixel};
}

// At 96 DPI the dialogs are their layouts to the pixel, however wide their
// texts measure: the boxes were fitted to them there. The controls sized to
// their contents take what was measured, and only they.
TEST(lay_out, at_96_dpi_the_layouts_to_the_pixel) {
    for (const dialog_layout* layout : both) {
        SCOPED_TRACE(layout->caption);
        const extent client{layout->client_width / twips_per_pixel,
                            layout->client_height / twips_per_pixel};
        std::vector<extent> wide, small;
        for (const control_layout& c : layout->controls) {
            const rect box = box_at_96(c);
            const extent own{box.right - box.left, box.bottom - box.top};
            wide.push_back(c.size_to_content ? own : extent{1000, 1000});
            small.push_back(c.size_to_content ? extent{10, 5} : own);
        }
        struct measured {
            const char* what;
            std::vector<extent> content;
        };
        for (const measured& m :
             {measured{"nothing measured", {}}, measured{"texts wider than their boxes", wide},
              measured{"contents smaller than their boxes", small}}) {
            SCOPED_TRACE(m.what);
            const dialog_pixels pixels = lay_out(*layout, 96, m.content);
            EXPECT_EQ(pixels.client, client);
            ASSERT_EQ(pixels.controls.size(), layout->controls.size());
            for (std::size_t i = 0; i < layout->controls.size(); ++i) {
                const control_layout& c = layout->controls[i];
                SCOPED_TRACE(c.name);
                rect want = box_at_96(c);
                if (c.size_to_content && !m.content.empty()) {
                    want.right = want.left + m.content[i].width;
                    want.bottom = want.top + m.content[i].height;
                }
                EXPECT_EQ(pixels.controls[i], want);
            }
        }
    }
}

// Away from 96 DPI every control stands where its twips put it; a box grows
// to a content that the rounded-down box does not hold, the client area
// grows to hold a shown control that then reaches past it, and a hidden one
// never grows it. Client 3000 x 1500 twips: 300 x 150 pixels at 144 DPI.
TEST(lay_out, elsewhere_boxes_grow_to_their_contents) {
    const auto box = [](control_kind kind, const char* name, int left, int top, int width,
                        int height) {
        return control_layout{.kind = kind,
                              .name = name,
                              .id = 0,
                              .left = left,
                              .top = top,
                              .width = width,
                              .height = height};
    };
    std::array<control_layout, 5> controls{
        box(control_kind::label, "fits", 150, 150, 1005, 180),
        box(control_kind::label, "taller", 150, 450, 1005, 180),
        box(control_kind::text_box, "past the edge", 1500, 150, 1500, 180),
        box(control_kind::label, "sized to its text", 150, 900, 1500, 180),
        box(control_kind::picture, "hidden", 4500, 150, 1500, 1500),
    };
    controls[3].size_to_content = true;
    controls[4].visible = false;
    const dialog_layout fixture{.caption = "fixture",
                                .client_width = 3000,
                                .client_height = 1500,
                                .close_box = true,
                                .controls = controls};
    const extent content[] = {{90, 18}, {100, 21}, {163, 18}, {40, 20}, {500, 900}};
    const dialog_pixels pixels = lay_out(fixture, 144, content);
    // 1005 twips are 100.5 pixels at 144 DPI, 100 once rounded down.
    const rect want[] = {
        {15, 15, 115, 33},  // the box holds its 90 x 18: kept
        {15, 45, 115, 66},  // 100 wide fits, 21 high grows it from 18
        {150, 15, 313, 33}, // 163 wide grows it from 150, past the client's 300
        {15, 90, 55, 110},  // its text's size
        {450, 15, 950, 915} // hidden beyond the client: grown, but the client is not
    };
    ASSERT_EQ(pixels.controls.size(), std::size(want));
    for (std::size_t i = 0; i < std::size(want); ++i)
        EXPECT_EQ(pixels.controls[i], want[i]) << controls[i].name;
    EXPECT_EQ(pixels.client, (extent{313, 150}));
}

// The portrait at 144 DPI: 143 x 197 pixels drawn 214 x 295 (half pixels
// dropped), in its border of 2 pixels a side, at 12, 12.
TEST(lay_out, the_portrait_scales_with_the_dialog) {
    struct scale {
        int dpi;
        extent picture;
    };
    for (const scale s : {scale{96, {143, 197}},
                          {120, {178, 246}},
                          {144, {214, 295}},
                          {192, {286, 394}},
                          {288, {429, 591}}}) {
        EXPECT_EQ(picture_at({143, 197}, s.dpi), s.picture) << s.dpi << " DPI";
    }
    std::vector<extent> content(profile_layout.controls.size());
    const int portrait = tab_index(profile_layout, "Picture1_0");
    ASSERT_GE(portrait, 0);
    content[static_cast<std::size_t>(portrait)] = {214 + 4, 295 + 4};
    const dialog_pixels pixels = lay_out(profile_layout, 144, content);
    EXPECT_EQ(pixels.controls[static_cast<std::size_t>(portrait)], (rect{12, 12, 230, 311}));
    EXPECT_EQ(pixels.client, (extent{529, 349}));
}

// In the middle of the monitor, wherever it lies: the primary, one left of
// or above it at negative coordinates, a monitor smaller than the window;
// rectangles at the ends of the coordinates do not overflow.
TEST(centred_on, the_middle_of_any_monitor) {
    struct placement {
        const char* what;
        rect monitor;
        extent window;
        rect want;
    };
    const placement cases[] = {
        {"the primary", {0, 0, 1024, 768}, {231, 98}, {396, 335, 627, 433}},
        {"right of it", {1024, 0, 2304, 1024}, {359, 258}, {1484, 383, 1843, 641}},
        {"left of it", {-1280, 0, 0, 1024}, {359, 258}, {-820, 383, -461, 641}},
        {"above it", {0, -768, 1024, 0}, {231, 98}, {396, -433, 627, -335}},
        {"smaller than the window", {0, 0, 300, 200}, {359, 258}, {-29, -29, 330, 229}},
        {"at the far end",
         {INT32_MAX - 100, INT32_MAX - 100, INT32_MAX, INT32_MAX},
         {50, 50},
         {INT32_MAX - 75, INT32_MAX - 75, INT32_MAX - 25, INT32_MAX - 25}},
        {"wider than the coordinates", {INT32_MIN, 0, INT32_MAX, 100}, {50, 50}, {-26, 25, 24, 75}},
    };
    for (const placement& p : cases)
        EXPECT_EQ(centred_on(p.monitor, p.window), p.want) << p.what;
}

} // namespace
} // namespace nuppel
