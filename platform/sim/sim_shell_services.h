// The tray icon and the shell services on the simulated desktop: what was
// added and removed, the message boxes shown, a memory status the test sets.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ports/shell_services.h"

namespace nuppel::sim {

// The shell keeps one icon per window and ID, as Windows does: adding it
// again while it is there is refused and changes nothing.
class sim_tray_icon final : public tray_icon {
public:
    struct request {
        bool add; // false: remove
        std::string tip;
    };
    const std::vector<request>& requests() const { return requests_; }
    bool present() const { return present_; }
    const std::string& tip() const { return tip_; }

    // The shell ended and started again: every icon is gone, no request made.
    void shell_restarted() { present_ = false; }

    void add(std::string_view tip) override;
    void remove() override;

private:
    std::vector<request> requests_;
    bool present_ = false;
    std::string tip_;
};

class sim_shell_services final : public shell_services {
public:
    struct message {
        std::string title, text;
    };
    const std::vector<message>& messages() const { return messages_; }

    // What global_memory_status reports.
    memory_status memory;

    // Runs while a message box is open, as the modal loop's timers would.
    std::function<void()> while_message_box;

    void message_box(std::string_view title, std::string_view text) override;
    memory_status global_memory_status() override { return memory; }

private:
    std::vector<message> messages_;
};

} // namespace nuppel::sim
