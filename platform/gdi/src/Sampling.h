// Nearest-pixel sampling for stretched copies.
#pragma once

#include <windef.h>

#include <vector>

namespace platform::gdi {

// Destination pixel k (counted from the left or top of the normalised
// destination) takes the source pixel under its centre; a destination or
// source extent of opposite sign mirrors. Returns the source coordinates of
// destination pixels kFirst .. kFirst + nCount - 1 only, so that a huge
// destination costs no more than its visible part.
std::vector<int> NearestSampleMap(int nDestExtent, int nSourceStart, int nSourceExtent, LONGLONG kFirst,
                                  LONGLONG nCount);

} // namespace platform::gdi
