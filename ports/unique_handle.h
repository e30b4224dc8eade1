// A move-only owner of one OS handle, released exactly once by its traits.
//
// The traits say what the handle is and how it goes back to the system:
//
//   struct example_traits {
//       using type = ...;                // the handle, or a small record of it
//       static type invalid() noexcept;  // the value that owns nothing
//       static void close(type) noexcept;
//       using factory = ...;             // the one class that may adopt raw handles
//   };
//
// Only the traits' factory can wrap a raw handle, so every owner comes from a
// function named after the call that acquired it, and the owner's type names
// the call that releases it. `type` may be a record (a DC with the window it
// came from, a selection with its DC) as long as it compares with ==.
#pragma once

#include <utility>

namespace nuppel {

template <typename Traits>
class unique_handle {
public:
    using type = typename Traits::type;

    unique_handle() noexcept = default;
    ~unique_handle() { reset(); }

    unique_handle(const unique_handle&) = delete;
    unique_handle& operator=(const unique_handle&) = delete;

    unique_handle(unique_handle&& other) noexcept : value_(other.release()) {}
    unique_handle& operator=(unique_handle&& other) noexcept {
        // Taking the other's handle first makes self-move harmless.
        reset_to(other.release());
        return *this;
    }

    const type& get() const noexcept { return value_; }
    bool valid() const noexcept { return !(value_ == Traits::invalid()); }
    explicit operator bool() const noexcept { return valid(); }

    // Gives up ownership without closing.
    [[nodiscard]] type release() noexcept {
        type value = value_;
        value_ = Traits::invalid();
        return value;
    }

    // Closes what is held, if anything, and holds nothing.
    void reset() noexcept { reset_to(Traits::invalid()); }

    friend void swap(unique_handle& a, unique_handle& b) noexcept {
        using std::swap;
        swap(a.value_, b.value_);
    }

private:
    friend typename Traits::factory;

    explicit unique_handle(type value) noexcept : value_(value) {}

    void reset_to(type value) noexcept {
        type old = value_;
        value_ = value;
        if (!(old == Traits::invalid()))
            Traits::close(old);
    }

    type value_ = Traits::invalid();
};

} // namespace nuppel
