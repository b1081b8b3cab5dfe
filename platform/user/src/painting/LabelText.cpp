/*
 * Measures and draws single-line labels with GDI, and parses the '&' and tab markup in them. The
 * caller selects the font into the DC beforehand, since nothing here does so.
 */
#include "painting/LabelText.h"

#include <cctype>

namespace platform::user {

HFONT SystemTextFont()
{
    return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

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
    SetBkMode(dc, oldMode);
    SetTextColor(dc, oldColor);
}

std::string PlainLabel(const std::string& text)
{
    std::string plain;
    for (size_t i = 0; i < text.size() && text[i] != '\t'; ++i) {
        // Skips the marker and keeps what follows: "Save &As\tF12" gives "Save As" and "R&&D"
        // gives "R&D". A '&' at the very end is dropped.
        if (text[i] == '&') {
            if (++i == text.size() || text[i] == '\t')
                break;
        }
        plain += text[i];
    }
    return plain;
}

char MnemonicOf(const std::string& text)
{
    // Stopping one short of the end keeps text[i + 1] in range. "R&&D &Open" gives 'o'.
    for (size_t i = 0; i + 1 < text.size() && text[i] != '\t'; ++i) {
        if (text[i] != '&')
            continue;
        if (text[i + 1] != '&')
            return static_cast<char>(std::tolower(static_cast<unsigned char>(text[i + 1])));
        ++i;   // "&&" is a plain '&'
    }
    return 0;
}

} // namespace platform::user
