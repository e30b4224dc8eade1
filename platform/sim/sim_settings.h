// The settings store in memory, with a log of every write so that a test can
// check what was written, in which order, or that nothing was.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "ports/settings_store.h"

namespace nuppel::sim {

class sim_settings final : public settings_store {
public:
    struct entry {
        std::string app, section, key, text;
        friend bool operator==(const entry&, const entry&) = default;
    };

    std::string read(std::string_view app, std::string_view section, std::string_view key,
                     std::string_view default_text) override;
    void write(std::string_view app, std::string_view section, std::string_view key,
               std::string_view text) override;

    // What an earlier run left behind: stored without a log entry.
    void put(std::string_view app, std::string_view section, std::string_view key,
             std::string_view text);
    std::optional<std::string> get(std::string_view app, std::string_view section,
                                   std::string_view key) const;

    const std::vector<entry>& writes() const { return writes_; }
    // Keys read, in order.
    const std::vector<std::string>& reads() const { return reads_; }
    void clear_log() {
        writes_.clear();
        reads_.clear();
    }

private:
    using address = std::tuple<std::string, std::string, std::string>;
    std::map<address, std::string> values_;
    std::vector<entry> writes_;
    std::vector<std::string> reads_;
};

} // namespace nuppel::sim
