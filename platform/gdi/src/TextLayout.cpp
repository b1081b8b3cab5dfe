/*
 * Lays out text for DrawText in a rectangle and draws it through a CTextPainter. The constructor
 * splits the text into lines and notes which characters are underlined; Run then wraps, shortens,
 * measures and places those lines, in that order. Wrapping and shortening rewrite the stored
 * lines, so one object serves one run with one rectangle. Measuring and drawing take their widths
 * from the same advance function, which keeps tabs and underlines where they were measured.
 */
#include "TextLayout.h"

#include <wingdi.h>

#include <algorithm>

namespace platform::gdi {

namespace {
constexpr char32_t PREFIX = U'&';
constexpr int TAB_CHARACTERS = 8;
} // namespace

CTextLayout::CTextLayout(CTextPainter& painter, const std::u32string& text, UINT uFormat)
    : m_painter(painter), m_uFormat(uFormat),
      m_nTabWidth(std::max<int>(1, TAB_CHARACTERS * painter.Font().Metrics().tmAveCharWidth))
{
    Split(text);
}

// Lines at line breaks (none with DT_SINGLELINE); '&x' underlines x and
// '&&' is one '&' unless DT_NOPREFIX. DT_HIDEPREFIX keeps the prefixes out
// of the text but draws no underline (mnemonics hidden until the keyboard
// is used).
void CTextLayout::Split(const std::u32string& text)
{
    const bool bSingleLine = (m_uFormat & DT_SINGLELINE) != 0;
    const bool bPrefix = !(m_uFormat & DT_NOPREFIX);
    m_vecLines.emplace_back();
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t ch = text[i];
        if (ch == U'\r' || ch == U'\n') {
            // A carriage return and line feed together count as one break.
            if (ch == U'\r' && i + 1 < text.size() && text[i + 1] == U'\n')
                ++i;
            // With DT_SINGLELINE the break characters are dropped, so the parts on either side
            // join up.
            if (!bSingleLine)
                m_vecLines.emplace_back();
            continue;
        }
        if (bPrefix && ch == PREFIX) {
            if (i + 1 >= text.size())
                continue; // a lone prefix at the end shows nothing
            ch = text[++i];
            // The length before the append is the index the character is about to get: in "Save
            // &As" the A is recorded as 5. Indexes count characters of the stripped text, not of
            // the input.
            if (ch != PREFIX && !(m_uFormat & DT_HIDEPREFIX))
                m_vecLines.back().vecUnderlined.push_back(static_cast<int>(m_vecLines.back().text.size()));
        }
        m_vecLines.back().text += ch;
    }
    // Empty text has no lines and so no height, unlike a blank line within a text.
    if (text.empty())
        m_vecLines.clear();
}

int CTextLayout::CharAdvance(const std::u32string& line, size_t index, int xSoFar)
{
    // A tab reaches the next multiple of the tab width: with a width of 40, position 50 gives 30
    // and position 80 gives a full 40. Without DT_EXPANDTABS it takes no room.
    if (line[index] == U'\t')
        return (m_uFormat & DT_EXPANDTABS) ? m_nTabWidth - xSoFar % m_nTabWidth : 0;
    return m_painter.Font().Advance(line[index]);
}

int CTextLayout::Measure(const std::u32string& line)
{
    int x = 0;
    for (size_t i = 0; i < line.size(); ++i)
        x += CharAdvance(line, i, x);
    return x;
}

