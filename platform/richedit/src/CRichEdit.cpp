// The rich edit window, in sections: fonts and measures, layout (runs and
// positions), selection and editing (with the clipboard and keys), the
// messages, drawing.
#include "CRichEdit.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace platform::richedit {

namespace {

constexpr int MARGIN = 2;                // between the client edge and the text
constexpr LONG DEFAULT_TAB_TWIPS = 720;  // tab stops after the last one set
constexpr int TWIPS_PER_INCH = 1440;
// At this fixed density one pixel is 15 twips, so the 720 twip default tab spacing is 48 pixels.
constexpr int SYSTEM_DPI = 96;

bool IsWordCharacter(char character)
{
    // The cast matters: a char from 0x80 up may be negative, and std::isalnum is undefined for
    // negative values other than EOF.
    return std::isalnum(static_cast<unsigned char>(character)) || character == '_';
}

} // namespace

CRichEdit::~CRichEdit()
{
    // The cache owns its fonts for the whole life of the control. FontFor hands out plain handles
    // that callers must not delete.
    for (auto& [key, font] : m_fonts)
        DeleteObject(font);
}

// --- Fonts and measures ---

int CRichEdit::TwipsToPixels(LONG twips) const
{
    // Adding half the divisor with the sign of the value rounds to the nearest pixel instead of
    // cutting toward zero: 220 twips give (21120 + 720) / 1440 = 15, and -220 give -15. The
    // product is formed in 64 bits so that large values don't overflow.
    return static_cast<int>((static_cast<long long>(twips) * SYSTEM_DPI + (twips >= 0 ? 720 : -720)) / TWIPS_PER_INCH);
}

void CRichEdit::BaseFormatFromFont(HFONT font)
{
    // A null font falls back to the stock GUI font. If the handle can't be described, the default
    // format stays as it was.
    LOGFONTA description{};
    if (!GetObjectA(font ? font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)), sizeof(description), &description))
        return;
    CCharFormat base;
    // The mask names font attributes and no colour, because a LOGFONT carries none.
    base.m_dwMask = CFM_FACE | CFM_SIZE | CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT;
    base.m_strFace = description.lfFaceName;
    // A negative lfHeight is a character height and a positive one a cell height; the magnitude is
    // used for both. Zero means no stated size and becomes 11 pixels, which is 11 * 1440 / 96 =
    // 165 twips.
    const int pixels = description.lfHeight < 0 ? -description.lfHeight : (description.lfHeight ? description.lfHeight : 11);
    base.m_nHeightTwips = pixels * TWIPS_PER_INCH / SYSTEM_DPI;
    base.m_dwEffects = (description.lfWeight >= FW_BOLD ? CFE_BOLD : 0) | (description.lfItalic ? CFE_ITALIC : 0)
        | (description.lfUnderline ? CFE_UNDERLINE : 0) | (description.lfStrikeOut ? CFE_STRIKEOUT : 0);
    m_text.SetDefaultFormat(base);
}

HFONT CRichEdit::FontFor(const CCharFormat& format)
{
    // The key holds just what changes the font itself, so two formats that differ in colour alone
    // share one handle. Bold 200 twip Arial gives "Arial/200/1".
    const std::string key = format.m_strFace + "/" + std::to_string(format.m_nHeightTwips) + "/"
        + std::to_string(format.m_dwEffects & (CFE_BOLD | CFE_ITALIC | CFE_UNDERLINE | CFE_STRIKEOUT));
    auto found = m_fonts.find(key);
    if (found != m_fonts.end())
        return found->second;
    LOGFONTA description{};
    // The minus sign asks GDI for a character height instead of a cell height. The floor of 1 is
    // needed because a height of 0 would make GDI choose its own default size.
    description.lfHeight = -std::max(1, TwipsToPixels(format.m_nHeightTwips));
    description.lfWeight = (format.m_dwEffects & CFE_BOLD) ? FW_BOLD : FW_NORMAL;
    description.lfItalic = (format.m_dwEffects & CFE_ITALIC) ? 1 : 0;
    description.lfUnderline = (format.m_dwEffects & CFE_UNDERLINE) ? 1 : 0;
    description.lfStrikeOut = (format.m_dwEffects & CFE_STRIKEOUT) ? 1 : 0;
    description.lfCharSet = DEFAULT_CHARSET;
    // At most one byte less than the array is copied, and the zeroed structure supplies the
    // terminator, so a long face name is cut but still ends properly.
    std::strncpy(description.lfFaceName, format.m_strFace.c_str(), sizeof(description.lfFaceName) - 1);
    HFONT font = CreateFontIndirectA(&description);
    if (!font)
        font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    // The fallback is stored as well, so a font that can't be created is not tried again on every
    // measure and paint.
    m_fonts[key] = font;
    return font;
}

// --- Layout ---

void CRichEdit::Invalidate()
{
    // Nothing is measured here. The next call that needs positions goes through Layout, which
    // rebuilds everything once, however many changes came before it.
    m_bLayoutValid = false;
    InvalidateRect(m_hWnd, nullptr, TRUE);
}

RECT CRichEdit::TextArea() const
{
    // For a client of 100 by 50 pixels the result is left 2, top 1, right 98, bottom 50. Layout,
    // hit testing and painting all start from this rectangle, so they have to keep sharing it.
    RECT client{};
    GetClientRect(m_hWnd, &client);
    InflateRect(&client, -MARGIN, 0);
    client.top += 1;
    return client;
}

