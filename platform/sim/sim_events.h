// The simulated message queue: what would be pending GUI events on Windows
// (paints after a window moved or hid, posted notifications) waits here until
// the program processes pending events.
#pragma once

#include <deque>
#include <functional>

namespace nuppel::sim {

class sim_events {
public:
    void post(std::function<void()> event) { queue_.push_back(std::move(event)); }
    // One round: runs what was waiting when called; what those events post
    // waits for the next round.
    void process_pending() {
        auto round = std::move(queue_);
        queue_.clear();
        for (auto& event : round)
            event();
    }
    bool empty() const { return queue_.empty(); }

private:
    std::deque<std::function<void()>> queue_;
};

} // namespace nuppel::sim
