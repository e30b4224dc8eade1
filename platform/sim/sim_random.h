// A random generator that hands out the numbers a test queued, then a fixed
// one, and counts the draws.
#pragma once

#include <cstdint>
#include <deque>
#include <initializer_list>
#include <optional>

#include "ports/random_source.h"

namespace nuppel::sim {

class scripted_random final : public random_source {
public:
    explicit scripted_random(double fallback = 0.5) : fallback_(fallback) {}

    void seed(std::uint64_t value) override { seeded_with_ = value; }
    double next() override {
        ++draws_;
        if (queue_.empty())
            return fallback_;
        const double r = queue_.front();
        queue_.pop_front();
        return r;
    }

    void queue(std::initializer_list<double> values) { queue_.insert(queue_.end(), values); }
    void set_fallback(double r) { fallback_ = r; }
    int draws() const { return draws_; }
    std::optional<std::uint64_t> seeded_with() const { return seeded_with_; }

private:
    std::deque<double> queue_;
    double fallback_;
    int draws_ = 0;
    std::optional<std::uint64_t> seeded_with_;
};

} // namespace nuppel::sim