void CRichEdit::Layout()
{
    // Every reader of m_aLayout must have come through here since the last Invalidate, or it sees
    // runs that belong to older text.
    if (m_bLayoutValid)
        return;
    // There is exactly one entry per line of the text. Lines are not wrapped, so the width affects
    // just the alignment and long lines run past the right edge.
    m_aLayout.assign(static_cast<size_t>(m_text.LineCount()), CLineLayout{});
    const RECT area = TextArea();
    HDC dc = GetDC(m_hWnd);
    const std::string& text = m_text.Text();
    // Line tops are counted from the start of the document, not from the window. Scrolling
    // therefore needs no new layout: readers subtract the top of m_nFirstLine. The x values, in
    // contrast, are already client coordinates.
    int top = 0;
    for (int line = 0; line < m_text.LineCount(); ++line) {
        CLineLayout& layout = m_aLayout[static_cast<size_t>(line)];
        const CParaFormat& paragraph = m_text.ParagraphFormat(line);
        const int left = area.left + TwipsToPixels(paragraph.m_nStartIndentTwips);
        const int right = area.right - TwipsToPixels(paragraph.m_nRightIndentTwips);
        const LONG start = m_text.LineStart(line);
        const LONG end = start + m_text.LineLength(line);
        int x = left;
        TEXTMETRICA metrics{};
        // This first measure gives an empty line its height. Having no character of its own, such
        // a line takes the format at the position before its start.
        SelectObject(dc, FontFor(m_text.EffectiveFormat(start < end ? start : start - 1)));
        GetTextMetricsA(dc, &metrics);
        layout.m_nHeight = metrics.tmHeight;
        layout.m_nAscent = metrics.tmAscent;
        for (LONG at = start; at < end;) {
            if (text[static_cast<size_t>(at)] == '\t') {
                // Stops are measured from the left of the text area.
                int stop = 0;
                // The first stop to the right of x wins, so the list has to be in ascending order.
                // With stops at 720 and 1440 twips and area.left at 2, the candidates are 50 and
                // 98; a tab at x = 60 goes to 98.
                for (LONG tab : paragraph.m_anTabsTwips) {
                    const int candidate = area.left + TwipsToPixels(tab);
                    if (candidate > x) {
                        stop = candidate;
                        break;
                    }
                }
                if (!stop) {
                    const LONG last = paragraph.m_anTabsTwips.empty() ? 0 : paragraph.m_anTabsTwips.back();
                    // Past the last set stop, the defaults continue from it in steps of 720 twips.
                    // With the last stop at 1440 and x = 150, 2160 twips give 146, which is not
                    // beyond x, so 2880 is taken and the stop is 194.
                    LONG next = last + DEFAULT_TAB_TWIPS;
                    while (area.left + TwipsToPixels(next) <= x)
                        next += DEFAULT_TAB_TWIPS;
                    stop = area.left + TwipsToPixels(next);
                }
                // A tab always forms a run of its own. PositionOf and Paint rely on this when they
                // look at just the first character of a run to recognise one.
                layout.m_aRuns.push_back(CRun{at, at + 1, x, stop});
                x = stop;
                ++at;
                continue;
            }
            // A run reaches as far as the format stays equal and no tab comes, so one font and one
            // colour serve all of it and the format at its start stands for the whole run.
            const CCharFormat format = m_text.EffectiveFormat(at);
            LONG runEnd = at + 1;
            while (runEnd < end && text[static_cast<size_t>(runEnd)] != '\t' && m_text.EffectiveFormat(runEnd) == format)
                ++runEnd;
            SelectObject(dc, FontFor(format));
            GetTextMetricsA(dc, &metrics);
            // The tallest font sets the line's height, and the greatest ascent sets the common
            // baseline on which Paint places the smaller runs.
            layout.m_nHeight = std::max<int>(layout.m_nHeight, metrics.tmHeight);
            layout.m_nAscent = std::max<int>(layout.m_nAscent, metrics.tmAscent);
            SIZE extent{};
            GetTextExtentPoint32A(dc, text.data() + at, static_cast<int>(runEnd - at), &extent);
            layout.m_aRuns.push_back(CRun{at, runEnd, x, x + extent.cx});
            x += extent.cx;
            at = runEnd;
        }
        // Alignment comes last because it needs the full width. With left 2, right 98 and 40
        // pixels of text, centring shifts by (96 - 40) / 2 = 28. Text wider than the space gets a
        // shift of 0 and starts at the left indent.
        const int width = x - left;
        int shift = 0;
        if (paragraph.m_nAlignment == PFA_CENTER)
            shift = std::max(0, (right - left - width) / 2);
        else if (paragraph.m_nAlignment == PFA_RIGHT)
            shift = std::max(0, right - left - width);
        for (CRun& run : layout.m_aRuns) {
            run.m_nLeft += shift;
            run.m_nRight += shift;
        }
        // An empty line still has a place for the caret.
        if (layout.m_aRuns.empty())
            layout.m_aRuns.push_back(CRun{start, start, left + shift, left + shift});
        layout.m_nTop = top;
        top += layout.m_nHeight;
    }
    // The last font is taken out of the device context before its release, since a cached font
    // must not stay selected when it is later deleted.
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
    ReleaseDC(m_hWnd, dc);
    m_bLayoutValid = true;
}

const CRichEdit::CLineLayout& CRichEdit::LineLayout(int line)
{
    // The returned reference points into m_aLayout and holds only until a layout is rebuilt, so
    // don't keep it across an edit. The clamp below needs at least one line in the text.
    Layout();
    return m_aLayout[static_cast<size_t>(std::clamp(line, 0, m_text.LineCount() - 1))];
}

