/*
 * Keeps timers on a virtual clock that moves only in advance. Each pass there picks one due timer,
 * sets the clock to its time and runs its handler. An id is an index into timers_, so destroy
 * marks the entry dead and keeps its slot.
 */
#include "platform/sim/sim_timers.h"

namespace nuppel::sim {

sim_timers::timer_id sim_timers::create(int interval_ms, bool enabled,
                                        std::function<void()> on_fire) {
    timers_.push_back({interval_ms, enabled, true, now_ + interval_ms, std::move(on_fire)});
    return static_cast<timer_id>(timers_.size() - 1);
}

void sim_timers::destroy(timer_id id) {
    timers_[id].alive = false;
    timers_[id].enabled = false;
    timers_[id].on_fire = nullptr;
}

void sim_timers::set_enabled(timer_id id, bool enabled) {
    timer& t = timers_[id];
    if (enabled && !t.enabled)
        t.due = now_ + t.interval;
    t.enabled = enabled && t.alive;
}

void sim_timers::set_interval(timer_id id, int interval_ms) {
    timers_[id].interval = interval_ms;
    timers_[id].due = now_ + interval_ms;
}

bool sim_timers::enabled(timer_id id) const { return timers_[id].enabled; }
int sim_timers::interval(timer_id id) const { return timers_[id].interval; }

void sim_timers::advance(std::int64_t ms) {
    const std::int64_t end = now_ + ms;
    for (;;) {
        // The earliest due timer within the step; ties go to the older timer.
        int next = -1;
        for (std::size_t i = 0; i < timers_.size(); ++i) {
            const timer& t = timers_[i];
            // With a zero interval, due would never move past end and the loop would not finish.
            if (t.enabled && t.interval > 0 && t.due <= end &&
                (next < 0 || t.due < timers_[next].due))
                next = static_cast<int>(i);
        }
        if (next < 0)
            break;
        now_ = timers_[next].due;
        // Set before the handler runs, so a set_interval made there wins. From 0, a 100 ms timer
        // under advance(250) fires at 100 and 200, leaving due at 300.
        timers_[next].due = now_ + timers_[next].interval;
        auto on_fire = timers_[next].on_fire; // the handler may destroy its timer
        on_fire();
    }
    now_ = end;
}

} // namespace nuppel::sim
