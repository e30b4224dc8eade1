/*
 * Keeps texts in a map under app, section and key, matched exactly, upper and lower case included.
 * read and write add to the logs and then use get and put, which touch the map alone.
 */
#include "platform/sim/sim_settings.h"

namespace nuppel::sim {

std::string sim_settings::read(std::string_view app, std::string_view section, std::string_view key,
                               std::string_view default_text) {
    // Logged before the lookup, so keys without a value show up too.
    reads_.emplace_back(key);
    auto value = get(app, section, key);
    // A stored empty text is returned as it is; the default stands in only for a missing entry.
    return value ? *value : std::string(default_text);
}

void sim_settings::write(std::string_view app, std::string_view section, std::string_view key,
                         std::string_view text) {
    writes_.push_back(
        {std::string(app), std::string(section), std::string(key), std::string(text)});
    put(app, section, key, text);
}

void sim_settings::put(std::string_view app, std::string_view section, std::string_view key,
                       std::string_view text) {
    // Replaces an earlier text under the same address.
    values_[{std::string(app), std::string(section), std::string(key)}] = std::string(text);
}

std::optional<std::string> sim_settings::get(std::string_view app, std::string_view section,
                                             std::string_view key) const {
    auto it = values_.find({std::string(app), std::string(section), std::string(key)});
    if (it == values_.end())
        return std::nullopt;
    return it->second;
}

} // namespace nuppel::sim
