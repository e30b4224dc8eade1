// The two dialogs as data: geometry against the pixel sizes the dialogs were
// drawn at (15 twips a pixel), their texts and fonts, and what a toolkit
// layer needs to build them: unique ids, controls inside the client area,
// the tab order, twips in pixels at every scale.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include <gtest/gtest.h>

#include "shell/options_layout.h"
#include "shell/profile_layout.h"

namespace nuppel {
namespace {

const std::string gothic = "ＭＳ Ｐゴシック";

struct expected_control {
    control_kind kind = control_kind::label;
    int left = 0, top = 0, width = 0, height = 0; // pixels
    std::string text;
    std::string tooltip; // empty: none
    double points = 0;   // 0: the default dialog font
    bool bold = false;
    std::uint32_t text_colour = no_colour;
    std::uint32_t back_colour = no_colour;
    bool visible = true;
    int picture = -1;
};

void expect_controls(const dialog_layout& layout,
                     const std::map<std::string, expected_control>& expected) {
    ASSERT_EQ(layout.controls.size(), expected.size());
    for (const control_layout& c : layout.controls) {
        SCOPED_TRACE(c.name);
        auto it = expected.find(c.name);
        ASSERT_NE(it, expected.end());
        const expected_control& e = it->second;
        EXPECT_EQ(c.kind, e.kind);
        EXPECT_EQ(c.left, e.left * 15);
        EXPECT_EQ(c.top, e.top * 15);
        EXPECT_EQ(c.width, e.width * 15);
        EXPECT_EQ(c.height, e.height * 15);
        EXPECT_EQ(std::string(c.text), e.text);
        EXPECT_EQ(c.tooltip ? std::string(c.tooltip) : std::string(), e.tooltip);
        if (e.points == 0) {
            EXPECT_EQ(c.font.face, nullptr);
        } else {
            ASSERT_NE(c.font.face, nullptr);
            EXPECT_EQ(std::string(c.font.face), gothic);
            EXPECT_EQ(c.font.charset, 128);
            EXPECT_EQ(c.font.points, e.points);
            EXPECT_EQ(c.font.bold, e.bold);
        }
        EXPECT_EQ(c.text_colour, e.text_colour);
        EXPECT_EQ(c.back_colour, e.back_colour);
        EXPECT_EQ(c.visible, e.visible);
        EXPECT_EQ(c.picture, e.picture);
    }
}

// Geometry in pixels; everything not named is the default.
expected_control control(control_kind kind, int left, int top, int width, int height,
                         std::string text) {
    expected_control e;
    e.kind = kind;
    e.left = left;
    e.top = top;
    e.width = width;
    e.height = height;
    e.text = std::move(text);
    return e;
}

expected_control with_tooltip(expected_control e, std::string tooltip) {
    e.tooltip = std::move(tooltip);
    return e;
}

expected_control with_font(expected_control e, double points, bool bold, std::uint32_t text_colour,
                           std::uint32_t back_colour = no_colour) {
    e.points = points;
    e.bold = bold;
    e.text_colour = text_colour;
    e.back_colour = back_colour;
    return e;
}

TEST(OptionsLayout, ControlsAsDrawn) {
    EXPECT_EQ(std::string(options_layout.caption), "OPTION");
    EXPECT_EQ(options_layout.client_width, 225 * 15);
    EXPECT_EQ(options_layout.client_height, 73 * 15);
    EXPECT_TRUE(options_layout.close_box);
    const auto check = control_kind::check_box;
    expect_controls(
        options_layout,
        {
            {"Check2",
             with_tooltip(
                 control(check, 8, 8, 217, 17, "タイトルの無いウインドウには現れない"),
                 "スタートアップフォームとか、タイトルの無いウインドウには現れないようにできるよ")},
            {"Check3",
             with_tooltip(control(check, 8, 24, 217, 17, "ダイアログウインドウには現れない"),
                          "確認の時に出るようなダイアログウインドウには現れなくできるよ")},
            {"Command1", control(control_kind::push_button, 128, 48, 89, 20, "これでいい？")},
        });
}

TEST(ProfileLayout, ControlsAsDrawn) {
    EXPECT_EQ(std::string(profile_layout.caption), "何かご用？");
    EXPECT_EQ(profile_layout.client_width, 353 * 15);
    EXPECT_EQ(profile_layout.client_height, 233 * 15);
    EXPECT_TRUE(profile_layout.close_box);

    // The three contact texts and the mail program are the program's own;
    // checked below by their shape.
    std::map<std::string, std::string> own_texts;
    for (const control_layout& c : profile_layout.controls)
        own_texts[c.name] = c.text;

    const std::uint32_t grey = 0xC0C0C0;
    const auto picture = [](int left, bool visible, int frame) {
        expected_control e = control(control_kind::picture, left, 8, 147, 201, "");
        e.visible = visible;
        e.picture = frame;
        return e;
    };
    const auto text_box = [&](int left, int top, int width, const char* name) {
        expected_control e = control(control_kind::text_box, left, top, width, 12, own_texts[name]);
        e.back_colour = grey;
        return e;
    };
    const auto label = control_kind::label;
    expect_controls(
        profile_layout,
        {
            {"Picture1_0", picture(8, true, 0)},
            {"Picture1_1", picture(464, false, 1)},
            {"Picture1_2", picture(528, false, 2)},
            {"Picture1_3", picture(592, false, 3)},
            {"Label1",
             with_font(control(label, 168, 8, 105, 41, "ヌプ丸"), 26.25, false, 0xFF4683)},
            {"Label2",
             with_font(control(label, 288, 24, 65, 17, "Ver. 1.92"), 12, false, no_colour)},
            {"Label9", with_font(control(label, 160, 72, 127, 12, "ぼくのプロフィールだよ"), 9,
                                 true, 0xFF8080, grey)},
            {"Label6", control(label, 168, 88, 84, 12, "お名前：ヌッペル")},
            {"Label8", control(label, 264, 88, 84, 12, "お国：ドイツ")},
            {"Label5", with_font(control(label, 160, 112, 142, 12, "作者のHP、遊びに来てね"), 9,
                                 true, 0x008080, grey)},
            {"Text1", text_box(160, 128, 193, "Text1")},
            {"Label7", with_font(control(label, 160, 144, 161, 12, "メールアドレス、メールしてね"),
                                 9, true, 0x00C000, grey)},
            {"Text2", text_box(160, 160, 129, "Text2")},
            {"Command1", control(control_kind::push_button, 264, 200, 81, 25, "もういいの？")},
            {"Text4", text_box(8, 216, 129, "Text4")},
            {"Label4", control(label, 144, 216, 58, 12, own_texts["Label4"])},
        });

    const std::string_view home_page = own_texts["Text1"];
    EXPECT_TRUE(home_page.starts_with("http://www.example.com/")) << home_page;
    for (const char* mail : {"Text2", "Text4"}) {
        const std::string_view address = own_texts[mail];
        EXPECT_TRUE(address.ends_with("@example.com")) << address;
        EXPECT_GT(address.size(), std::string_view("@example.com").size()) << address;
    }
    EXPECT_NE(own_texts["Text2"], own_texts["Text4"]);
    EXPECT_FALSE(own_texts["Label4"].empty());
}

// What a toolkit layer relies on when it builds either dialog.
TEST(DialogLayouts, BuildableAsGiven) {
    for (const dialog_layout* layout : {&options_layout, &profile_layout}) {
        SCOPED_TRACE(layout->caption);
        std::set<int> ids;
        std::set<std::string> names;
        for (const control_layout& c : layout->controls) {
            SCOPED_TRACE(c.name);
            EXPECT_TRUE(ids.insert(c.id).second) << "id " << c.id << " used twice";
            EXPECT_TRUE(names.insert(c.name).second);
            EXPECT_GT(c.width, 0);
            EXPECT_GT(c.height, 0);
            const bool inside = c.left >= 0 && c.top >= 0 &&
                                c.left + c.width <= layout->client_width &&
                                c.top + c.height <= layout->client_height;
            // Only the hidden portrait frames lie beyond the client area, wholly.
            if (c.visible)
                EXPECT_TRUE(inside);
            else
                EXPECT_TRUE(c.kind == control_kind::picture && c.left >= layout->client_width);
        }
    }
}

// Where 1440 / DPI is whole, twips become pixels by integer division by that
// factor; at 192 DPI, where it is 7.5, 15 twips are exactly 2 pixels and the
// rest of a pixel is dropped. The twips are the dialogs' own sizes and the
// values around a whole pixel.
TEST(TwipsToPixels, AcrossScales) {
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

int tab_index(const dialog_layout& layout, std::string_view name) {
    auto it = std::find_if(layout.controls.begin(), layout.controls.end(),
                           [&](const control_layout& c) { return c.name == name; });
    return it == layout.controls.end() ? -1 : static_cast<int>(it - layout.controls.begin());
}

TEST(DialogLayouts, TabOrder) {
    // The button has the focus when the options open, so Enter confirms.
    EXPECT_EQ(tab_index(options_layout, "Command1"), 0);
    EXPECT_EQ(tab_index(options_layout, "Check2"), 1);
    EXPECT_EQ(tab_index(options_layout, "Check3"), 2);

    const int button = tab_index(profile_layout, "Command1");
    ASSERT_GE(button, 0);
    for (const char* text : {"Text1", "Text2", "Text4"})
        EXPECT_LT(button, tab_index(profile_layout, text)) << text;
}

} // namespace
} // namespace nuppel
