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

// The destination pixels of a stretched copy that lie inside the bitmap
// drawn into, with the source column and row each of them samples.
struct tagVISIBLE_SAMPLES {
    int xFrom = 0;
    int xTo = 0;
    int yFrom = 0;
    int yTo = 0;
    std::vector<int> vecColumns; // for x = xFrom .. xTo - 1
    std::vector<int> vecRows;    // for y = yFrom .. yTo - 1
};

// rcDest is the normalised destination in bitmap coordinates, nDestWidth and
// nDestHeight its signed extents (a sign opposite the source's mirrors).
// False when no destination pixel is visible.
bool SampleVisible(const RECT& rcDest, int nDestWidth, int nDestHeight, int nBitmapWidth, int nBitmapHeight,
                   POINT ptSource, int nSourceWidth, int nSourceHeight, tagVISIBLE_SAMPLES* pSamples);

} // namespace platform::gdi
