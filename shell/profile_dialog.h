// aboutform's logic: opening, the random tip of the portrait and its blink.
#pragma once

#include <cstdint>

#include "ports/dialogs.h"
#include "ports/random_source.h"

namespace nuppel {

class profile_dialog {
public:
    profile_dialog(random_source& random, profile_view& view);

    // ABOUT: loads the dialog if needed, which picks a new tip, and shows it.
    // While it is open this only shows it again.
    void open();

    // A new tooltip for the portrait.
    void randomtip();

    // A tick of the dialog's timer: one step of the blink.
    void blink();

    // 0 to 11; lives for the whole run, so a dialog opened again goes on
    // counting where the last one stopped.
    std::int16_t blink_step() const { return blink_step_; }

private:
    random_source& random_;
    profile_view& view_;
    std::int16_t blink_step_ = 0;
};

} // namespace nuppel
