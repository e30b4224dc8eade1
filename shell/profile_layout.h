// aboutform as data: the toolkit layer builds the window from it.
#pragma once

#include "shell/dialog_layout.h"

namespace nuppel {

inline constexpr const char* profile_font_face = "ＭＳ Ｐゴシック";
inline constexpr int shiftjis_charset = 128;

// Caption "何かご用？", client 5295 x 3495 twips, with a close box. Every
// text box here is locked (selectable and copyable, never editable) and has
// no border; every picture has a sunken 2-pixel border. Picture1_1 to
// Picture1_3 are hidden beyond the client area: they only hold the frames the
// blink shows in Picture1_0, whose tooltip the program sets at run time.
extern const dialog_layout profile_layout;

} // namespace nuppel
