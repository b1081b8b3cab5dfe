/*
 * Checks text drawing and measuring by result rather than by fixed pictures. Where placement
 * matters, one canvas gets the call under test, a second of equal size gets plain TextOutA at
 * worked-out coordinates, and the two pixel lists must match. Those coordinates come from measured
 * extents, so they follow the font instead of being written down as numbers. Other tests read
 * metrics, extents or single pixels directly. The shared canvas type owns the font and keeps it
 * selected for its whole life.
 */
#include "GdiFixture.h"

#include <cstring>
#include <memory>
#include <vector>

using gdi_test::CBitmapCanvas;

namespace {

const COLORREF TEXT_COLOR = RGB(0, 0, 0);

// A canvas with the 8-point dialog font selected, transparent text.
struct CTextCanvas : CBitmapCanvas {
    CTextCanvas(int nWidth, int nHeight) : CBitmapCanvas(nWidth, nHeight)
    {
        // A negative height asks for the character height without internal leading: 8 points at 96
        // dpi is 8 * 96 / 72 = 10.67, rounded to 11 pixels. A positive 11 would mean the whole
        // cell and give smaller letters.
        m_hFont = CreateFontA(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "MS Shell Dlg");
        m_hOld = SelectObject(DC(), m_hFont);
        SetBkMode(DC(), TRANSPARENT);
        SetTextColor(DC(), TEXT_COLOR);
    }
    ~CTextCanvas()
    {
        // The old font goes back first, because a font should not be deleted while a DC has it
        // selected. This body runs before the base destructor, so the DC still exists.
        SelectObject(DC(), m_hOld);
        DeleteObject(m_hFont);
    }
    // Measures the string literally on one line: an '&' counts as a character here, which the
    // prefix test relies on.
    SIZE Extent(const char* psz)
    {
        SIZE size{};
        GetTextExtentPoint32A(DC(), psz, static_cast<int>(strlen(psz)), &size);
        return size;
    }
    // Every pixel, for comparing two drawings exactly.
    std::vector<COLORREF> Pixels() const
    {
        // Row by row from the top. The list does not record the canvas size, so compare only
        // canvases with the same width and height.
        std::vector<COLORREF> pixels;
        for (int y = 0; y < Height(); ++y)
            for (int x = 0; x < Width(); ++x)
                pixels.push_back(At(x, y));
        return pixels;
    }
    HFONT m_hFont;
    HGDIOBJ m_hOld;
};

} // namespace

