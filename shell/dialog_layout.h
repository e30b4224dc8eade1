// Dialogs described as data: the toolkit layer turns a layout into a window.
// Geometry is in twips (1440 per inch), converted at the screen's DPI.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "ports/types.h"

namespace nuppel {

enum class control_kind { check_box, push_button, label, text_box, picture };

// A font of its own; a null face means the system's default dialog font.
struct font_spec {
    const char* face = nullptr; // UTF-8
    double points = 0;
    bool bold = false;
    int charset = 1; // DEFAULT_CHARSET; 128 is SHIFTJIS_CHARSET
};

inline constexpr std::uint32_t no_colour = 0xFFFFFFFFu;

struct control_layout {
    control_kind kind;
    const char* name;             // Check2, Command1, Picture1_0, ...
    int id;                       // control id, unique within the dialog
    int left, top, width, height; // twips, in the client area
    const char* text = "";        // caption or contents, UTF-8
    const char* tooltip = nullptr;
    font_spec font = {};
    std::uint32_t text_colour = no_colour; // 0xRRGGBB
    std::uint32_t back_colour = no_colour;
    bool size_to_content = false; // labels sized to their text, pictures to their picture
    bool visible = true;
    int picture = -1; // portrait frame for pictures
};

struct dialog_layout {
    const char* caption;             // UTF-8
    int client_width, client_height; // twips
    bool close_box;
    std::span<const control_layout> controls; // in tab order
};

// Pixels from twips at `dpi`: twips x dpi / 1440, rounded toward zero. Where
// 1440 / dpi is whole (15 twips a pixel at 96 DPI, 12 at 120, 10 at 144) that
// is the twips divided by that factor with integer division, the program's
// rule for its own windows. At the other scales it is the true size, where
// rounding the factor first (7.5 to 8 at 192 DPI) would shrink the dialogs by
// a twentieth and cut off the bottom of their one-line labels.
int twips_to_pixels(int twips, int dpi);

// What a picture control paints in its client area of width x height: the
// picture at the top-left corner, and the dialog's colour only where the
// picture does not reach (nowhere, on a control sized to its picture). No
// pixel is painted twice: colour laid under the picture would show the
// portrait blank on every repaint wherever the screen shows each drawing
// call as it comes.
struct picture_paint {
    rect picture;                   // what the picture covers; empty without one
    std::array<rect, 2> background; // right of it and below it; either may be empty
};
picture_paint plan_picture_paint(std::int32_t width, std::int32_t height,
                                 std::int32_t picture_width, std::int32_t picture_height);

} // namespace nuppel
