// Copies of a source DC's bitmap that combine each pixel with the
// destination: alpha blending and colour-keyed (transparent) copying, both
// stretching by nearest-pixel sampling.
#pragma once

#include "DeviceContext.h"

#include <wingdi.h>

namespace platform::gdi {

struct tagBLIT_AREA {
    int x;
    int y;
    int nWidth;
    int nHeight;
};

class CImageBlender {
public:
    // Fails (ERROR_INVALID_PARAMETER) for negative sizes, a source area
    // beyond the source bitmap, per-pixel alpha from a bitmap without it, or
    // an operation other than AC_SRC_OVER.
    static BOOL AlphaBlend(CDeviceContext& dest, const tagBLIT_AREA& destArea, CDeviceContext& source,
                           const tagBLIT_AREA& sourceArea, BLENDFUNCTION blend);
    static BOOL TransparentBlt(CDeviceContext& dest, const tagBLIT_AREA& destArea, CDeviceContext& source,
                               const tagBLIT_AREA& sourceArea, COLORREF crTransparent);
};

} // namespace platform::gdi
