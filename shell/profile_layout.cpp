/*
 * Describes the profile dialog as constant data: a button, four portrait frames, and labels and
 * text boxes to the right of and below the portrait. Small constexpr helpers fill in what the
 * pictures, the text boxes and the fonts have in common, so an entry states only what sets it
 * apart. The finished array is then handed out through profile_layout.
 */
#include "shell/profile_layout.h"

#include <array>

namespace nuppel {

namespace {

// All three channels are equal, so the value reads the same in RGB and BGR order. It backs the
// text boxes and the bold heading labels.
constexpr std::uint32_t grey = 0xC0C0C0;

// Points are fractional because the large name label needs 26.25, which is exactly 35 pixels at 96
// DPI. A control that does not call this keeps the null face and so the default dialog font.
constexpr font_spec gothic(double points, bool bold = false) {
    return {.face = profile_font_face, .points = points, .bold = bold, .charset = shiftjis_charset};
}

// The frames differ only in name, id, left edge, visibility and frame number. The width and height
// are nominal, since size_to_content lets the picture decide. By these numbers the visible one
// ends at 120 + 2205 = 2325, just short of the text column at 2400, and at 3135 downwards, above
// the text box at 3240.
constexpr control_layout picture(const char* name, int id, int left, bool visible, int frame) {
    return {.kind = control_kind::picture,
            .name = name,
            .id = id,
            .left = left,
            .top = 120,
            .width = 2205,
            .height = 3015,
            .size_to_content = true,
            .visible = visible,
            .picture = frame};
}

// The pointers are stored, not the characters, so name and text must outlive the layout, as string
// literals do. The height of 180 twips is 12 pixels at 96 DPI, room for a single line.
constexpr control_layout text_box(const char* name, int id, int left, int top, int width,
                                  const char* text) {
    return {.kind = control_kind::text_box,
            .name = name,
            .id = id,
            .left = left,
            .top = top,
            .width = width,
            .height = 180,
            .text = text,
            .back_colour = grey};
}

// The button leads the tab order, so it has the focus when the dialog opens
// and the text boxes come after it.
constexpr std::array<control_layout, 16> controls{{
    {.kind = control_kind::push_button,
     .name = "Command1",
     .id = 201,
     .left = 3960,
     .top = 3000,
     .width = 1215,
     .height = 375,
     .text = "もういいの？"},
    picture("Picture1_0", 202, 120, true, 0),
    picture("Picture1_1", 203, 6960, false, 1),
    picture("Picture1_2", 204, 7920, false, 2),
    picture("Picture1_3", 205, 8880, false, 3),
    {.kind = control_kind::label,
     .name = "Label1",
     .id = 206,
     .left = 2520,
     .top = 120,
     .width = 1575,
     .height = 615,
     .text = "ヌプ丸",
     .font = gothic(26.25),
     .text_colour = 0xFF4683},
    {.kind = control_kind::label,
     .name = "Label2",
     .id = 207,
     .left = 4320,
     .top = 360,
     .width = 975,
     .height = 255,
     .text = "Ver. 1.92",
     .font = gothic(12)},
    {.kind = control_kind::label,
     .name = "Label9",
     .id = 208,
     .left = 2400,
     .top = 1080,
     .width = 1905,
     .height = 180,
     .text = "ぼくのプロフィールだよ",
     .font = gothic(9, true),
     .text_colour = 0xFF8080,
     .back_colour = grey,
     .size_to_content = true},
    {.kind = control_kind::label,
     .name = "Label6",
     .id = 209,
     .left = 2520,
     .top = 1320,
     .width = 1260,
     .height = 180,
     .text = "お名前：ヌッペル"},
    {.kind = control_kind::label,
     .name = "Label8",
     .id = 210,
     .left = 3960,
     .top = 1320,
     .width = 1260,
     .height = 180,
     .text = "お国：ドイツ"},
    {.kind = control_kind::label,
     .name = "Label5",
     .id = 211,
     .left = 2400,
     .top = 1680,
     .width = 2130,
     .height = 180,
     .text = "作者のHP、遊びに来てね",
     .font = gothic(9, true),
     .text_colour = 0x008080,
     .back_colour = grey,
     .size_to_content = true},
    text_box("Text1", 212, 2400, 1920, 2895, "http://www.example.com/nuppel/"),
    {.kind = control_kind::label,
     .name = "Label7",
     .id = 213,
     .left = 2400,
     .top = 2160,
     .width = 2415,
     .height = 180,
     .text = "メールアドレス、メールしてね",
     .font = gothic(9, true),
     .text_colour = 0x00C000,
     .back_colour = grey,
     .size_to_content = true},
    text_box("Text2", 214, 2400, 2400, 1935, "author@example.com"),
    text_box("Text4", 215, 120, 3240, 1935, "nuppel@example.com"),
    // The mail program the character's own address belongs to.
    {.kind = control_kind::label,
     .name = "Label4",
     .id = 216,
     .left = 2160,
     .top = 3240,
     .width = 870,
     .height = 180,
     .text = "ヌプメール",
     .size_to_content = true},
}};

} // namespace

// The client area leaves 120 twips beyond the button on both sides: 3960 + 1215 + 120 = 5295
// across and 3000 + 375 + 120 = 3495 down. Moving or enlarging the button means changing these
// too.
const dialog_layout profile_layout{
    .caption = "何かご用？",
    .client_width = 5295,
    .client_height = 3495,
    .close_box = true,
    .controls = controls,
};

} // namespace nuppel
