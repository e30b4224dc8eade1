// How a stored text becomes a number again: decimal with an optional minus
// sign, within the width it is read at; anything else gives the default.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/settings.h"
#include "platform/sim/sim_settings.h"

namespace nuppel {
namespace {

// Checks both directions between stored text and numbers against a simulated store. One table of
// texts is read at 16 and at 32 bits, so a row shows where the two widths part. The other tests
// cover keys that were never stored, and the exact text and names a write leaves behind.
struct conversion {
    const char* text;
    std::optional<std::int16_t> as_int16; // none: the default
    std::optional<std::int32_t> as_int32;
};

// Overflow is neither wrapped nor clamped: "32768" read at 16 bits gives the default, not -32768
// or 32767, while at 32 bits it is an ordinary value.
const conversion conversions[] = {
    {"0", 0, 0},
    {"1", 1, 1},
    {"-1", -1, -1},
    {"32767", 32767, 32767},
    {"32768", {}, 32768},
    {"-32768", -32768, -32768},
    {"-32769", {}, -32769},
    {"2147483647", {}, 2147483647},
    {"2147483648", {}, {}},
    {"-2147483648", {}, -2147483647 - 1},
    {"-2147483649", {}, {}},
    {"99999999999", {}, {}},
    {"99999999999999999999999", {}, {}},
    {"abc", {}, {}},
    {"", {}, {}},
    {"-", {}, {}},
    {"--1", {}, {}},
    {" 1", {}, {}},
    {"1 ", {}, {}},
    {"+1", {}, {}},
    {"1e3", {}, {}},
    {"0x10", {}, {}},
    {"1,000", {}, {}},
    {"\xEF\xBC\x91", {}, {}}, // a full-width digit one
    {"007", 7, 7},
    {"-0", 0, 0},
};

TEST(settings_conversion, stored_texts_read_as_16_and_32_bit_numbers_or_the_default) {
    // No row's text stands for -77 or 123456, so a result equal to a default can't be mistaken for
    // a parsed number.
    constexpr std::int16_t default16 = -77;
    constexpr std::int32_t default32 = 123456;
    for (const conversion& c : conversions) {
        sim::sim_settings store;
        store.put("nuppel", "setting", "option2", c.text);
        store.put("nuppel", "setting", "mleft5", c.text);
        EXPECT_EQ(read_setting_int16(store, key_option2, default16), c.as_int16.value_or(default16))
            << '"' << c.text << '"';
        EXPECT_EQ(read_setting_int32(store, key_mleft5, default32), c.as_int32.value_or(default32))
            << '"' << c.text << '"';
    }
}

TEST(settings_conversion, a_missing_key_gives_the_default_even_at_the_ends_of_the_range) {
    sim::sim_settings store;
    EXPECT_EQ(read_setting_int16(store, key_option3, 1), 1);
    EXPECT_EQ(read_setting_int16(store, key_option3, -32768), -32768);
    EXPECT_EQ(read_setting_int32(store, key_mtop5, -2147483647 - 1), -2147483647 - 1);
    EXPECT_EQ(read_setting_int32(store, key_mtop5, 2147483647), 2147483647);
    // Each call asks the store again and is logged even when the key is missing, hence two entries
    // per key.
    const std::vector<std::string> reads = {"option3", "option3", "mtop5", "mtop5"};
    EXPECT_EQ(store.reads(), reads);
    EXPECT_TRUE(store.writes().empty());
}

TEST(settings_conversion, numbers_are_written_as_plain_decimal_text_under_the_programs_names) {
    sim::sim_settings store;
    // The minimum is spelled as a subtraction because 2147483648 doesn't fit an int; the negated
    // literal would have a wider type, and the braced list needs one common type.
    for (std::int32_t v : {0, -5, 716, 2147483647, -2147483647 - 1})
        write_setting(store, key_mleft5, v);
    using entry = sim::sim_settings::entry;
    const std::vector<entry> expected = {
        {"nuppel", "setting", "mleft5", "0"},
        {"nuppel", "setting", "mleft5", "-5"},
        {"nuppel", "setting", "mleft5", "716"},
        {"nuppel", "setting", "mleft5", "2147483647"},
        {"nuppel", "setting", "mleft5", "-2147483648"},
    };
    EXPECT_EQ(store.writes(), expected);
    // The log keeps all five writes in order, while the store itself holds only the last.
    EXPECT_EQ(store.get("nuppel", "setting", "mleft5"), "-2147483648");
}

} // namespace
} // namespace nuppel
