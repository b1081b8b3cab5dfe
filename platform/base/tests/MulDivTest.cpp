/*
 * Runs MulDiv over a table of inputs and results that covers rounding, signs, a wide product,
 * overflow and a zero denominator.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <climits>

namespace {

TEST(MulDiv, RoundsToNearestAndReportsOverflow)
{
    struct Case {
        int number, numerator, denominator, expected;
    };
    // 8 * 96 / 72 is 10.67 and gives 11. An expected -1 is either a true result, as for -1 * 1 /
    // 2, or the answer to overflow or a zero denominator.
    const Case cases[] = {
        {8, 96, 72, 11},          // a point size in pixels
        {9, 96, 72, 12},
        {1, 1, 2, 1},             // halves go away from zero
        {-1, 1, 2, -1},
        {1, -3, 2, -2},
        {5, 3, 4, 4},             // 3.75
        {5, 1, 4, 1},             // 1.25
        {-5, 1, -4, 1},
        {INT_MAX, INT_MAX, INT_MAX, INT_MAX},   // the product needs 64 bits
        {INT_MAX, 2, 1, -1},      // overflow
        {INT_MIN, 1, 1, INT_MIN},
        {INT_MIN, -1, 1, -1},
        {7, 7, 0, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MulDiv(c.number, c.numerator, c.denominator), c.expected)
            << c.number << " * " << c.numerator << " / " << c.denominator;
}

} // namespace
