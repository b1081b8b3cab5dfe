// How the edit control draws itself, in the platform's classic look: the
// background the parent's WM_CTLCOLOREDIT (WM_CTLCOLORSTATIC when read-only
// or disabled) answer gives, the text in the DC's text colour and
// background mode as that answer left them, the selection in the highlight
// colours.
//
// WM_PAINT with a DC in wParam paints the whole client area into that DC
// and nothing else: it is a picture the caller composes (the skinned edit
// keys it on one colour). Text drawn there uses a copy of the font without
// grey levels, so that no pixel of a glyph is a blend with the key colour.
// The caret is not drawn here: the caret code takes it off the screen in
// BeginPaint and puts it back in EndPaint, so it survives any repaint.
#include "controls/EditControl.h"

#include <algorithm>

namespace platform::controls {

void CEditControl::Paint(HDC dc, bool bIntoCallersLayer)
{
    const DWORD style = Style();
    const bool bEnabled = IsWindowEnabled(m_hWnd) != FALSE;
    const UINT colorMessage = (style & ES_READONLY) || !bEnabled ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT;
    const int saved = SaveDC(dc);
    bool bDefaultColors = false;
    HBRUSH background = ControlColorBrush(GetParent(m_hWnd), m_hWnd, dc, colorMessage, &bDefaultColors);
    RECT client{};
    GetClientRect(m_hWnd, &client);
    FillBackground(dc, client, background);
    if (!bEnabled && bDefaultColors)
        SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    SelectObject(dc, m_font.ForDrawing(bIntoCallersLayer));
    IntersectClipRect(dc, m_rcFormat.left, m_rcFormat.top, m_rcFormat.right, m_rcFormat.bottom);
    const bool bShowSelection = m_model.HasSelection() && (m_bFocused || (style & ES_NOHIDESEL));
    // Only the lines, and the parts of them, that the paint needs.
    RECT needed{};
    GetClipBox(dc, &needed);
    const size_t last = std::min(m_layout.LineCount(), m_nFirstLine + static_cast<size_t>(VisibleLines()) + 1);
    for (size_t line = m_nFirstLine; line < last; ++line) {
        const int y = m_rcFormat.top + static_cast<int>(line - m_nFirstLine) * m_layout.LineHeight();
        if (y >= needed.bottom || y + m_layout.LineHeight() <= needed.top)
            continue;
        PaintLine(dc, line, bShowSelection, std::max<int>(m_rcFormat.left, needed.left - 2),
                  std::min<int>(m_rcFormat.right, needed.right + 2));
    }
    RestoreDC(dc, saved);
}

void CEditControl::PaintLine(HDC dc, size_t lineIndex, bool bShowSelection, int clipLeft, int clipRight) const
{
    const CEditLine& line = m_layout.Line(lineIndex);
    const std::string& text = m_model.Text();
    const int y = m_rcFormat.top + static_cast<int>(lineIndex - m_nFirstLine) * m_layout.LineHeight();
    const int left = m_rcFormat.left + AlignOffset(lineIndex) - m_nScrollX;

    // Only the characters in view are drawn: a long line costs one walk
    // over its widths, not its glyphs.
    const size_t lineEnd = line.m_nStart + line.m_nLength;
    size_t first = line.m_nStart;
    int x = 0;
    while (first < lineEnd) {
        const int next = m_layout.Advance(text[first], x);
        if (left + next > clipLeft)
            break;
        x = next;
        ++first;
    }
    size_t end = first;
    for (int right = x; end < lineEnd && left + right < clipRight; ++end)
        right = m_layout.Advance(text[end], right);

    const size_t selStart = bShowSelection ? std::clamp(m_model.SelectionStart(), first, end) : end;
    const size_t selEnd = bShowSelection ? std::clamp(m_model.SelectionEnd(), first, end) : end;
    const size_t bounds[] = {first, selStart, selEnd, end};
    for (int i = 0; i < 3; ++i) {
        if (bounds[i + 1] > bounds[i])
            x = PaintRun(dc, left, x, y, bounds[i], bounds[i + 1], i == 1);
    }
    // A selected line break shows as a highlighted cell at the line's end.
    if (bShowSelection && m_model.SelectionStart() <= lineEnd && m_model.SelectionEnd() > lineEnd
        && line.m_nNext > lineEnd && end == lineEnd) {
        const RECT cell{left + x, y, left + x + m_layout.AverageCharWidth(), y + m_layout.LineHeight()};
        FillRect(dc, &cell, GetSysColorBrush(COLOR_HIGHLIGHT));
    }
}

int CEditControl::PaintRun(HDC dc, int screenLeft, int lineX, int y, size_t start, size_t end, bool bSelected) const
{
    const std::string& text = m_model.Text();
    int endX = lineX;
    for (size_t i = start; i < end; ++i)
        endX = m_layout.Advance(text[i], endX);
    COLORREF oldText = 0;
    COLORREF oldBk = 0;
    int oldMode = 0;
    if (bSelected) {
        oldText = SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
        oldBk = SetBkColor(dc, GetSysColor(COLOR_HIGHLIGHT));
        oldMode = SetBkMode(dc, OPAQUE);
        const RECT cell{screenLeft + lineX, y, screenLeft + endX, y + m_layout.LineHeight()};
        ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &cell, "", 0, nullptr);
    }
    const bool bMasked = m_layout.Shown('a') != 'a';
    // Pieces between tabs; a tab only moves x.
    int x = lineX;
    size_t piece = start;
    while (piece < end) {
        size_t stop = piece;
        int stopX = x;
        while (stop < end && (bMasked || text[stop] != '\t')) {
            stopX = m_layout.Advance(text[stop], stopX);
            ++stop;
        }
        if (stop > piece) {
            const int count = static_cast<int>(stop - piece);
            if (bMasked) {
                const std::string masked(static_cast<size_t>(count), m_layout.Shown('a'));
                ExtTextOutA(dc, screenLeft + x, y, 0, nullptr, masked.data(), static_cast<UINT>(count), nullptr);
            } else {
                ExtTextOutA(dc, screenLeft + x, y, 0, nullptr, text.data() + piece, static_cast<UINT>(count), nullptr);
            }
            x = stopX;
        }
        if (stop < end) {
            x = m_layout.Advance(text[stop], x);
            ++stop;
        }
        piece = stop;
    }
    if (bSelected) {
        SetTextColor(dc, oldText);
        SetBkColor(dc, oldBk);
        SetBkMode(dc, oldMode);
    }
    return endX;
}

} // namespace platform::controls
