// The pieces of what the perched character says: the case drawn, the date
// text and the memory text with its rounding.
#include <cmath>
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "shell/perch_interaction.h"
#include "shell/profile_dialog.h"
#include "shell/profile_tips.h"
#include "shell/random_case.h"

namespace nuppel {
namespace {

// The talk and the profile tip both draw their case so: [0, 1) in ten tenths.
TEST(random_case, each_tenth_gives_its_case_at_both_ends) {
    for (int k = 0; k < 10; ++k) {
        const double low = k / 10.0;
        const double high = (k + 1) / 10.0 - 1e-12;
        SCOPED_TRACE("tenth " + std::to_string(k));
        EXPECT_EQ(random_case(low), k + 1);
        EXPECT_EQ(random_case(high), k + 1);
    }
    EXPECT_EQ(random_case(0.0), 1);
    EXPECT_EQ(random_case(std::nextafter(1.0, 0.0)), 10);
}

TEST(date_time_text, pieces_without_leading_zeros) {
    struct row {
        local_time t;
        const char* expected;
    };
    const row rows[] = {
        {{3, 3, 9, 5}, "今日はねー、3月3日、\r\n時刻は9時5分だよ！"},
        {{12, 31, 23, 59}, "今日はねー、12月31日、\r\n時刻は23時59分だよ！"},
        {{1, 1, 0, 0}, "今日はねー、1月1日、\r\n時刻は0時0分だよ！"},
    };
    for (const row& r : rows)
        EXPECT_EQ(date_time_text(r.t), r.expected);
}

TEST(thousands, rounds_to_nearest_with_ties_to_even) {
    struct row {
        std::uint64_t bytes, expected;
    };
    const row rows[] = {
        {0, 0},
        {499, 0},
        {500, 0}, // tie, 0 is even
        {501, 1},
        {1000, 1},
        {1499, 1},
        {1500, 2}, // tie, up to even
        {2500, 2}, // tie, down to even
        {3500, 4},
        {4294967296, 4294967},                   // 4 GiB
        {5000000000500, 5000000000},             // tie above 4 GiB
        {1152921504606846500, 1152921504606846}, // a tie no double holds exactly
        {1152921504606847500, 1152921504606848},
        {18446744073709551615u, 18446744073709552},
    };
    for (const row& r : rows)
        EXPECT_EQ(thousands(r.bytes), r.expected) << r.bytes << " bytes";
}

TEST(memory_text, percent_of_thousands_left) {
    struct row {
        memory_status status; // avail_phys, total_phys, avail_page_file, total_page_file
        std::int64_t expected;
    };
    const row rows[] = {
        // 10,240 + 50,000 over 33,554 + 100,000 thousands: 0.451...
        {{10240000, 33554432, 50000000, 100000000}, 45},
        // 0.29 in double times 100 falls just short of 29.
        {{58000000, 200000000, 0, 0}, 28},
        // 2,500 and 3,500 bytes are 2 and 4 thousands: 2 of 4.
        {{2500, 3500, 0, 0}, 50},
        // 1,500 bytes are 2 thousands, as many as 2,499.
        {{1500, 2499, 0, 0}, 100},
        // 6 GiB of 16 GiB, 8 of 20 billion: 14,442,451 over 37,179,869.
        {{6442450944, 17179869184, 8000000000, 20000000000}, 38},
        // Nothing at all reported: no division by zero.
        {{0, 0, 0, 0}, 0},
        // Below 500 bytes everything rounds to zero thousands.
        {{100, 499, 0, 0}, 0},
    };
    for (const row& r : rows)
        EXPECT_EQ(resources_left_percent(r.status), r.expected)
            << r.status.avail_phys << "/" << r.status.total_phys << " + "
            << r.status.avail_page_file << "/" << r.status.total_page_file;

    EXPECT_EQ(memory_text(rows[0].status),
              "リソースの残りは45% なんだって！\r\nところで、「りそーす」って何だろうね？");
}

TEST(profile_tips, lessons_follow_the_prefix_directly) {
    const std::string prefix = "簡単なドイツ語を教えてあげるね！";
    for (int k = 1; k <= 10; ++k) {
        const std::string text = randomtip_text(k);
        const bool starts_with_prefix = text.compare(0, prefix.size(), prefix) == 0;
        EXPECT_EQ(starts_with_prefix, k >= 4) << "tip " << k;
        if (starts_with_prefix) {
            EXPECT_EQ(text.substr(prefix.size(), 3), "「") << "tip " << k;
        }
    }
    EXPECT_EQ(randomtip_text(4), "簡単なドイツ語を教えてあげるね！「Sehr "
                                 "erfreut:ゼールエフロイト」は「はじめまして」だよ！");
}

} // namespace
} // namespace nuppel
