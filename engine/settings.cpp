/*
 * Turns stored texts into numbers and back. Both readers share one template, which hands the store
 * the default as text and parses what comes back within the limits of the caller's type. A text
 * that parse_setting refuses gives the default, so a damaged entry never reaches the caller.
 */
#include "engine/settings.h"

#include <limits>
#include <string>

namespace nuppel {

std::optional<std::int64_t> parse_setting(std::string_view text, std::int64_t min,
                                          std::int64_t max) {
    bool negative = !text.empty() && text.front() == '-';
    if (negative)
        text.remove_prefix(1);
    if (text.empty())
        return std::nullopt;
    // Accumulate as a negative number so that the most negative value fits.
    std::int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        // Division truncates toward zero, so this refuses exactly the digits that would pass the
        // minimum: after -922337203685477580 an 8 lands on it, while a 9 is stopped before the
        // multiplication can overflow.
        if (value < (std::numeric_limits<std::int64_t>::min() + (c - '0')) / 10)
            return std::nullopt;
        value = value * 10 - (c - '0');
    }
    if (!negative) {
        // The minimum has no positive counterpart: 9223372036854775808 without a sign gets this
        // far, and negating it would overflow.
        if (value == std::numeric_limits<std::int64_t>::min())
            return std::nullopt;
        value = -value;
    }
    if (value < min || value > max)
        return std::nullopt;
    return value;
}

namespace {

template <typename T>
T read_setting(settings_store& store, std::string_view key, T default_value) {
    std::string text =
        store.read(settings_app, settings_section, key, std::to_string(default_value));
    auto value = parse_setting(text, std::numeric_limits<T>::min(), std::numeric_limits<T>::max());
    return value ? static_cast<T>(*value) : default_value;
}

} // namespace

std::int16_t read_setting_int16(settings_store& store, std::string_view key,
                                std::int16_t default_value) {
    return read_setting(store, key, default_value);
}

std::int32_t read_setting_int32(settings_store& store, std::string_view key,
                                std::int32_t default_value) {
    return read_setting(store, key, default_value);
}

void write_setting(settings_store& store, std::string_view key, std::int32_t value) {
    store.write(settings_app, settings_section, key, std::to_string(value));
}

} // namespace nuppel