TEST(GdiText, DialogFontGivesThePlatformsDialogBaseUnits)
{
    CTextCanvas canvas(10, 10);
    TEXTMETRICA metrics{};
    ASSERT_TRUE(GetTextMetricsA(canvas.DC(), &metrics));
    const SIZE letters = canvas.Extent("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    // The average letter width, rounded: 52 letters over 26 give twice the average, then adding 1
    // and halving rounds it. A total of 312 gives 12, then 13 / 2 = 6; totals from 286 to 337
    // pass.
    EXPECT_EQ((letters.cx / 26 + 1) / 2, 6);
    EXPECT_EQ(metrics.tmHeight, 13);
    EXPECT_EQ(metrics.tmAscent + metrics.tmDescent, metrics.tmHeight);
    EXPECT_EQ(letters.cy, metrics.tmHeight);
    // Widths add up: the extent of a string is the sum of its characters'.
    EXPECT_EQ(canvas.Extent("Mixer").cx, canvas.Extent("Mi").cx + canvas.Extent("xer").cx);
    EXPECT_GT(canvas.Extent("W").cx, canvas.Extent("i").cx);
}

TEST(GdiText, StockAndCreatedFontsDescribeThemselves)
{
    for (int nStock : {SYSTEM_FONT, ANSI_VAR_FONT, DEFAULT_GUI_FONT}) {
        LOGFONTA logFont{};
        // The return value is the number of bytes stored, so equality means the whole record was
        // filled.
        ASSERT_EQ(GetObjectA(GetStockObject(nStock), sizeof(logFont), &logFont), static_cast<int>(sizeof(logFont)));
        // A font height may be negative or positive, so only zero is ruled out.
        EXPECT_NE(logFont.lfHeight, 0) << nStock;
    }
    CBitmapCanvas canvas(4, 4);
    TEXTMETRICA normal{};
    GetTextMetricsA(canvas.DC(), &normal); // a new DC has the system font
    EXPECT_EQ(normal.tmHeight, 16);
    EXPECT_EQ(normal.tmWeight, FW_BOLD);

    HFONT hItalic = CreateFontA(-11, 0, 0, 0, FW_BOLD, TRUE, TRUE, 0, 0, 0, 0, 0, 0, "MS Shell Dlg");
    SelectObject(canvas.DC(), hItalic);
    TEXTMETRICA metrics{};
    GetTextMetricsA(canvas.DC(), &metrics);
    EXPECT_EQ(metrics.tmItalic, 1);
    EXPECT_EQ(metrics.tmUnderlined, 1);
    EXPECT_EQ(metrics.tmWeight, FW_BOLD);
    char szFace[LF_FACESIZE];
    // 12 is the length of the name without its terminating zero. The face must come back under the
    // name it was requested by.
    EXPECT_EQ(GetTextFaceA(canvas.DC(), sizeof(szFace), szFace), 12);
    EXPECT_STREQ(szFace, "MS Shell Dlg");
    // Selecting the stock font releases hItalic from the DC so that it can be deleted; stock
    // objects need no deletion.
    SelectObject(canvas.DC(), GetStockObject(SYSTEM_FONT));
    DeleteObject(hItalic);
}

TEST(GdiText, DrawTextPlacesEachAlignmentAsTextOutWould)
{
    const char* pszText = "Line In";
    // 100 by 40 pixels and away from the origin, so ignoring left or top would shift the text and
    // fail the comparison.
    const RECT rc{10, 5, 110, 45};
    struct {
        UINT uFormat;
        // Where TextOutA must start to give the same pixels.
        int (*x)(const RECT&, SIZE);
        int (*y)(const RECT&, SIZE);
    } const cases[] = {
        {DT_SINGLELINE, [](const RECT& r, SIZE) { return int(r.left); }, [](const RECT& r, SIZE) { return int(r.top); }},
        {DT_SINGLELINE | DT_CENTER, [](const RECT& r, SIZE s) { return int(r.left + (r.right - r.left - s.cx) / 2); },
         [](const RECT& r, SIZE) { return int(r.top); }},
        {DT_SINGLELINE | DT_RIGHT, [](const RECT& r, SIZE s) { return int(r.right - s.cx); },
         [](const RECT& r, SIZE) { return int(r.top); }},
        {DT_SINGLELINE | DT_VCENTER, [](const RECT& r, SIZE) { return int(r.left); },
         [](const RECT& r, SIZE s) { return int(r.top + (r.bottom - r.top - s.cy) / 2); }},
        {DT_SINGLELINE | DT_BOTTOM | DT_RIGHT, [](const RECT& r, SIZE s) { return int(r.right - s.cx); },
         [](const RECT& r, SIZE s) { return int(r.bottom - s.cy); }},
        {DT_SINGLELINE | DT_CENTER | DT_VCENTER,
         [](const RECT& r, SIZE s) { return int(r.left + (r.right - r.left - s.cx) / 2); },
         [](const RECT& r, SIZE s) { return int(r.top + (r.bottom - r.top - s.cy) / 2); }},
    };
    for (const auto& c : cases) {
        CTextCanvas drawn(120, 50);
        CTextCanvas expected(120, 50);
        // DrawTextA takes a writable rectangle; the copy keeps rc intact for the expected
        // coordinates.
        RECT rcDraw = rc;
        const int nResult = DrawTextA(drawn.DC(), pszText, -1, &rcDraw, c.uFormat);
        const SIZE size = expected.Extent(pszText);
        TextOutA(expected.DC(), c.x(rc, size), c.y(rc, size), pszText, 7);
        EXPECT_EQ(drawn.Pixels(), expected.Pixels()) << "format " << c.uFormat;
        // With vertical centring or bottom alignment the result runs from the rectangle's top to
        // the text's bottom, otherwise it is the text height. For a height of 13, bottom alignment
        // gives 32 + 13 - 5 = 40 and centring 18 + 13 - 5 = 26.
        const int nExpectedResult = (c.uFormat & (DT_VCENTER | DT_BOTTOM)) ? c.y(rc, size) + size.cy - rc.top : size.cy;
        EXPECT_EQ(nResult, nExpectedResult) << "format " << c.uFormat;
    }
}

TEST(GdiText, WordBreakingFillsLinesAndCalcRectMeasuresThem)
{
    CTextCanvas drawn(120, 60);
    const SIZE two = drawn.Extent("Mute Mute");
    const SIZE height = drawn.Extent("X");
    // Room for two words a line but not three; spaces at a break vanish.
    RECT rc{0, 0, two.cx + 2, 60};
    // Five words fill lines of two, two and one, hence three line heights. The double space falls
    // on the first break.
    const char* pszText = "Mute Mute  Mute Mute Mute";
    // Measuring rewrites the rectangle, so it works on a copy and rc keeps its width for the real
    // drawing. DT_CALCRECT draws nothing, so the canvas stays blank until then.
    RECT rcCalc = rc;
    EXPECT_EQ(DrawTextA(drawn.DC(), pszText, -1, &rcCalc, DT_WORDBREAK | DT_CALCRECT), 3 * height.cy);
    EXPECT_EQ(rcCalc.bottom, 3 * height.cy);
    // The right edge shrinks to the widest line, dropping the two spare pixels.
    EXPECT_EQ(rcCalc.right, two.cx);

    DrawTextA(drawn.DC(), pszText, -1, &rc, DT_WORDBREAK | DT_CENTER);
    CTextCanvas expected(120, 60);
    const int nOneIndent = (rc.right - drawn.Extent("Mute").cx) / 2;
    // The rectangle is two pixels wider than the two words, so centring indents them by 1.
    TextOutA(expected.DC(), 1, 0, "Mute Mute", 9);
    TextOutA(expected.DC(), 1, height.cy, "Mute Mute", 9);
    TextOutA(expected.DC(), nOneIndent, 2 * height.cy, "Mute", 4);
    EXPECT_EQ(drawn.Pixels(), expected.Pixels());

    // A word wider than the rectangle keeps its own line, and explicit
    // breaks always break.
    RECT rcNarrow{0, 0, 5, 60};
    EXPECT_EQ(DrawTextA(drawn.DC(), "Surround\nMix", -1, &rcNarrow, DT_WORDBREAK | DT_CALCRECT), 2 * height.cy);
    // The measured rectangle grows from 5 pixels to the width of the unbroken word.
    EXPECT_EQ(rcNarrow.right, drawn.Extent("Surround").cx);
}

TEST(GdiText, PrefixUnderlinesItsLetterAndTabsExpand)
{
    CTextCanvas drawn(80, 20);
    CTextCanvas expected(80, 20);
    RECT rc{0, 0, 80, 20};
    DrawTextA(drawn.DC(), "&File && Edit", -1, &rc, DT_SINGLELINE);
    TextOutA(expected.DC(), 0, 0, "File & Edit", 11);
    TEXTMETRICA metrics{};
    GetTextMetricsA(drawn.DC(), &metrics);
    // Rows 0 to tmAscent - 1 lie above the baseline, so this is the second row below them, with
    // one row of gap.
    const int nUnderlineRow = metrics.tmAscent + 1;
    const int nWidthF = drawn.Extent("F").cx;
    EXPECT_EQ(drawn.At(0, nUnderlineRow), TEXT_COLOR);
    EXPECT_EQ(drawn.At(nWidthF - 1, nUnderlineRow), TEXT_COLOR);
    // Right of the F the row must match the plain drawing, so the underline may not run on under
    // the next letters.
    for (int x = nWidthF; x < 80; ++x)
        EXPECT_EQ(drawn.At(x, nUnderlineRow), expected.At(x, nUnderlineRow)) << x;

    // Hidden mnemonics: the same letters, no underline.
    CTextCanvas hidden(80, 20);
    RECT rcHidden{0, 0, 80, 20};
    DrawTextA(hidden.DC(), "&File && Edit", -1, &rcHidden, DT_SINGLELINE | DT_HIDEPREFIX);
    EXPECT_EQ(hidden.Pixels(), expected.Pixels());

    RECT rcNoPrefix{0, 0, 200, 20};
    const SIZE literal = drawn.Extent("&File");
    DrawTextA(drawn.DC(), "&File", -1, &rcNoPrefix, DT_SINGLELINE | DT_NOPREFIX | DT_CALCRECT);
    EXPECT_EQ(rcNoPrefix.right, literal.cx);

    const DWORD dwTabbed = GetTabbedTextExtentA(drawn.DC(), "a\tb", 3, 0, nullptr);
    // Without given tab stops they lie eight average widths apart. The "a" ends before the first
    // one, so "b" starts there; the low word of the result is the width.
    EXPECT_EQ(LOWORD(dwTabbed), 8 * metrics.tmAveCharWidth + drawn.Extent("b").cx);
    RECT rcTabs{0, 0, 200, 20};
    DrawTextA(drawn.DC(), "a\tb", -1, &rcTabs, DT_SINGLELINE | DT_EXPANDTABS | DT_CALCRECT);
    EXPECT_EQ(rcTabs.right, static_cast<LONG>(LOWORD(dwTabbed)));
}

// A line too wide for its rectangle gives way to "..." where the format
// says: at its end, by whole words, or in the middle of a path.
TEST(GdiText, EllipsesShortenWhatDoesNotFit)
{
    struct tagCASE {
        UINT format;
        const char* text;
        const char* fitting;   // how wide the rectangle is
        const char* shown;
    };
    // The first two cases share a rectangle: cutting by characters keeps "in" of "input", while
    // cutting by words drops the fragment. The last case fits exactly and must stay unchanged.
    const tagCASE cases[] = {
        {DT_END_ELLIPSIS, "Analog input level", "Analog in...", "Analog in..."},
        {DT_WORD_ELLIPSIS, "Analog input level", "Analog in...", "Analog..."},
        {DT_PATH_ELLIPSIS, "C:\\Program Files\\Vantor\\panel.exe", "C:\\Pro...\\panel.exe",
         "C:\\Pro...\\panel.exe"},
        {DT_END_ELLIPSIS, "Short", "Short", "Short"},
    };
    for (const tagCASE& c : cases) {
        CTextCanvas drawn(200, 20);
        CTextCanvas expected(200, 20);
        RECT rect{0, 0, drawn.Extent(c.fitting).cx, 20};
        DrawTextA(drawn.DC(), c.text, -1, &rect, DT_SINGLELINE | DT_NOPREFIX | c.format);
        TextOutA(expected.DC(), 0, 0, c.shown, static_cast<int>(strlen(c.shown)));
        EXPECT_EQ(drawn.Pixels(), expected.Pixels()) << c.text << " as " << c.shown;
    }
}

TEST(GdiText, OpaqueModeAndOpaqueRectanglePaintTheBackground)
{
    CTextCanvas canvas(60, 20);
    SetBkColor(canvas.DC(), RGB(1, 2, 3));
    const RECT rc{0, 0, 60, 20};
    // MFC's FillSolidRect: an opaque rectangle and no text.
    ExtTextOutA(canvas.DC(), 0, 0, ETO_OPAQUE, &rc, nullptr, 0, nullptr);
    EXPECT_EQ(canvas.Picture(RGB(1, 2, 3)).find('.'), std::string::npos);

    canvas.Fill(RGB(255, 255, 255));
    SetBkMode(canvas.DC(), OPAQUE);
    TextOutA(canvas.DC(), 5, 2, "ab", 2);
    const SIZE size = canvas.Extent("ab");
    // The cell covers x from 5 to 5 + cx - 1 and y from 2 to 2 + cy - 1. Both end corners must be
    // painted, and the next pixel to the right and below must still be white.
    EXPECT_NE(canvas.At(5, 2), RGB(255, 255, 255)); // the cell's corner
    EXPECT_NE(canvas.At(5 + size.cx - 1, 2 + size.cy - 1), RGB(255, 255, 255));
    EXPECT_EQ(canvas.At(5 + size.cx, 2), RGB(255, 255, 255));
    EXPECT_EQ(canvas.At(5, 2 + size.cy), RGB(255, 255, 255));

    // ETO_CLIPPED keeps the text inside the rectangle.
    canvas.Fill(RGB(255, 255, 255));
    SetBkMode(canvas.DC(), TRANSPARENT);
    // The right edge is exclusive: text may touch columns 0 to 3, and the check starts at column
    // 4.
    const RECT rcClip{0, 0, 4, 20};
    ExtTextOutA(canvas.DC(), 0, 0, ETO_CLIPPED, &rcClip, "WWWW", 4, nullptr);
    EXPECT_EQ(canvas.Picture(TEXT_COLOR, 4, 0, 60, 20).find('#'), std::string::npos);
}

TEST(GdiText, AnsiTextFollowsTheActiveCodePage)
{
    // 0xA5 is the yen sign in 1252 and A with ogonek in 1250.
    std::vector<COLORREF> apixels[2];
    const UINT acp[2] = {1252, 1250};
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(platform::SetActiveCodePage(acp[i]));
        // Created after the switch, so both the font and the drawing belong to the code page of
        // this pass.
        CTextCanvas canvas(20, 16);
        TextOutA(canvas.DC(), 2, 0, "\xA5", 1);
        apixels[i] = canvas.Pixels();
    }
    // Otherwise 1250 from the last pass would stay active for whatever runs next.
    platform::SetActiveCodePage(1252);
    EXPECT_NE(apixels[0], apixels[1]);
}
