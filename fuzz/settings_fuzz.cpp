// Stored texts come from the registry, which anyone can edit: the conversion
// must take any bytes and agree with a plain reference parser.
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string_view>

#include "engine/settings.h"

namespace {

// Checks the form by hand first and leaves the arithmetic to from_chars, so that the two parsers
// share no overflow logic.
std::optional<std::int64_t> reference(std::string_view text, std::int64_t min, std::int64_t max) {
    std::string_view digits = text.substr(!text.empty() && text[0] == '-' ? 1 : 0);
    if (digits.empty())
        return std::nullopt;
    for (char c : digits)
        if (c < '0' || c > '9')
            return std::nullopt;
    std::int64_t value = 0;
    // The sign stays in the text passed here, so the most negative value converts directly; a
    // number beyond 64 bits comes back as an error.
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || value < min || value > max)
        return std::nullopt;
    return value;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    constexpr std::int64_t ranges[][2] = {
        {std::numeric_limits<std::int16_t>::min(), std::numeric_limits<std::int16_t>::max()},
        {std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()},
    };
    // Whole optionals are compared, so a text that only one parser accepts aborts just as two
    // different numbers do. For 40000 both must refuse the 16-bit range and accept the 32-bit one.
    for (const auto& range : ranges)
        if (nuppel::parse_setting(text, range[0], range[1]) != reference(text, range[0], range[1]))
            std::abort();
    return 0;
}