// Greedy breaking at spaces: a line takes words while they fit; a word
// wider than the rectangle stands alone on its line. The spaces where a line
// breaks are dropped.
void CTextLayout::Wrap(int nMaxWidth)
{
    std::vector<tagLINE> vecWrapped;
    for (const tagLINE& paragraph : m_vecLines) {
        const std::u32string& text = paragraph.text;
        size_t nStart = 0;
        // The body runs at least once, so an empty paragraph still yields an empty line and keeps
        // its height.
        do {
            size_t nEnd = nStart;
            size_t nBreak = std::u32string::npos;
            int x = 0;
            while (nEnd < text.size()) {
                const int nAdvance = CharAdvance(text, nEnd, x);
                if (text[nEnd] == U' ')
                    nBreak = nEnd;
                // A space never causes a break itself, and without an earlier space the word runs
                // on past the limit. With 10-pixel characters and a limit of 50, "aaa bbb" stops
                // at the second b, goes back to the space and gives "aaa" and "bbb".
                if (x + nAdvance > nMaxWidth && text[nEnd] != U' ' && nBreak != std::u32string::npos)
                    break;
                x += nAdvance;
                ++nEnd;
            }
            size_t nLineEnd = nEnd;
            size_t nNext = nEnd;
            if (nEnd < text.size()) {
                nLineEnd = nBreak;
                nNext = nBreak;
            }
            // The break is at the last space of a run, so the spaces before it are removed here.
            // The end of the paragraph is exempt and keeps its trailing spaces.
            while (nLineEnd > nStart && text[nLineEnd - 1] == U' ' && nLineEnd < text.size())
                --nLineEnd;
            // A break is on a space, so this skips at least one character and the outer loop
            // always moves forward.
            while (nNext < text.size() && text[nNext] == U' ')
                ++nNext;
            tagLINE line;
            line.text = text.substr(nStart, nLineEnd - nStart);
            // Underline indexes become relative to the new line: index 5 in a line starting at 4
            // becomes 1. Those outside the line are left out.
            for (int index : paragraph.vecUnderlined)
                if (index >= static_cast<int>(nStart) && index < static_cast<int>(nLineEnd))
                    line.vecUnderlined.push_back(index - static_cast<int>(nStart));
            vecWrapped.push_back(std::move(line));
            nStart = nNext;
        } while (nStart < text.size());
    }
    m_vecLines = std::move(vecWrapped);
}

void CTextLayout::DrawLine(const tagLINE& line, int x, int y, const RECT* pClip)
{
    std::vector<INT> vecAdvances(line.text.size());
    int xPen = 0;
    for (size_t i = 0; i < line.text.size(); ++i) {
        vecAdvances[i] = CharAdvance(line.text, i, xPen);
        xPen += vecAdvances[i];
    }
    // Tabs draw as blank advance.
    std::u32string visible = line.text;
    std::replace(visible.begin(), visible.end(), U'\t', U' ');
    m_painter.Draw(x, y, visible, vecAdvances.data(), pClip, m_painter.Opaque());
    // An underline starts at the sum of the advances before its character and is as wide as that
    // character's own advance.
    for (int index : line.vecUnderlined) {
        int xUnder = 0;
        for (int i = 0; i < index; ++i)
            xUnder += vecAdvances[static_cast<size_t>(i)];
        m_painter.DrawLine(x + xUnder, y, vecAdvances[static_cast<size_t>(index)], m_painter.Font().UnderlineRow(),
                           pClip);
    }
}

void CTextLayout::Ellipsize(tagLINE& line, int nMaxWidth)
{
    static const std::u32string DOTS = U"...";
    if (Measure(line.text) <= nMaxWidth)
        return;
    std::u32string head = line.text;
    std::u32string tail;
    if (m_uFormat & DT_PATH_ELLIPSIS) {
        // The last part of a path stays; the middle gives way.
        const size_t slash = line.text.find_last_of(U"\\/");
        // A separator at position 0 would leave nothing in front to shorten, so such text is cut
        // at its end. For "C:\dir\file.txt" the head is "C:\dir" and the tail "\file.txt".
        if (slash != std::u32string::npos && slash > 0) {
            head = line.text.substr(0, slash);
            tail = line.text.substr(slash);
        }
    }
    // Measures the complete result, since tab widths depend on position. The tail is captured by
    // reference, so clearing it below changes this test as well.
    auto fits = [&](const std::u32string& candidate) { return Measure(candidate + DOTS + tail) <= nMaxWidth; };
    if (m_uFormat & DT_WORD_ELLIPSIS) {
        while (!head.empty() && !fits(head)) {
            const size_t space = head.find_last_of(U' ');
            // Drops the last word with the space before it, or a single character once no space is
            // left, so the head shrinks on each pass and the loop ends.
            head.resize(space == std::u32string::npos ? head.size() - 1 : space);
        }
    } else {
        while (!head.empty() && !fits(head))
            head.pop_back();
    }
    if (head.empty() && !tail.empty() && !fits(head)) {
        // Not even the last part fits: cut it at its end instead.
        head = line.text;
        tail.clear();
        while (!head.empty() && !fits(head))
            head.pop_back();
    }
    // The head is a prefix of the old text, so its indexes stay valid; marks beyond it are
    // dropped.
    std::vector<int> kept;
    for (int index : line.vecUnderlined)
        if (index < static_cast<int>(head.size()))
            kept.push_back(index);
    // The dots are added even if they alone are too wide, so the shortest result is "...".
    line.text = head + DOTS + tail;
    line.vecUnderlined = std::move(kept);
}

