// Fonts, text metrics and text output.
#include "DeviceContext.h"
#include "FontObject.h"
#include "TextLayout.h"
#include "TextPainter.h"

#include <winnls.h>
#include <wingdi.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

using namespace platform::gdi;

namespace {

// ANSI text of the active code page as Unicode; -1 counts to the terminator.
std::u32string ToUnicode(LPCSTR text, int count)
{
    std::u32string result;
    // Null text gives an empty string whatever the count, so callers that must refuse it check
    // before calling.
    if (!text)
        return result;
    const size_t nLength = count < 0 ? std::strlen(text) : static_cast<size_t>(count);
    result.reserve(nLength);
    // Each byte becomes exactly one character, so index i here matches byte i of the caller's text
    // and entry i of its advance array.
    for (size_t i = 0; i < nLength; ++i)
        result += platform::AnsiToUnicode(static_cast<unsigned char>(text[i]));
    return result;
}

// The horizontal and vertical reference point of TextOut's alignment.
POINT AlignedOrigin(CDeviceContext& dc, CTextPainter& painter, int x, int y, int nWidth)
{
    // The sums run in 64 bits because x and y may lie near the ends of the int range, and are
    // clamped only at the end.
    const UINT uAlign = dc.State().uTextAlign;
    const TEXTMETRICA& metrics = painter.Font().Metrics();
    LONGLONG llX = x;
    LONGLONG llY = y;
    // TA_CENTER contains the TA_RIGHT bit, so it is compared as a whole and tested first;
    // otherwise centred text would be placed as right-aligned. With x = 100 and a width of 41,
    // centring gives 80 and right alignment 59.
    if ((uAlign & TA_CENTER) == TA_CENTER)
        llX -= nWidth / 2;
    else if (uAlign & TA_RIGHT)
        llX -= nWidth;
    // TA_BASELINE contains the TA_BOTTOM bit in the same way, so the order of these tests matters
    // too.
    if ((uAlign & TA_BASELINE) == TA_BASELINE)
        llY -= metrics.tmAscent;
    else if (uAlign & TA_BOTTOM)
        llY -= metrics.tmHeight;
    return POINT{ClampCoordinate(llX), ClampCoordinate(llY)};
}

// Tab stops for the tabbed text calls: none given means every eight average
// characters, one value means every that many pixels.
int NextTabStop(int x, int nTabPositions, const INT* pTabStops, int nOrigin, int nDefault)
{
    // Adding one step after the division makes a tab move on even when x is already on a stop:
    // with origin 0 and a step of 64, x = 70 and x = 64 both give 128.
    if (nTabPositions <= 0 || !pTabStops)
        return nOrigin + ((x - nOrigin) / nDefault + 1) * nDefault;
    if (nTabPositions == 1) {
        // A single stop of zero or less becomes a step of one pixel, which keeps the division
        // below valid.
        const int nStep = std::max(1, pTabStops[0]);
        return nOrigin + ((x - nOrigin) / nStep + 1) * nStep;
    }
    // Takes the first stop beyond x in array order, so the stops need to be ascending for this to
    // be the nearest one.
    for (int i = 0; i < nTabPositions; ++i)
        if (nOrigin + pTabStops[i] > x)
            return nOrigin + pTabStops[i];
    return x; // past the last stop a tab takes no room
}

// Widths of each character with tabs expanded from `nOrigin`.
std::vector<INT> TabbedAdvances(CTextPainter& painter, const std::u32string& text, int nTabPositions,
                                const INT* pTabStops, int nOrigin)
{
    // At least one pixel, because NextTabStop divides by it.
    const int nDefault = std::max<int>(1, 8 * painter.Font().Metrics().tmAveCharWidth);
    std::vector<INT> vecAdvances(text.size());
    int x = nOrigin;
    for (size_t i = 0; i < text.size(); ++i) {
        // A tab's width is the distance from the running position to the next stop, so it depends
        // on all the text before it.
        vecAdvances[i] = text[i] == U'\t' ? NextTabStop(x, nTabPositions, pTabStops, nOrigin, nDefault) - x
                                          : painter.Font().Advance(text[i]);
        x += vecAdvances[i];
    }
    return vecAdvances;
}

} // namespace

