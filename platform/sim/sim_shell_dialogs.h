// The two modeless dialogs on the simulated desktop: the state of their
// controls, what the user does to them, and the profile dialog's timer on
// the virtual clock. Touching a control of a dialog that is not loaded
// throws std::logic_error, so a handler that forgets to load is caught.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/sim/sim_timers.h"
#include "ports/dialogs.h"

namespace nuppel::sim {

class sim_options_view final : public options_view {
public:
    void connect(options_events& events) { events_ = &events; }

    // The user ticks or clears a box, clicks the button, or closes the
    // window with its close box (which stores nothing).
    void user_set_skip_untitled(std::int16_t value);
    void user_set_skip_dialogs(std::int16_t value);
    void click_confirm();
    void close_box();

    bool visible() const { return visible_; }
    int loads() const { return loads_; }

    // options_view
    bool loaded() override { return loaded_; }
    void load() override;
    void set_skip_untitled(std::int16_t value) override;
    void set_skip_dialogs(std::int16_t value) override;
    std::int16_t skip_untitled() override;
    std::int16_t skip_dialogs() override;
    void show() override;
    void unload() override;

private:
    void require_loaded() const;

    options_events* events_ = nullptr;
    bool loaded_ = false;
    bool visible_ = false;
    int loads_ = 0;
    std::int16_t skip_untitled_ = 0, skip_dialogs_ = 0;
};

class sim_profile_view final : public profile_view {
public:
    explicit sim_profile_view(sim_timers& timers) : timers_(timers) {}

    void connect(profile_events& events) { events_ = &events; }

    // The user moves the mouse over the dialog's background or over the
    // portrait (a control, which reports nothing), or closes the dialog with
    // the button or the close box.
    void move_over_background();
    void move_over_portrait() {}
    void click_done() { unload(); }
    void close_box() { unload(); }

    bool visible() const { return visible_; }
    int loads() const { return loads_; }
    int portrait() const { return portrait_; }
    const std::string& portrait_tip() const { return tip_; }
    // The timer's interval, or 0 while the dialog is not loaded.
    int timer_interval() const;

    struct portrait_change {
        std::int64_t at_ms;
        int frame;
    };
    // Every set_portrait, with the virtual time it happened.
    const std::vector<portrait_change>& portrait_changes() const { return portrait_changes_; }

    // profile_view
    bool loaded() override { return loaded_; }
    void load() override;
    void show() override;
    void set_portrait(int frame) override;
    void set_portrait_tip(std::string_view text) override;
    void set_timer_interval(int milliseconds) override;

private:
    void require_loaded() const;
    void unload();

    sim_timers& timers_;
    profile_events* events_ = nullptr;
    bool loaded_ = false;
    bool visible_ = false;
    int loads_ = 0;
    int portrait_ = 0;
    std::string tip_;
    sim_timers::timer_id timer_ = -1;
    std::vector<portrait_change> portrait_changes_;
};

} // namespace nuppel::sim
