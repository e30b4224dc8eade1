// optionform as data: the toolkit layer builds the window from it.
#pragma once

#include "shell/dialog_layout.h"

namespace nuppel {

inline constexpr int options_id_command1 = 101;
inline constexpr int options_id_check2 = 102;
inline constexpr int options_id_check3 = 103;

// Caption "OPTION", client 3375 x 1095 twips; the button comes first in the
// tab order, so it has the focus on opening and Enter or Space confirms. It
// is neither default nor cancel button: Escape does nothing. The close box
// unloads the dialog and stores nothing.
extern const dialog_layout options_layout;

} // namespace nuppel