extern "C" {

HFONT WINAPI CreateFontIndirectA(const LOGFONTA* font)
{
    if (!font) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // The caller's face name may fill its array without a terminator; the copy gets one, because
    // GetTextFaceA later reads the name as a C string.
    LOGFONTA copy = *font;
    copy.lfFaceName[LF_FACESIZE - 1] = '\0';
    return static_cast<HFONT>(RegisterObject(std::make_shared<CFontObject>(copy)));
}

HFONT WINAPI CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                         DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision,
                         DWORD quality, DWORD pitchAndFamily, LPCSTR faceName)
{
    LOGFONTA font;
    std::memset(&font, 0, sizeof(font));
    font.lfHeight = height;
    font.lfWidth = width;
    font.lfEscapement = escapement;
    font.lfOrientation = orientation;
    font.lfWeight = weight;
    // Compared with zero before narrowing: a flag of 256 cast straight to BYTE would become 0.
    font.lfItalic = static_cast<BYTE>(italic != 0);
    font.lfUnderline = static_cast<BYTE>(underline != 0);
    font.lfStrikeOut = static_cast<BYTE>(strikeOut != 0);
    font.lfCharSet = static_cast<BYTE>(charSet);
    font.lfOutPrecision = static_cast<BYTE>(outPrecision);
    font.lfClipPrecision = static_cast<BYTE>(clipPrecision);
    font.lfQuality = static_cast<BYTE>(quality);
    font.lfPitchAndFamily = static_cast<BYTE>(pitchAndFamily);
    // Without a face name the zeroed field stays empty, and GetTextFaceA then reports the family
    // of the realized font.
    if (faceName)
        std::strncpy(font.lfFaceName, faceName, LF_FACESIZE - 1);
    return CreateFontIndirectA(&font);
}

BOOL WINAPI GetTextMetricsA(HDC hdc, LPTEXTMETRICA metrics)
{
    auto spDC = LookupDC(hdc);
    if (!spDC || !metrics)
        return FALSE;
    *metrics = spDC->State().spFont->Realized().Metrics();
    return TRUE;
}

// Returns the name the font was created with, or the realized family if that is empty. For
// "Courier", a null buffer returns 8, the size needed with the terminator; a buffer of 5 receives
// "Cour" and returns 4, without the terminator.
int WINAPI GetTextFaceA(HDC hdc, int count, LPSTR faceName)
{
    auto spDC = LookupDC(hdc);
    if (!spDC)
        return 0;
    const char* pszFace = spDC->State().spFont->Logical().lfFaceName;
    if (!*pszFace)
        pszFace = spDC->State().spFont->Realized().FamilyName();
    const int nLength = static_cast<int>(std::strlen(pszFace));
    if (!faceName)
        return nLength + 1;
    if (count <= 0)
        return 0;
    const int nCopied = std::min(nLength, count - 1);
    std::memcpy(faceName, pszFace, static_cast<size_t>(nCopied));
    faceName[nCopied] = '\0';
    return nCopied;
}

BOOL WINAPI GetTextExtentPoint32A(HDC hdc, LPCSTR text, int count, LPSIZE size)
{
    auto spDC = LookupDC(hdc);
    // A negative count is refused here, so ToUnicode never searches for a terminator; null text is
    // accepted only with a count of 0, which measures zero wide but still one line high.
    if (!spDC || !size || count < 0 || (!text && count > 0))
        return FALSE;
    CTextPainter painter(*spDC);
    size->cx = painter.Measure(ToUnicode(text, count));
    size->cy = painter.Font().Metrics().tmHeight;
    return TRUE;
}

BOOL WINAPI GetTextExtentPointA(HDC hdc, LPCSTR text, int count, LPSIZE size)
{
    return GetTextExtentPoint32A(hdc, text, count, size);
}

BOOL WINAPI GetCharWidth32A(HDC hdc, UINT first, UINT last, LPINT widths)
{
    auto spDC = LookupDC(hdc);
    // Characters are single bytes, hence the limit of 0xFF, which also keeps the loop counter from
    // wrapping. The caller's array must hold last - first + 1 entries.
    if (!spDC || !widths || last < first || last > 0xFF)
        return FALSE;
    CRealizedFont& font = spDC->State().spFont->Realized();
    for (UINT ch = first; ch <= last; ++ch)
        widths[ch - first] = font.Advance(platform::AnsiToUnicode(static_cast<unsigned char>(ch)));
    return TRUE;
}

BOOL WINAPI GetCharWidthA(HDC hdc, UINT first, UINT last, LPINT widths)
{
    return GetCharWidth32A(hdc, first, last, widths);
}

DWORD WINAPI GetTabbedTextExtentA(HDC hdc, LPCSTR text, int count, int tabPositions, const INT* tabStops)
{
    auto spDC = LookupDC(hdc);
    if (!spDC || count < 0 || (!text && count > 0))
        return 0;
    CTextPainter painter(*spDC);
    const auto vecAdvances = TabbedAdvances(painter, ToUnicode(text, count), tabPositions, tabStops, 0);
    int nWidth = 0;
    for (INT nAdvance : vecAdvances)
        nWidth += nAdvance;
    // Width goes in the low word and height in the high word, so only 16 bits of each survive: 100
    // by 16 gives 0x00100064.
    return static_cast<DWORD>(MAKELONG(nWidth, painter.Font().Metrics().tmHeight));
}

