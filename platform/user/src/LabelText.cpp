/*
 * Measures and draws single-line labels in the default GUI font.
 */
#include "LabelText.h"

namespace platform::user {

HFONT SystemTextFont()
{
    return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

// The DC must already have the label's font selected. An '&' prefix is handled as in DrawLabel, so
// both agree on the width.
SIZE MeasureLabel(HDC dc, const std::string& text)
{
    RECT rect{0, 0, 0, 0};
    DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &rect, DT_SINGLELINE | DT_CALCRECT);
    return SIZE{rect.right - rect.left, rect.bottom - rect.top};
}

void DrawLabel(HDC dc, const std::string& text, const RECT& rect, COLORREF color)
{
    const COLORREF oldColor = SetTextColor(dc, color);
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    RECT box = rect;
    DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &box, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
    // The DC's old mode and colour are put back for the caller.
    SetBkMode(dc, oldMode);
    SetTextColor(dc, oldColor);
}

} // namespace platform::user