int CTextLayout::Run(RECT& rect)
{
    const TEXTMETRICA& metrics = m_painter.Font().Metrics();
    const int nLineHeight =
        metrics.tmHeight + ((m_uFormat & DT_EXTERNALLEADING) ? metrics.tmExternalLeading : 0);
    const bool bSingleLine = (m_uFormat & DT_SINGLELINE) != 0;
    // Rectangles may be anything: measures are taken in 64 bits and clamped.
    const int nRectWidth = ClampCoordinate(LONGLONG(rect.right) - rect.left);
    const int nRectHeight = ClampCoordinate(LONGLONG(rect.bottom) - rect.top);
    if ((m_uFormat & DT_WORDBREAK) && !bSingleLine)
        Wrap(nRectWidth);
    // Runs after wrapping, so each wrapped line is shortened on its own, and before the widths are
    // measured, because it changes the text.
    if (m_uFormat & (DT_END_ELLIPSIS | DT_WORD_ELLIPSIS | DT_PATH_ELLIPSIS)) {
        for (tagLINE& line : m_vecLines)
            Ellipsize(line, nRectWidth);
    }
    int nMaxWidth = 0;
    for (tagLINE& line : m_vecLines) {
        line.nWidth = Measure(line.text);
        nMaxWidth = std::max(nMaxWidth, line.nWidth);
    }
    const int nTextHeight = ClampCoordinate(LONGLONG(nLineHeight) * static_cast<LONGLONG>(m_vecLines.size()));

    int yTop = rect.top;
    // Vertical placement applies to single lines only. A 16-pixel line in a 30-pixel rectangle
    // starts 7 below the top; in a 10-pixel one it starts 3 above.
    if (bSingleLine && (m_uFormat & DT_VCENTER))
        yTop = ClampCoordinate(rect.top + (LONGLONG(nRectHeight) - nTextHeight) / 2);
    else if (bSingleLine && (m_uFormat & DT_BOTTOM))
        yTop = ClampCoordinate(LONGLONG(rect.bottom) - nTextHeight);

    // Only measures: left and top stay, right and bottom move to fit the text, and nothing is
    // drawn.
    if (m_uFormat & DT_CALCRECT) {
        rect.right = ClampCoordinate(LONGLONG(rect.left) + nMaxWidth);
        rect.bottom = ClampCoordinate(LONGLONG(rect.top) + nTextHeight);
        return nTextHeight;
    }
    const RECT* pClip = (m_uFormat & DT_NOCLIP) ? nullptr : &rect;
    LONGLONG llY = yTop;
    for (const tagLINE& line : m_vecLines) {
        LONGLONG llX = rect.left;
        // A line wider than the rectangle gives a negative remainder and starts left of it when
        // centred or right-aligned.
        if (m_uFormat & DT_CENTER)
            llX = rect.left + (LONGLONG(nRectWidth) - line.nWidth) / 2;
        else if (m_uFormat & DT_RIGHT)
            llX = LONGLONG(rect.right) - line.nWidth;
        DrawLine(line, ClampCoordinate(llX), ClampCoordinate(llY), pClip);
        llY += nLineHeight;
    }
    // Here the result is the distance from the rectangle's top to the text's bottom: with top 10,
    // height 30 and a centred 16-pixel line, 17 + 16 - 10 = 23.
    if (bSingleLine && (m_uFormat & (DT_VCENTER | DT_BOTTOM)))
        return ClampCoordinate(LONGLONG(yTop) + nTextHeight - rect.top);
    return nTextHeight;
}

} // namespace platform::gdi