LONG WINAPI TabbedTextOutA(HDC hdc, int x, int y, LPCSTR text, int count, int tabPositions, const INT* tabStops,
                           int tabOrigin)
{
    auto spDC = LookupDC(hdc);
    if (!spDC || count < 0 || (!text && count > 0))
        return 0;
    CTextPainter painter(*spDC);
    const std::u32string unicode = ToUnicode(text, count);
    const auto vecAdvances = TabbedAdvances(painter, unicode, tabPositions, tabStops, tabOrigin - x);
    std::u32string visible = unicode;
    // Tabs are turned into spaces only after the advances are computed, which need to see them.
    // The replacement keeps the length, so each advance still belongs to its character.
    std::replace(visible.begin(), visible.end(), U'\t', U' ');
    const int nWidth = painter.Draw(x, y, visible, vecAdvances.data(), nullptr, painter.Opaque());
    return MAKELONG(nWidth, painter.Font().Metrics().tmHeight);
}

UINT WINAPI SetTextAlign(HDC hdc, UINT align)
{
    auto spDC = LookupDC(hdc);
    if (!spDC)
        return GDI_ERROR;
    // Stores the new flags and returns the previous ones, so a caller can restore them later.
    return std::exchange(spDC->State().uTextAlign, align);
}

UINT WINAPI GetTextAlign(HDC hdc)
{
    auto spDC = LookupDC(hdc);
    return spDC ? spDC->State().uTextAlign : GDI_ERROR;
}

BOOL WINAPI ExtTextOutA(HDC hdc, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT count,
                        const INT* dx)
{
    auto spDC = LookupDC(hdc);
    if (!spDC || (!text && count > 0))
        return FALSE;
    CTextPainter painter(*spDC);
    const std::u32string unicode = ToUnicode(text, static_cast<int>(count));
    // Painted before the text, which would otherwise be covered, and before the test for empty
    // text, so a call without characters can serve to fill a rectangle.
    if ((options & ETO_OPAQUE) && rect) {
        // The rectangle in the background colour, whatever the background mode.
        const RECT rc = *rect;
        HBRUSH hBrush = CreateSolidBrush(spDC->State().crBk);
        FillRect(hdc, &rc, hBrush);
        // The brush is passed to FillRect and never selected into the DC, so it can be deleted at
        // once.
        DeleteObject(hBrush);
    }
    if (unicode.empty())
        return TRUE;
    // The caller's spacing, if given, replaces the font's advances, both in this total and in the
    // drawing below, so alignment matches what is drawn. dx must hold one entry per character.
    LONGLONG llWidth = 0;
    for (size_t i = 0; i < unicode.size(); ++i)
        llWidth += dx ? dx[i] : painter.Font().Advance(unicode[i]);
    const int nWidth = ClampCoordinate(llWidth);
    const bool bUpdate = (spDC->State().uTextAlign & TA_UPDATECP) != 0;
    // With TA_UPDATECP the x and y arguments are ignored: text starts at the DC's current
    // position, which moves on by the text width after drawing so that the next call continues
    // there.
    if (bUpdate) {
        x = spDC->State().ptCurrent.x;
        y = spDC->State().ptCurrent.y;
    }
    const POINT origin = AlignedOrigin(*spDC, painter, x, y, nWidth);
    const RECT* pClip = (options & ETO_CLIPPED) ? rect : nullptr;
    // An opaque rectangle already holds the background; otherwise the
    // background mode decides whether the cell is filled.
    const bool bFillCell = !(options & ETO_OPAQUE) && painter.Opaque();
    painter.Draw(origin.x, origin.y, unicode, dx, pClip, bFillCell);
    if (bUpdate)
        spDC->State().ptCurrent.x = ClampCoordinate(LONGLONG(spDC->State().ptCurrent.x) + nWidth);
    return TRUE;
}

BOOL WINAPI TextOutA(HDC hdc, int x, int y, LPCSTR text, int count)
{
    // Refused before the cast: -1 would reach ToUnicode as -1 again and be read up to the
    // terminator.
    if (count < 0)
        return FALSE;
    return ExtTextOutA(hdc, x, y, 0, nullptr, text, static_cast<UINT>(count), nullptr);
}

int WINAPI DrawTextA(HDC hdc, LPCSTR text, int count, LPRECT rect, UINT format)
{
    auto spDC = LookupDC(hdc);
    // Any non-zero count needs text, including a negative one, which reads up to the terminator.
    if (!spDC || !rect || (!text && count != 0))
        return 0;
    CTextPainter painter(*spDC);
    // The layout splits the text when constructed; Run then measures and draws it, or with
    // DT_CALCRECT only writes the size back to the caller's rectangle.
    CTextLayout layout(painter, ToUnicode(text, count), format);
    return layout.Run(*rect);
}

} // extern "C"