int CRichEdit::VisibleLines()
{
    Layout();
    const RECT area = TextArea();
    const int origin = LineLayout(m_nFirstLine).m_nTop;
    int count = 0;
    for (int line = m_nFirstLine; line < m_text.LineCount(); ++line) {
        const CLineLayout& layout = m_aLayout[static_cast<size_t>(line)];
        // Only lines that fit completely count. In an area 49 pixels high with lines of 16, the
        // third ends at 48 and counts, while the fourth would end at 64.
        if (layout.m_nTop - origin + layout.m_nHeight > area.bottom - area.top)
            break;
        ++count;
    }
    // At least 1 is reported even when the first line is taller than the window; otherwise paging
    // would not move and EnsureVisible would scroll past its target.
    return std::max(1, count);
}

POINT CRichEdit::PositionOf(LONG position)
{
    // The result is the top left corner of the place before the character, in client coordinates.
    // A line scrolled off the top gives a y above the text area.
    const int line = m_text.LineOf(position);
    const CLineLayout& layout = LineLayout(line);
    const RECT area = TextArea();
    const int y = area.top + layout.m_nTop - LineLayout(m_nFirstLine).m_nTop;
    // Layout leaves at least one run in each line, so back() is valid. A position on the border of
    // two runs belongs to the later one: with runs 0 to 3 and 3 to 5, position 3 is the left edge
    // of the second. Position 5 matches neither and falls to the right edge of the last.
    const CRun* run = &layout.m_aRuns.back();
    for (const CRun& candidate : layout.m_aRuns) {
        if (position < candidate.m_nEnd || candidate.m_nStart == candidate.m_nEnd) {
            run = &candidate;
            break;
        }
    }
    if (position >= run->m_nEnd)
        return POINT{run->m_nRight, y};
    if (position <= run->m_nStart || m_text.Text()[static_cast<size_t>(run->m_nStart)] == '\t')
        return POINT{run->m_nLeft, y};
    // Inside a text run the part before the position is measured with the run's own font, the same
    // way Paint measures the pieces it draws.
    HDC dc = GetDC(m_hWnd);
    HGDIOBJ old = SelectObject(dc, FontFor(m_text.EffectiveFormat(run->m_nStart)));
    SIZE extent{};
    GetTextExtentPoint32A(dc, m_text.Text().data() + run->m_nStart, static_cast<int>(position - run->m_nStart), &extent);
    SelectObject(dc, old);
    ReleaseDC(m_hWnd, dc);
    return POINT{run->m_nLeft + extent.cx, y};
}

LONG CRichEdit::PositionAt(POINT client)
{
    Layout();
    const RECT area = TextArea();
    const int origin = LineLayout(m_nFirstLine).m_nTop;
    int line = m_nFirstLine;
    // A point above the text selects the line just before the first visible one, so dragging over
    // the top edge lets MoveCaret scroll up a line at a time. A point below the text ends at the
    // last line.
    if (client.y < area.top) {
        line = std::max(0, m_nFirstLine - 1);
    } else {
        while (line + 1 < m_text.LineCount()) {
            const CLineLayout& layout = m_aLayout[static_cast<size_t>(line)];
            if (client.y < area.top + layout.m_nTop - origin + layout.m_nHeight)
                break;
            ++line;
        }
    }
    const LONG start = m_text.LineStart(line);
    const LONG end = start + m_text.LineLength(line);
    // The character boundary nearest to the point along the line.
    LONG best = start;
    // Each boundary is measured through PositionOf, so a click lands exactly where the caret would
    // be drawn. The strict comparison gives a tie to the earlier one: between edges at 10 and 18,
    // x = 14 picks the one at 10.
    int bestDistance = INT32_MAX;
    for (LONG position = start; position <= end; ++position) {
        const int distance = std::abs(static_cast<int>(PositionOf(position).x - client.x));
        if (distance < bestDistance) {
            bestDistance = distance;
            best = position;
        }
    }
    return best;
}

// --- Selection and editing ---

void CRichEdit::Select(LONG anchor, LONG caret)
{
    // Callers may pass positions outside the text, such as the caret minus one at the start, and
    // rely on this clamp. The two ends are not put in order: the anchor stays where the selection
    // began, and the caret may lie before it.
    anchor = std::clamp<LONG>(anchor, 0, m_text.Length());
    caret = std::clamp<LONG>(caret, 0, m_text.Length());
    // Mouse moves that stay at the same character boundary end here without a repaint.
    if (anchor == m_nAnchor && caret == m_nCaret)
        return;
    m_nAnchor = anchor;
    m_nCaret = caret;
    InvalidateRect(m_hWnd, nullptr, FALSE);
    UpdateCaret();
}

void CRichEdit::MoveCaret(LONG caret, bool extend)
{
    // Without extend the anchor joins the caret, which drops the selection. The next line reads
    // m_nCaret and not the argument, because Select may have clamped it.
    Select(extend ? m_nAnchor : caret, caret);
    EnsureVisible(m_nCaret);
}

void CRichEdit::EnsureVisible(LONG position)
{
    const int line = m_text.LineOf(position);
    int first = m_nFirstLine;
    if (line < first)
        first = line;
    else if (line >= first + VisibleLines())
        first = line - VisibleLines() + 1;
    if (first != m_nFirstLine) {
        m_nFirstLine = first;
        InvalidateRect(m_hWnd, nullptr, TRUE);
        UpdateCaret();
    }
}

void CRichEdit::UpdateCaret()
{
    // The system caret is shared by all windows of a message queue, so it is touched only while
    // this window has the focus.
    if (!m_bFocused)
        return;
    const CLineLayout& layout = LineLayout(m_text.LineOf(m_nCaret));
    if (!m_bCaretMade) {
        CreateCaret(m_hWnd, nullptr, 1, layout.m_nHeight);
        m_bCaretMade = true;
        ShowCaret(m_hWnd);
    }
    const POINT at = PositionOf(m_nCaret);
    SetCaretPos(at.x, at.y);
}

