// Nearest-pixel sampling for stretched copies.
#pragma once

#include <vector>

namespace platform::gdi {

// Destination pixel k (counted from the left or top of the normalised
// destination) takes the source pixel under its centre; a destination or
// source extent of opposite sign mirrors. Returns source coordinates.
std::vector<int> NearestSampleMap(int nDestExtent, int nSourceStart, int nSourceExtent);

} // namespace platform::gdi
