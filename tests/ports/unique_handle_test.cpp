// The generic handle owner with a closer that records every close.
#include "ports/unique_handle.h"

#include <gtest/gtest.h>

#include <type_traits>
#include <vector>

namespace nuppel {
namespace {

// The test closers are static functions with no object to keep a record in, so they append to
// namespace-level logs. Each log holds handles in the order they were closed, which lets a test
// check the count and the sequence with one comparison.
std::vector<int> closed;

// Declared ahead because the traits must name their factory, while the factory's own signature
// needs the owner type built from those traits.
struct counted_factory;

struct counted_traits {
    using type = int;
    static int invalid() noexcept { return -1; }
    static void close(int h) noexcept { closed.push_back(h); }
    using factory = counted_factory;
};

using counted = unique_handle<counted_traits>;

struct counted_factory {
    // The constructor call compiles here although the assertions below show that outside code
    // cannot build an owner from an int.
    static counted adopt(int h) { return counted(h); }
};

// A handle that is a record, like a DC with the window it came from. Zero is
// a valid value for one member, so only the whole record can say "nothing".
struct pair_handle {
    int window = 0;
    int dc = 0;
    // Compares both members, so {0, 42} differs from the invalid {0, 0} even though the windows
    // match.
    friend bool operator==(const pair_handle&, const pair_handle&) = default;
};

std::vector<pair_handle> closed_pairs;

struct pair_factory;

struct pair_traits {
    using type = pair_handle;
    static pair_handle invalid() noexcept { return {0, 0}; }
    static void close(pair_handle h) noexcept { closed_pairs.push_back(h); }
    using factory = pair_factory;
};

using pair_owner = unique_handle<pair_traits>;

struct pair_factory {
    static pair_owner adopt(int window, int dc) { return pair_owner(pair_handle{window, dc}); }
};

class unique_handle_test : public ::testing::Test {
protected:
    // The logs outlive a single test, so without this a close from an earlier test would show up
    // in the next one's comparison.
    void SetUp() override {
        closed.clear();
        closed_pairs.clear();
    }
};

// Owners are made by their factory only and can be moved, never copied.
static_assert(!std::is_constructible_v<counted, int>);
static_assert(!std::is_convertible_v<int, counted>);
static_assert(!std::is_copy_constructible_v<counted>);
static_assert(!std::is_copy_assignable_v<counted>);
static_assert(std::is_nothrow_move_constructible_v<counted>);
static_assert(std::is_nothrow_move_assignable_v<counted>);

// Adopting the invalid value yields an empty owner, the same as default construction. The inner
// block ends before the log is checked, so the destructors of both owners are covered as well as
// the explicit reset.
TEST_F(unique_handle_test, empty_owner_closes_nothing) {
    {
        counted none;
        EXPECT_FALSE(none);
        EXPECT_EQ(none.get(), -1);
        none.reset();
        counted invalid = counted_factory::adopt(-1);
        EXPECT_FALSE(invalid.valid());
    }
    EXPECT_TRUE(closed.empty());
}

TEST_F(unique_handle_test, destruction_closes_once) {
    {
        counted h = counted_factory::adopt(7);
        EXPECT_TRUE(h);
        EXPECT_EQ(h.get(), 7);
        EXPECT_TRUE(closed.empty());
    }
    // A second close would leave {7, 7} and fail.
    EXPECT_EQ(closed, std::vector<int>{7});
}

// Zero is an ordinary handle value for traits whose invalid value is -1.
TEST_F(unique_handle_test, zero_is_a_handle_when_invalid_is_minus_one) {
    { counted h = counted_factory::adopt(0); }
    // An owner that tested its handle for non-zero, instead of comparing it with invalid(), would
    // leave this log empty.
    EXPECT_EQ(closed, std::vector<int>{0});
}

TEST_F(unique_handle_test, move_construction_hands_over_without_closing) {
    {
        counted a = counted_factory::adopt(3);
        counted b(std::move(a));
        EXPECT_FALSE(a); // NOLINT(bugprone-use-after-move): the moved-from state is the point
        EXPECT_EQ(b.get(), 3);
        EXPECT_TRUE(closed.empty());
    }
    // Both owners are gone by now; the single entry shows that the moved-from one closed nothing.
    EXPECT_EQ(closed, std::vector<int>{3});
}

TEST_F(unique_handle_test, move_assignment_closes_the_target_first) {
    {
        counted a = counted_factory::adopt(1);
        counted b = counted_factory::adopt(2);
        b = std::move(a);
        EXPECT_EQ(closed, std::vector<int>{2});
        EXPECT_FALSE(a); // NOLINT(bugprone-use-after-move)
        EXPECT_EQ(b.get(), 1);
    }
    // 2 was logged by the assignment, 1 by b's destructor at the end of the block.
    EXPECT_EQ(closed, (std::vector<int>{2, 1}));
}

TEST_F(unique_handle_test, move_assignment_of_an_empty_owner_closes_the_target) {
    counted a;
    counted b = counted_factory::adopt(5);
    b = std::move(a);
    EXPECT_FALSE(b);
    // No inner block here: both owners are still alive, so the close can only come from the
    // assignment.
    EXPECT_EQ(closed, std::vector<int>{5});
}

TEST_F(unique_handle_test, self_move_keeps_the_handle) {
    {
        counted a = counted_factory::adopt(4);
        // Moving through a reference still makes source and target the same object, without the
        // self-move warning some compilers give for the direct form.
        counted& alias = a;
        a = std::move(alias);
        EXPECT_EQ(a.get(), 4);
        EXPECT_TRUE(closed.empty());
    }
    EXPECT_EQ(closed, std::vector<int>{4});
}

TEST_F(unique_handle_test, reset_closes_now_and_never_again) {
    {
        counted h = counted_factory::adopt(9);
        h.reset();
        EXPECT_FALSE(h);
        EXPECT_EQ(closed, std::vector<int>{9});
        // Neither this call nor the destructor after it may add a second 9.
        h.reset();
    }
    EXPECT_EQ(closed, std::vector<int>{9});
}

TEST_F(unique_handle_test, release_gives_up_ownership_without_closing) {
    // Declared outside the block so the value can be checked after its former owner is destroyed.
    int raw = 0;
    {
        counted h = counted_factory::adopt(11);
        raw = h.release();
        EXPECT_FALSE(h);
    }
    EXPECT_EQ(raw, 11);
    EXPECT_TRUE(closed.empty());
}

TEST_F(unique_handle_test, swap_exchanges_ownership) {
    {
        counted a = counted_factory::adopt(1);
        counted b = counted_factory::adopt(2);
        swap(a, b);
        EXPECT_EQ(a.get(), 2);
        EXPECT_EQ(b.get(), 1);
        // After the swap a holds 2, so resetting it logs 2 first; b's destructor adds 1 later.
        a.reset();
        EXPECT_EQ(closed, std::vector<int>{2});
    }
    EXPECT_EQ(closed, (std::vector<int>{2, 1}));
}

TEST_F(unique_handle_test, record_handle_closes_with_all_its_members) {
    {
        pair_owner none;
        pair_owner screen = pair_factory::adopt(0, 42); // a screen DC: no window, valid DC
        EXPECT_FALSE(none);
        EXPECT_TRUE(screen);
        pair_owner moved(std::move(screen));
        EXPECT_FALSE(screen); // NOLINT(bugprone-use-after-move)
        EXPECT_EQ(moved.get().dc, 42);
    }
    // Three owners were destroyed, but none was empty from the start and screen was moved from, so
    // only moved logs a close.
    ASSERT_EQ(closed_pairs.size(), 1u);
    EXPECT_EQ(closed_pairs[0], (pair_handle{0, 42}));
}

} // namespace
} // namespace nuppel
