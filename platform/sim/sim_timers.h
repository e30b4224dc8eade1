// A virtual clock with window timers, for tests that run the program tick by
// tick. Like Windows, a timer fires at most once per advance step and only
// from the message loop (here: advance), never in the middle of a handler.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace nuppel::sim {

class sim_timers {
public:
    using timer_id = int;

    // A timer that fires `interval_ms` after it is enabled, then every interval.
    timer_id create(int interval_ms, bool enabled, std::function<void()> on_fire);
    void destroy(timer_id id);
    void set_enabled(timer_id id, bool enabled);
    // Restarts the countdown, as SetTimer with the same id does.
    void set_interval(timer_id id, int interval_ms);
    bool enabled(timer_id id) const;
    int interval(timer_id id) const;

    // Moves the clock forward, firing each timer whose time comes, in time
    // order (ties by creation). A handler may change any timer.
    void advance(std::int64_t ms);
    std::int64_t now_ms() const { return now_; }

private:
    struct timer {
        int interval = 0;
        bool enabled = false;
        bool alive = false;
        std::int64_t due = 0;
        std::function<void()> on_fire;
    };
    std::vector<timer> timers_;
    std::int64_t now_ = 0;
};

} // namespace nuppel::sim