void CRichEdit::NotifyChange()
{
    if (!(m_dwEventMask & ENM_CHANGE) || !GetParent(m_hWnd))
        return;
    // The call is synchronous: the parent's handler runs before it returns and may send messages
    // back. Call it only when the text, selection and layout flags are consistent again.
    SendMessageA(GetParent(m_hWnd), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(m_hWnd), EN_CHANGE), reinterpret_cast<LPARAM>(m_hWnd));
}

void CRichEdit::ReplaceSelection(const std::string& text)
{
    // The selected text is about to go, so its length counts as free. With a limit of 10, a length
    // of 8 and 3 characters selected, the room is 5 and a longer insertion is cut to that. If the
    // limit is already exceeded, the room is negative, nothing is inserted, and the selection is
    // still deleted.
    const LONG room = m_nLimit - (m_text.Length() - (SelectionEnd() - SelectionStart()));
    const std::string fitting = text.substr(0, static_cast<size_t>(std::max<LONG>(0, room)));
    // Read-only state is not tested here; the keyboard, cut and paste paths test it before they
    // call.
    const LONG after = m_text.Replace(SelectionStart(), SelectionEnd(), fitting);
    m_nAnchor = m_nCaret = after;
    // The layout must be marked stale before EnsureVisible measures lines. EnsureVisible also
    // brings m_nFirstLine back when the edit removed the lines it pointed at.
    Invalidate();
    EnsureVisible(after);
    // EnsureVisible moves the caret only when it scrolls, so this call covers an edit within the
    // visible lines.
    UpdateCaret();
}

void CRichEdit::Copy()
{
    // The clipboard is opened last in this test, so an early return never leaves it open.
    if (SelectionStart() == SelectionEnd() || !OpenClipboard(m_hWnd))
        return;
    // The clipboard's text has the platform's line breaks.
    std::string text;
    for (char character : m_text.Text().substr(static_cast<size_t>(SelectionStart()), static_cast<size_t>(SelectionEnd() - SelectionStart()))) {
        if (character == '\n')
            text += '\r';
        text += character;
    }
    EmptyClipboard();
    // The clipboard needs a movable block. After a successful SetClipboardData the system owns it
    // and it must not be freed here; on each failing path it is still ours and is freed. For
    // "a\nb" the block has 5 bytes: four characters with the added '\r', and the terminator.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
    if (block) {
        if (void* bytes = GlobalLock(block)) {
            std::memcpy(bytes, text.c_str(), text.size() + 1);
            GlobalUnlock(block);
            if (!SetClipboardData(CF_TEXT, block))
                GlobalFree(block);
        } else {
            GlobalFree(block);
        }
    }
    CloseClipboard();
}

void CRichEdit::Paste()
{
    if (ReadOnly() || !OpenClipboard(m_hWnd))
        return;
    std::string text;
    // The handle belongs to the clipboard, so the text is copied out and the block only unlocked,
    // never freed.
    if (HANDLE block = GetClipboardData(CF_TEXT)) {
        if (const char* bytes = static_cast<const char*>(GlobalLock(block))) {
            text = bytes;
            GlobalUnlock(block);
        }
    }
    // The clipboard is closed before the edit, because NotifyChange runs the parent's handler,
    // which may want to open it.
    CloseClipboard();
    if (!text.empty()) {
        ReplaceSelection(text);
        NotifyChange();
    }
}

bool CRichEdit::OnKeyDown(WPARAM key)
{
    // A result of true means the key is used up; false passes it on to DefWindowProcA.
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    const bool control = GetKeyState(VK_CONTROL) < 0;
    const int line = m_text.LineOf(m_nCaret);
    switch (key) {
    case VK_LEFT:
        // With a selection and no Shift, the arrow only collapses it to the side it points at,
        // without a further step. The same holds for the right arrow.
        MoveCaret(!shift && SelectionStart() != SelectionEnd() ? SelectionStart() : m_nCaret - 1, shift);
        return true;
    case VK_RIGHT:
        MoveCaret(!shift && SelectionStart() != SelectionEnd() ? SelectionEnd() : m_nCaret + 1, shift);
        return true;
    case VK_UP:
    case VK_DOWN: {
        const int target = key == VK_UP ? line - 1 : line + 1;
        // Up from the first line goes to the start of the text, and Down from the last line to its
        // end.
        if (target < 0 || target >= m_text.LineCount()) {
            MoveCaret(target < 0 ? 0 : m_text.Length(), shift);
            return true;
        }
        // The caret's x is kept and only y is moved to the target line, so the caret lands at the
        // boundary nearest to its former column.
        POINT at = PositionOf(m_nCaret);
        const CLineLayout& layout = LineLayout(target);
        at.y = TextArea().top + layout.m_nTop - LineLayout(m_nFirstLine).m_nTop + layout.m_nHeight / 2;
        // The target line has to be scrolled into view first, since PositionAt searches only from
        // the line before the first visible one. The y is then taken again, as scrolling moves the
        // lines; half the height aims at the middle of the line.
        EnsureVisible(m_text.LineStart(target));
        at.y = PositionOf(m_text.LineStart(target)).y + layout.m_nHeight / 2;
        MoveCaret(PositionAt(at), shift);
        return true;
    }
    case VK_HOME:
        MoveCaret(control ? 0 : m_text.LineStart(line), shift);
        return true;
    case VK_END:
        MoveCaret(control ? m_text.Length() : m_text.LineStart(line) + m_text.LineLength(line), shift);
        return true;
    case VK_PRIOR:
    case VK_NEXT: {
        // A page is the number of whole lines now visible, counted from the caret's line and held
        // within the text.
        const int target = std::clamp(line + (key == VK_PRIOR ? -VisibleLines() : VisibleLines()), 0, m_text.LineCount() - 1);
        MoveCaret(m_text.LineStart(target), shift);
        return true;
    }
    case VK_DELETE:
        if (ReadOnly())
            return true;
        // With nothing selected, the caret alone steps forward so that the next character becomes
        // the selection and ReplaceSelection removes it. At the end of the text the step is 0.
        if (SelectionStart() == SelectionEnd())
            m_nCaret = std::min(m_nCaret + 1, m_text.Length());
        ReplaceSelection("");
        NotifyChange();
        return true;
    case 'A':
        // Letter keys have the codes of their capitals. Without Ctrl the key is passed on, and the
        // typed letter comes separately as WM_CHAR.
        if (!control)
            return false;
        Select(0, m_text.Length());
        return true;
    case 'C':
    case VK_INSERT:
        if (!control)
            return false;
        Copy();
        return true;
    case 'X':
        if (!control)
            return false;
        // The copy is made even in a read-only control; only the removal is held back.
        Copy();
        if (!ReadOnly()) {
            ReplaceSelection("");
            NotifyChange();
        }
        return true;
    case 'V':
        if (!control)
            return false;
        Paste();
        return true;
    default:
        return false;
    }
}

