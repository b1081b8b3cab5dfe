#include "LabelText.h"

namespace platform::user {

namespace {

// Until the font layer draws glyphs, labels are measured with the dialog
// font's average character cell and drawn as nothing.
constexpr int AVERAGE_CHARACTER_WIDTH = 6;
constexpr int LINE_HEIGHT = 13;

std::string WithoutMnemonics(const std::string& text)
{
    std::string plain;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && i + 1 < text.size())
            ++i;
        plain += text[i];
    }
    return plain;
}

} // namespace

HFONT SystemTextFont()
{
    return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

SIZE MeasureLabel(HDC, const std::string& text)
{
    return SIZE{static_cast<LONG>(WithoutMnemonics(text).size()) * AVERAGE_CHARACTER_WIDTH, LINE_HEIGHT};
}

void DrawLabel(HDC, const std::string&, const RECT&, COLORREF)
{
}

} // namespace platform::user
