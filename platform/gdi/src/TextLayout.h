// The layout behind DrawTextA: prefix characters, tab expansion, lines and
// word breaking, alignment inside the rectangle, and the measured height.
#pragma once

#include "TextPainter.h"

#include <string>
#include <vector>

namespace platform::gdi {

class CTextLayout {
public:
    // `text` is already Unicode; `uFormat` holds the DT_ flags.
    CTextLayout(CTextPainter& painter, const std::u32string& text, UINT uFormat);

    // Lays the text out in `rect` (logical); with DT_CALCRECT only measures
    // and widens or narrows the rectangle to the text. Returns DrawTextA's
    // result: the text's height, or with DT_VCENTER / DT_BOTTOM the offset
    // from the rectangle's top to the text's bottom.
    int Run(RECT& rect);

private:
    struct tagLINE {
        std::u32string text;
        std::vector<int> vecUnderlined; // character indices to underline
        int nWidth = 0;
    };

    void Split(const std::u32string& text);
    void Wrap(int nMaxWidth);
    int CharAdvance(const std::u32string& line, size_t index, int xSoFar);
    int Measure(const std::u32string& line);
    void DrawLine(const tagLINE& line, int x, int y, const RECT* pClip);
    // DT_END_ELLIPSIS, DT_WORD_ELLIPSIS, DT_PATH_ELLIPSIS: a line wider
    // than `nMaxWidth` loses characters (at its end, whole words, or the
    // middle of a path) for "..." until it fits.
    void Ellipsize(tagLINE& line, int nMaxWidth);

    CTextPainter& m_painter;
    UINT m_uFormat;
    int m_nTabWidth;
    std::vector<tagLINE> m_vecLines;
};

} // namespace platform::gdi
