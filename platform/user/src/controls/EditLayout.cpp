/*
 * Breaks text into display lines and converts between character positions and pixel offsets. Lay
 * discards the old line table and rebuilds it, passing each stretch between hard breaks to
 * LayHardLine; LineOf, XOf and PosAt then read that table. The text is not kept, so callers must
 * pass the string that was last laid. After a font change MeasureFont has to run before Lay,
 * because the stored widths come from it.
 */
#include "controls/EditLayout.h"

#include <algorithm>

namespace platform::controls {

void CEditLayout::MeasureFont(HDC dc)
{
    TEXTMETRICA metrics{};
    GetTextMetricsA(dc, &metrics);
    m_nLineHeight = std::max<int>(1, metrics.tmHeight);
    // At least 1, since Advance divides by the tab width made from this value.
    m_nAverageCharWidth = std::max<int>(1, metrics.tmAveCharWidth);
    INT widths[256]{};
    if (!GetCharWidth32A(dc, 0, 255, widths))
        std::fill(std::begin(widths), std::end(widths), m_nAverageCharWidth);
    std::copy(std::begin(widths), std::end(widths), m_anWidths.begin());
}

// Adds up from lineStart even when only a later part is wanted, because a tab's width depends on
// where it begins: with stops 56 pixels apart, a tab at x 10 ends at 56 and is 46 wide.
int CEditLayout::RunWidth(const std::string& text, size_t lineStart, size_t start, size_t end) const
{
    int x = 0;
    int xStart = 0;
    for (size_t i = lineStart; i < end; ++i) {
        if (i == start)
            xStart = x;
        x = Advance(text[i], x);
    }
    // For such a range the loop never sets xStart, and the subtraction would give the width of the
    // whole prefix.
    if (start >= end)
        return 0;
    return x - xStart;
}

void CEditLayout::LayHardLine(const std::string& text, size_t start, size_t end, size_t next, const CFormat& format)
{
    if (!format.m_bWrap || format.m_nWidth <= 0) {
        const int width = RunWidth(text, start, start, end);
        m_vecLines.push_back(CEditLine{start, end - start, next, width});
        m_nWidestLine = std::max(m_nWidestLine, width);
        return;
    }
    // Greedy word wrap: a line ends after the last blank that fits; a word
    // wider than the line is cut where it no longer fits.
    size_t lineStart = start;
    while (true) {
        int x = 0;
        size_t pos = lineStart;
        size_t lastBreak = std::string::npos;
        while (pos < end) {
            const int advanced = Advance(text[pos], x);
            // The first character is taken even if it is too wide, so each line advances and the
            // loop ends.
            if (advanced > format.m_nWidth && pos > lineStart)
                break;
            x = advanced;
            if (text[pos] == ' ' || text[pos] == '\t')
                lastBreak = pos + 1;
            ++pos;
        }
        if (pos >= end) {
            m_vecLines.push_back(CEditLine{lineStart, end - lineStart, next, x});
            m_nWidestLine = std::max(m_nWidestLine, x);
            return;
        }
        // With 7-pixel characters and a width of 30, "ab cd" stops at the d (35); the last break
        // is 3, so "ab " is one line and "cd" the next.
        const size_t lineEnd = lastBreak != std::string::npos ? lastBreak : pos;
        const int width = RunWidth(text, lineStart, lineStart, lineEnd);
        m_vecLines.push_back(CEditLine{lineStart, lineEnd - lineStart, lineEnd, width});
        m_nWidestLine = std::max(m_nWidestLine, width);
        lineStart = lineEnd;
    }
}

void CEditLayout::Lay(const std::string& text, const CFormat& format)
{
    m_chPassword = format.m_bMultiLine ? 0 : format.m_chPassword;
    m_vecLines.clear();
    m_nWidestLine = 0;
    if (!format.m_bMultiLine) {
        LayHardLine(text, 0, text.size(), text.size(), CFormat{});
        return;
    }
    size_t start = 0;
    while (true) {
        const size_t lineBreak = text.find("\r\n", start);
        if (lineBreak == std::string::npos) {
            LayHardLine(text, start, text.size(), text.size(), format);
            return;
        }
        // Text ending in a line break still gets a last, empty line: "a\r\n" gives lines starting
        // at 0 and 3.
        LayHardLine(text, start, lineBreak, lineBreak + 2, format);
        start = lineBreak + 2;
    }
}

size_t CEditLayout::LineOf(size_t pos) const
{
    // The last line whose start is at or before pos.
    auto after = std::upper_bound(m_vecLines.begin(), m_vecLines.end(), pos,
                                  [](size_t value, const CEditLine& line) { return value < line.m_nStart; });
    if (after == m_vecLines.begin())
        return 0;
    return static_cast<size_t>(after - m_vecLines.begin()) - 1;
}

int CEditLayout::XOf(const std::string& text, size_t pos) const
{
    if (m_vecLines.empty())
        return 0;
    const CEditLine& line = m_vecLines[LineOf(pos)];
    const size_t end = std::min(pos, line.m_nStart + line.m_nLength);
    return RunWidth(text, line.m_nStart, line.m_nStart, end);
}

size_t CEditLayout::PosAt(const std::string& text, size_t lineIndex, int x) const
{
    if (m_vecLines.empty())
        return 0;
    const CEditLine& line = m_vecLines[std::min(lineIndex, m_vecLines.size() - 1)];
    int left = 0;
    for (size_t i = line.m_nStart; i < line.m_nStart + line.m_nLength; ++i) {
        const int right = Advance(text[i], left);
        // The nearer edge wins: for a character from 10 to 18, x 13 gives the position before it
        // and 14 moves on to the one after.
        if (x < (left + right) / 2)
            return i;
        left = right;
    }
    // Past the end of a wrapped line: before its last blank, so that the
    // caret stays on this line rather than jumping to the next.
    const size_t end = line.m_nStart + line.m_nLength;
    if (line.m_nNext == end && end < text.size() && line.m_nLength > 0)
        return end - 1;
    return end;
}

} // namespace platform::controls
