// One of ten equally likely cases from a draw in [0, 1).
#pragma once

namespace nuppel {

// floor(10 r) + 1, so 1 to 10, with the tenths ending at the doubles 0.1 to
// 0.9: r = 0.3 gives 4 and the largest double below 0.9 gives 9. Taking the
// floor of the rounded product 10 r instead would move the top of a tenth
// into the next case (10 x 0.8999999999999999 rounds to 9.0).
inline int random_case(double r) {
    int k = 1;
    for (int tenth = 1; tenth <= 9; ++tenth)
        if (r >= tenth / 10.0)
            ++k;
    return k;
}

} // namespace nuppel