// --- Messages ---

LRESULT CRichEdit::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE: {
        // The default format is set before the window's name becomes the first text, so there is a
        // font to measure with from the start.
        BaseFormatFromFont(nullptr);
        const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        if (create && create->lpszName && *create->lpszName)
            m_text.SetText(create->lpszName);
        return 0;
    }
    case WM_SETFONT:
        // The handle is kept only to answer WM_GETFONT. Drawing uses fonts that FontFor builds
        // from the copied attributes.
        m_hFont = reinterpret_cast<HFONT>(wParam);
        BaseFormatFromFont(m_hFont);
        Invalidate();
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(m_hFont);
    case WM_SETTEXT:
        m_text.SetText(lParam ? reinterpret_cast<const char*>(lParam) : "");
        // Old positions would point into text that is gone, so selection and scrolling start again
        // from zero.
        m_nAnchor = m_nCaret = 0;
        m_nFirstLine = 0;
        Invalidate();
        UpdateCaret();
        return TRUE;
    case WM_GETTEXT: {
        // The size in wParam includes the terminator, so a size of 5 returns 4 characters. Zero
        // must be refused here, because subtracting 1 from it would wrap to a huge count.
        if (!wParam || !lParam)
            return 0;
        const std::string& text = m_text.Text();
        const size_t length = std::min(text.size(), static_cast<size_t>(wParam) - 1);
        std::memcpy(reinterpret_cast<char*>(lParam), text.data(), length);
        reinterpret_cast<char*>(lParam)[length] = '\0';
        return static_cast<LRESULT>(length);
    }
    case WM_GETTEXTLENGTH:
        return m_text.Length();
    case EM_SETBKGNDCOLOR: {
        // CLR_INVALID stands for following the system's window colour. It is turned into the real
        // colour before it is returned to the caller.
        const COLORREF previous = m_crBackground == CLR_INVALID ? GetSysColor(COLOR_WINDOW) : m_crBackground;
        m_crBackground = wParam ? CLR_INVALID : static_cast<COLORREF>(lParam);
        InvalidateRect(m_hWnd, nullptr, TRUE);
        return previous;
    }
    case EM_SETCHARFORMAT: {
        const auto* record = reinterpret_cast<const CHARFORMATA*>(lParam);
        // A larger record passes, so callers may send an extended structure that begins with the
        // same fields; a smaller one would be read past its end.
        if (!record || record->cbSize < sizeof(CHARFORMATA))
            return FALSE;
        const CCharFormat change = CCharFormat::FromRecord(*record);
        if (wParam & SCF_ALL) {
            m_text.ApplyFormat(0, m_text.Length(), change);
        } else if (wParam & SCF_SELECTION) {
            LONG from = SelectionStart();
            LONG to = SelectionEnd();
            // With SCF_WORD and no selection, the range grows in both directions to the word
            // around the caret: at position 1 in "ab cd" it becomes 0 to 2. The selection itself
            // doesn't change.
            if ((wParam & SCF_WORD) && from == to) {
                const std::string& text = m_text.Text();
                while (from > 0 && IsWordCharacter(text[static_cast<size_t>(from - 1)]))
                    --from;
                while (to < m_text.Length() && IsWordCharacter(text[static_cast<size_t>(to)]))
                    ++to;
            }
            m_text.ApplyFormat(from, to, change);
        } else {
            m_text.SetDefaultFormat(change);
        }
        Invalidate();
        return TRUE;
    }
    case EM_GETCHARFORMAT: {
        auto* record = reinterpret_cast<CHARFORMATA*>(lParam);
        if (!record || record->cbSize < sizeof(CHARFORMATA))
            return 0;
        const CCharFormat format = wParam ? m_text.CommonFormat(SelectionStart(), SelectionEnd()) : m_text.DefaultFormat();
        format.ToRecord(*record);
        return static_cast<LRESULT>(record->dwMask);
    }
    case EM_SETPARAFORMAT: {
        const auto* record = reinterpret_cast<const PARAFORMAT*>(lParam);
        if (!record || record->cbSize < sizeof(PARAFORMAT))
            return FALSE;
        m_text.ApplyParagraphFormat(SelectionStart(), SelectionEnd(), *record);
        Invalidate();
        return TRUE;
    }
    case EM_GETPARAFORMAT: {
        auto* record = reinterpret_cast<PARAFORMAT*>(lParam);
        if (!record || record->cbSize < sizeof(PARAFORMAT))
            return 0;
        // Only the paragraph in which the selection starts is reported, even if the selection
        // covers several.
        m_text.ParagraphFormat(m_text.LineOf(SelectionStart())).ToRecord(*record);
        return static_cast<LRESULT>(record->dwMask);
    }
    case EM_EXSETSEL: {
        const auto* range = reinterpret_cast<const CHARRANGE*>(lParam);
        if (!range)
            return SelectionEnd();
        if (range->cpMin < 0) {
            Select(m_nCaret, m_nCaret);   // no selection; the caret stays
        } else {
            // A negative end means the end of the text, so the range 0 to -1 selects everything.
            const LONG end = range->cpMax < 0 ? m_text.Length() : range->cpMax;
            Select(range->cpMin, end);
        }
        return SelectionEnd();
    }
    case EM_EXGETSEL:
        if (lParam)
            *reinterpret_cast<CHARRANGE*>(lParam) = CHARRANGE{SelectionStart(), SelectionEnd()};
        return 0;
    case EM_SETSEL: {
        const LONG start = static_cast<LONG>(wParam);
        const LONG end = static_cast<LONG>(lParam);
        if (start < 0)
            Select(m_nCaret, m_nCaret);
        else
            Select(start, end < 0 ? m_text.Length() : end);
        return 0;
    }
    case EM_GETSEL:
        if (wParam)
            *reinterpret_cast<DWORD*>(wParam) = static_cast<DWORD>(SelectionStart());
        if (lParam)
            *reinterpret_cast<DWORD*>(lParam) = static_cast<DWORD>(SelectionEnd());
        // The return value has 16 bits for each end, so larger positions are reported as 65535.
        // The pointers above receive the full values.
        return MAKELONG(std::min<LONG>(SelectionStart(), 0xFFFF), std::min<LONG>(SelectionEnd(), 0xFFFF));
    case EM_LINEINDEX: {
        // A negative line number asks for the caret's line; a number past the last line gives -1.
        const int line = static_cast<int>(static_cast<LONG>(wParam)) < 0 ? m_text.LineOf(m_nCaret) : static_cast<int>(wParam);
        return line < m_text.LineCount() ? m_text.LineStart(line) : -1;
    }
    case EM_LINELENGTH: {
        // The parameter is a character position, not a line number; the length is that of the line
        // holding it.
        const LONG position = static_cast<LONG>(wParam);
        if (position < 0)
            return m_text.LineLength(m_text.LineOf(m_nCaret));
        return position > m_text.Length() ? 0 : m_text.LineLength(m_text.LineOf(position));
    }
    case EM_LINEFROMCHAR:
    case EM_EXLINEFROMCHAR: {
        // The two messages differ only in which parameter carries the position.
        const LONG position = message == EM_EXLINEFROMCHAR ? static_cast<LONG>(lParam) : static_cast<LONG>(wParam);
        return m_text.LineOf(position < 0 ? m_nCaret : position);
    }
    case EM_GETLINECOUNT:
        return m_text.LineCount();
    case EM_GETLINE: {
        const int line = static_cast<int>(wParam);
        auto* buffer = reinterpret_cast<char*>(lParam);
        if (!buffer || line < 0 || line >= m_text.LineCount())
            return 0;
        // The size has to be read before the copy below overwrites it, and memcpy makes no demand
        // on the buffer's alignment.
        WORD room = 0;
        std::memcpy(&room, buffer, sizeof(room));   // the buffer's size comes in its first word
        const std::string text = m_text.Text().substr(static_cast<size_t>(m_text.LineStart(line)), static_cast<size_t>(m_text.LineLength(line)));
        const size_t length = std::min<size_t>(text.size(), room);
        std::memcpy(buffer, text.data(), length);   // not terminated, as the platform leaves it
        return static_cast<LRESULT>(length);
    }
    case EM_GETTEXTRANGE: {
        auto* range = reinterpret_cast<TEXTRANGEA*>(lParam);
        if (!range || !range->lpstrText)
            return 0;
        const LONG from = std::clamp<LONG>(range->chrg.cpMin, 0, m_text.Length());
        // The end is held at or above the start, so the length can't be negative. A range of 2 to
        // -1 in a text of 5 copies 3 characters and a terminator; the caller's buffer must have
        // room for both.
        const LONG to = range->chrg.cpMax < 0 ? m_text.Length() : std::clamp<LONG>(range->chrg.cpMax, from, m_text.Length());
        std::memcpy(range->lpstrText, m_text.Text().data() + from, static_cast<size_t>(to - from));
        range->lpstrText[to - from] = '\0';
        return to - from;
    }
    case EM_GETSELTEXT: {
        auto* buffer = reinterpret_cast<char*>(lParam);
        if (!buffer)
            return 0;
        // No size comes with this message, so the caller must provide the selection's length plus
        // one byte.
        const LONG length = SelectionEnd() - SelectionStart();
        std::memcpy(buffer, m_text.Text().data() + SelectionStart(), static_cast<size_t>(length));
        buffer[length] = '\0';
        return length;
    }
    case EM_SELECTIONTYPE:
        return SelectionStart() == SelectionEnd() ? SEL_EMPTY : SEL_TEXT;
    case EM_REPLACESEL:
        ReplaceSelection(lParam ? reinterpret_cast<const char*>(lParam) : "");
        return 0;
    case EM_SETREADONLY: {
        const LONG style = GetWindowLongA(m_hWnd, GWL_STYLE);
        SetWindowLongA(m_hWnd, GWL_STYLE, wParam ? (style | ES_READONLY) : (style & ~ES_READONLY));
        return TRUE;
    }
    case EM_SETEVENTMASK: {
        // Returning the old mask lets a caller silence notifications around its own changes and
        // then put the mask back.
        const DWORD previous = m_dwEventMask;
        m_dwEventMask = static_cast<DWORD>(lParam);
        return previous;
    }
    case EM_GETEVENTMASK:
        return m_dwEventMask;
    case EM_HIDESELECTION:
        m_bHideSelection = wParam != 0;
        InvalidateRect(m_hWnd, nullptr, FALSE);
        return 0;
    case EM_EXLIMITTEXT:
    case EM_LIMITTEXT: {
        const LONG limit = message == EM_EXLIMITTEXT ? static_cast<LONG>(lParam) : static_cast<LONG>(wParam);
        // Zero or less selects a default that depends on the message. Text already longer than the
        // limit is not cut; the limit takes effect in ReplaceSelection.
        m_nLimit = limit > 0 ? limit : (message == EM_EXLIMITTEXT ? 32767 : 0x7FFFFFFE);
        return 0;
    }
    case EM_SCROLLCARET:
        EnsureVisible(m_nCaret);
        return 0;
    case EM_GETFIRSTVISIBLELINE:
        return m_nFirstLine;
    case EM_LINESCROLL: {
        // The last line may be scrolled up to the top of the window, but not beyond. The selection
        // stays, so the caret can move out of view.
        const int first = std::clamp(m_nFirstLine + static_cast<int>(lParam), 0, std::max(0, m_text.LineCount() - 1));
        if (first != m_nFirstLine) {
            m_nFirstLine = first;
            InvalidateRect(m_hWnd, nullptr, TRUE);
            UpdateCaret();
        }
        return TRUE;
    }
    case EM_POSFROMCHAR:
        if (wParam) {
            const POINT at = PositionOf(static_cast<LONG>(lParam));
            *reinterpret_cast<POINT*>(wParam) = at;
        }
        return 0;
    case EM_CHARFROMPOS:
        return lParam ? PositionAt(*reinterpret_cast<const POINT*>(lParam)) : -1;

    case WM_COPY:
        Copy();
        return 0;
    case WM_CUT:
        Copy();
        if (!ReadOnly()) {
            ReplaceSelection("");
            NotifyChange();
        }
        return 0;
    case WM_PASTE:
        Paste();
        return 0;
    case WM_CLEAR:
        if (!ReadOnly()) {
            ReplaceSelection("");
            NotifyChange();
        }
        return 0;
    case WM_CHAR: {
        const char character = static_cast<char>(wParam);
        if (ReadOnly() || GetKeyState(VK_CONTROL) < 0)
            return 0;
        if (character == '\b') {
            // With nothing selected, the anchor steps back over the previous character and
            // ReplaceSelection removes it; at position 0 there is nothing to step over.
            if (SelectionStart() == SelectionEnd())
                m_nAnchor = std::max<LONG>(0, m_nCaret - 1);
            ReplaceSelection("");
        } else if (character == '\r') {
            // Enter arrives as '\r', while the text stores its line breaks as '\n'. A single-line
            // control ignores the key.
            if (!(Style() & ES_MULTILINE))
                return 0;
            ReplaceSelection("\n");
        } else if (static_cast<unsigned char>(character) >= ' ' || character == '\t') {
            // The unsigned comparison above lets characters from 0x80 up through, which as a
            // signed char would count as less than a space. Other control characters change
            // nothing and send no notification.
            ReplaceSelection(std::string(1, character));
        } else {
            return 0;
        }
        NotifyChange();
        return 0;
    }
    case WM_KEYDOWN:
        if (OnKeyDown(wParam))
            return 0;
        break;
    case WM_LBUTTONDOWN: {
        if (GetFocus() != m_hWnd)
            SetFocus(m_hWnd);
        const LONG at = PositionAt(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        // Shift keeps the old anchor, so the click extends the selection. The capture taken below
        // keeps mouse moves coming when the pointer leaves the window.
        MoveCaret(at, (wParam & MK_SHIFT) != 0);
        m_bSelecting = true;
        SetCapture(m_hWnd);
        return 0;
    }
    case WM_LBUTTONDBLCLK: {
        // This message comes only if the window class has CS_DBLCLKS. The selection grows over
        // word characters on both sides of the point, and stays empty where there are none.
        const LONG at = PositionAt(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        const std::string& text = m_text.Text();
        LONG from = at;
        LONG to = at;
        while (from > 0 && IsWordCharacter(text[static_cast<size_t>(from - 1)]))
            --from;
        while (to < m_text.Length() && IsWordCharacter(text[static_cast<size_t>(to)]))
            ++to;
        Select(from, to);
        return 0;
    }
    case WM_MOUSEMOVE:
        if (m_bSelecting && GetCapture() == m_hWnd)
            MoveCaret(PositionAt(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}), true);
        return 0;
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED:
        if (m_bSelecting) {
            // The flag is cleared before ReleaseCapture, which sends WM_CAPTURECHANGED back to
            // this window; that nested message then finds nothing to do. When another window has
            // taken the capture, it is not released here.
            m_bSelecting = false;
            if (message == WM_LBUTTONUP && GetCapture() == m_hWnd)
                ReleaseCapture();
        }
        return 0;
    case WM_MOUSEWHEEL:
        // The high word is signed: positive means the wheel turned away from the user, which
        // scrolls three lines toward the start. The size of the turn is not considered.
        SendMessageA(m_hWnd, EM_LINESCROLL, 0, static_cast<SHORT>(HIWORD(wParam)) > 0 ? -3 : 3);
        return 0;
    case WM_GETDLGCODE: {
        LRESULT code = DLGC_WANTARROWS | DLGC_WANTCHARS | DLGC_HASSETSEL;
        // In a dialog, a multi-line control takes Enter and Tab for itself; a single-line one
        // leaves them to the dialog's default button and tab order.
        if (Style() & ES_MULTILINE)
            code |= DLGC_WANTALLKEYS;
        return code;
    }
    case WM_SETFOCUS:
        // The flag comes first because UpdateCaret returns at once without it. The repaint is
        // needed since the highlight depends on the focus.
        m_bFocused = true;
        UpdateCaret();
        InvalidateRect(m_hWnd, nullptr, FALSE);
        return 0;
    case WM_KILLFOCUS:
        m_bFocused = false;
        if (m_bCaretMade) {
            DestroyCaret();
            m_bCaretMade = false;
        }
        InvalidateRect(m_hWnd, nullptr, FALSE);
        return 0;
    case WM_SIZE:
        // Centred and right-aligned lines depend on the client width, so the positions are
        // computed anew.
        Invalidate();
        return 0;
    case WM_ERASEBKGND:
        return 1;   // the paint fills the background
    case WM_PAINT: {
        // A device context in wParam is drawn on directly. Otherwise BeginPaint supplies one and
        // also validates the update region, without which WM_PAINT would keep coming.
        if (wParam) {
            Paint(reinterpret_cast<HDC>(wParam));
            return 0;
        }
        PAINTSTRUCT paint{};
        HDC dc = BeginPaint(m_hWnd, &paint);
        if (dc)
            Paint(dc);
        EndPaint(m_hWnd, &paint);
        return 0;
    }
    default:
        break;
    }
    return DefWindowProcA(m_hWnd, message, wParam, lParam);
}

