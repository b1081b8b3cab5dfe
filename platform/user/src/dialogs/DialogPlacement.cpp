/*
 * Fits a rectangle to the work area by moving it, without changing its size.
 */
#include "dialogs/DialogPlacement.h"

#include <algorithm>

namespace platform::user {

RECT WorkArea()
{
    RECT area{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    return area;
}

void KeepOnWorkArea(RECT& rect)
{
    const RECT area = WorkArea();
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    // The outer max wins when the rectangle is too wide: 1000 on an area of 0 to 800 gives at most
    // -200, then 0.
    const int left = std::max<int>(area.left, std::min<int>(rect.left, area.right - width));
    const int top = std::max<int>(area.top, std::min<int>(rect.top, area.bottom - height));
    rect = RECT{left, top, left + width, top + height};
}

} // namespace platform::user
