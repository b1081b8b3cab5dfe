// MulDiv, as the platform's programs scale points to pixels and dialog
// units to pixels with it.
#include <winbase.h>

extern "C" int WINAPI MulDiv(int number, int numerator, int denominator)
{
    if (denominator == 0)
        return -1;
    const long long product = static_cast<long long>(number) * numerator;
    const bool negative = (product < 0) != (denominator < 0);
    const unsigned long long magnitude = product < 0 ? 0ull - static_cast<unsigned long long>(product)
                                                     : static_cast<unsigned long long>(product);
    const unsigned long long divisor = denominator < 0 ? 0ull - static_cast<unsigned long long>(denominator)
                                                       : static_cast<unsigned long long>(denominator);
    // Rounded to nearest, halves away from zero.
    const unsigned long long rounded = (magnitude + divisor / 2) / divisor;
    if (rounded > (negative ? 0x80000000ull : 0x7FFFFFFFull))
        return -1;
    return negative ? static_cast<int>(0ll - static_cast<long long>(rounded)) : static_cast<int>(rounded);
}
