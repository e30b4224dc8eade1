// The four stored values and how their text becomes a number again.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "ports/settings_store.h"

namespace nuppel {

inline constexpr std::string_view settings_app = "nuppel";
inline constexpr std::string_view settings_section = "setting";

inline constexpr std::string_view key_option2 = "option2";
inline constexpr std::string_view key_option3 = "option3";
inline constexpr std::string_view key_mleft5 = "mleft5";
inline constexpr std::string_view key_mtop5 = "mtop5";

// An optional minus sign and one or more digits, nothing else, within
// [min, max]; anything else (blanks, '+', letters, empty, overflow) is nullopt.
std::optional<std::int64_t> parse_setting(std::string_view text, std::int64_t min,
                                          std::int64_t max);

// Reads a key; a missing key or a text that is no number of that width
// yields the default.
std::int16_t read_setting_int16(settings_store& store, std::string_view key,
                                std::int16_t default_value);
std::int32_t read_setting_int32(settings_store& store, std::string_view key,
                                std::int32_t default_value);

void write_setting(settings_store& store, std::string_view key, std::int32_t value);

} // namespace nuppel
