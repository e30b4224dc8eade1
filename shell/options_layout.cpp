/*
 * Holds the option dialog as constant data, in twips.
 */
#include "shell/options_layout.h"

#include <array>

namespace nuppel {

namespace {

// Array order is tab order, not screen order: the button leads but sits below both boxes. The size
// must match the entries, as one too few would leave a nameless check box with id 0 at the end.
constexpr std::array<control_layout, 3> controls{{
    {.kind = control_kind::push_button,
     .name = "Command1",
     .id = options_id_command1,
     .left = 1920,
     .top = 720,
     .width = 1335,
     .height = 300,
     .text = "これでいい？"},
    {.kind = control_kind::check_box,
     .name = "Check2",
     .id = options_id_check2,
     .left = 120,
     .top = 120,
     .width = 3255,
     .height = 255,
     .text = "タイトルの無いウインドウには現れない",
     .tooltip = "スタートアップフォームとか、タイトルの無いウインドウには現れないようにできるよ"},
    {.kind = control_kind::check_box,
     .name = "Check3",
     .id = options_id_check3,
     .left = 120,
     .top = 360,
     .width = 3255,
     .height = 255,
     .text = "ダイアログウインドウには現れない",
     .tooltip = "確認の時に出るようなダイアログウインドウには現れなくできるよ"},
}};

} // namespace

// The layout only views the array, which lives as long as the program.
const dialog_layout options_layout{
    .caption = "OPTION",
    .client_width = 3375,
    .client_height = 1095,
    .close_box = true,
    .controls = controls,
};

} // namespace nuppel