// --- Drawing ---

void CRichEdit::Paint(HDC dc)
{
    Layout();
    RECT client{};
    GetClientRect(m_hWnd, &client);
    HBRUSH background = CreateSolidBrush(m_crBackground == CLR_INVALID ? GetSysColor(COLOR_WINDOW) : m_crBackground);
    // The whole client area is filled before the clip is set, so the margins get the background
    // too.
    FillRect(dc, &client, background);
    DeleteObject(background);
    const RECT area = TextArea();
    const int origin = LineLayout(m_nFirstLine).m_nTop;
    // EM_HIDESELECTION overrides everything; otherwise the highlight shows with the focus, or
    // without it if the style has ES_NOHIDESEL.
    const bool showSelection = !m_bHideSelection && (m_bFocused || (Style() & ES_NOHIDESEL));
    const LONG selectionStart = SelectionStart();
    const LONG selectionEnd = SelectionEnd();
    const std::string& text = m_text.Text();
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    // The state is saved before clipping, so RestoreDC takes the clip off again, which matters for
    // a device context passed in by a caller.
    const int saved = SaveDC(dc);
    IntersectClipRect(dc, area.left, area.top, area.right, area.bottom);
    for (int line = m_nFirstLine; line < m_text.LineCount(); ++line) {
        const CLineLayout& layout = m_aLayout[static_cast<size_t>(line)];
        const int top = area.top + layout.m_nTop - origin;
        // A line that is only partly inside is still drawn and is cut by the clip.
        if (top >= area.bottom)
            break;
        for (const CRun& run : layout.m_aRuns) {
            if (run.m_nStart == run.m_nEnd)
                continue;
            const CCharFormat format = m_text.EffectiveFormat(run.m_nStart);
            HGDIOBJ oldFont = SelectObject(dc, FontFor(format));
            TEXTMETRICA metrics{};
            GetTextMetricsA(dc, &metrics);
            // TextOutA places the top of the character cell, so smaller fonts are moved down to
            // share the line's baseline: with a line ascent of 20 and a run ascent of 12, the run
            // starts 8 pixels lower.
            const int baseline = top + layout.m_nAscent - metrics.tmAscent;
            const COLORREF ink = (format.m_dwEffects & CFE_AUTOCOLOR) ? GetSysColor(COLOR_WINDOWTEXT) : format.m_crColour;
            const bool tab = text[static_cast<size_t>(run.m_nStart)] == '\t';
            // Up to three pieces: before, inside and after the selection.
            const LONG cuts[] = {run.m_nStart, std::clamp(selectionStart, run.m_nStart, run.m_nEnd),
                                 std::clamp(selectionEnd, run.m_nStart, run.m_nEnd), run.m_nEnd};
            // For a run from 4 to 10 and a selection from 6 to 20 the cuts are 4, 6, 10, 10: plain
            // 4 to 6, selected 6 to 10, and an empty last piece that is skipped. If the selection
            // ends before the run, the first two pieces are empty and the third is the whole run.
            for (int piece = 0; piece < 3; ++piece) {
                const LONG from = cuts[piece];
                const LONG to = cuts[piece + 1];
                if (from >= to)
                    continue;
                SIZE before{}, width{};
                if (!tab) {
                    GetTextExtentPoint32A(dc, text.data() + run.m_nStart, static_cast<int>(from - run.m_nStart), &before);
                    GetTextExtentPoint32A(dc, text.data() + from, static_cast<int>(to - from), &width);
                } else {
                    // A tab is a single character, so it forms one piece. It has no glyph to
                    // measure; its width comes from the layout, and only its highlight is drawn.
                    width.cx = run.m_nRight - run.m_nLeft;
                }
                const int left = run.m_nLeft + before.cx;
                const bool selected = showSelection && piece == 1;
                if (selected) {
                    // The highlight has the height of the line, not of the run, so a selection
                    // across several font sizes forms an even band.
                    RECT highlight{left, top, left + width.cx, top + layout.m_nHeight};
                    HBRUSH brush = CreateSolidBrush(GetSysColor(COLOR_HIGHLIGHT));
                    FillRect(dc, &highlight, brush);
                    DeleteObject(brush);
                }
                if (!tab) {
                    SetTextColor(dc, selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : ink);
                    TextOutA(dc, left, baseline, text.data() + from, static_cast<int>(to - from));
                }
            }
            SelectObject(dc, oldFont);
        }
    }
    RestoreDC(dc, saved);
    SetBkMode(dc, oldMode);
}

} // namespace platform::richedit
