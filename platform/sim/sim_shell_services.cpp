/*
 * Logs tray and message box calls for inspection, and tracks whether an icon is present.
 */
#include "platform/sim/sim_shell_services.h"

namespace nuppel::sim {

void sim_tray_icon::add(std::string_view tip) {
    // Logged before the check, so a refused add still appears in requests_.
    requests_.push_back({true, std::string(tip)});
    if (present_)
        return;
    present_ = true;
    tip_ = std::string(tip);
}

void sim_tray_icon::remove() {
    requests_.push_back({false, {}});
    present_ = false;
}

void sim_shell_services::message_box(std::string_view title, std::string_view text) {
    messages_.push_back({std::string(title), std::string(text)});
    if (while_message_box)
        while_message_box();
}

} // namespace nuppel::sim
