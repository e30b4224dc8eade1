// optionform's logic: the opening sequence run by OPTION, and the button.
#pragma once

#include "engine/mascot.h"
#include "ports/dialogs.h"

namespace nuppel {

class options_dialog {
public:
    options_dialog(mascot& engine, options_view& view);

    // Reads both options afresh into mascot_state and the boxes, then shows
    // the dialog modeless. Run again while open, it drops unconfirmed changes.
    void open();

    // The button: both boxes into mascot_state and the store, option2 first,
    // then the dialog unloads.
    void on_confirm();

private:
    mascot& engine_;
    options_view& view_;
};

} // namespace nuppel
