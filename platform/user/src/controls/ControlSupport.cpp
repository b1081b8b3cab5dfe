/*
 * Handles a control's dealings with its parent, its fonts, the clipboard and text matching.
 * ControlColorBrush puts the colour question to the parent and falls back step by step until it
 * holds a brush, while CControlFont supplies the font to select. The two comparison functions
 * reduce characters through Fold, so sort order and prefix search agree on what counts as equal.
 * The clipboard pair opens and closes the clipboard within one call, and a block written there
 * changes owner once the clipboard takes it.
 */
#include "controls/ControlSupport.h"

#include <algorithm>
#include <cstring>

namespace platform::controls {

// A control without a receiver stays silent. SendMessageA returns only after the receiver has
// handled the code, so its handler can call back into the control before the caller goes on.
void Notify(HWND receiver, HWND control, UINT code)
{
    if (!receiver)
        return;
    const int id = GetDlgCtrlID(control);
    SendMessageA(receiver, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), static_cast<WORD>(code)),
                 reinterpret_cast<LPARAM>(control));
}

namespace {

// The brush DefWindowProcA answers a WM_CTLCOLOR* message with.
HBRUSH PlatformBrushFor(UINT message)
{
    if (message == WM_CTLCOLOREDIT || message == WM_CTLCOLORLISTBOX)
        return GetSysColorBrush(COLOR_WINDOW);
    if (message == WM_CTLCOLORSCROLLBAR)
        return GetSysColorBrush(COLOR_SCROLLBAR);
    return GetSysColorBrush(COLOR_BTNFACE);
}

} // namespace

HBRUSH ControlColorBrush(HWND receiver, HWND control, HDC dc, UINT message, bool* pbDefault)
{
    HBRUSH brush = nullptr;
    if (receiver)
        brush = reinterpret_cast<HBRUSH>(SendMessageA(receiver, message, reinterpret_cast<WPARAM>(dc),
                                                      reinterpret_cast<LPARAM>(control)));
    if (!brush)
        brush = reinterpret_cast<HBRUSH>(DefWindowProcA(control, message, reinterpret_cast<WPARAM>(dc),
                                                        reinterpret_cast<LPARAM>(control)));
    if (!brush)
        brush = PlatformBrushFor(message);
    // The parent may return the platform's brush and still have changed the text colour in the DC,
    // so both must match before the colours count as the platform's own.
    if (pbDefault)
        *pbDefault = brush == PlatformBrushFor(message) && GetTextColor(dc) == GetSysColor(COLOR_WINDOWTEXT);
    return brush;
}

CControlFont::~CControlFont()
{
    if (m_hHardEdged)
        DeleteObject(m_hHardEdged);
}

// The font handle stays the caller's and is not deleted here; only the derived copy is owned. A
// new font drops that copy, so ForDrawing builds it again from the right one.
void CControlFont::Set(HFONT font)
{
    if (font == m_hFont)
        return;
    if (m_hHardEdged)
        DeleteObject(m_hHardEdged);
    m_hHardEdged = nullptr;
    m_hFont = font;
}

HFONT CControlFont::ForDrawing(bool bIntoCallersLayer)
{
    HFONT font = m_hFont ? m_hFont : static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
    if (!bIntoCallersLayer)
        return font;
    if (!m_hHardEdged) {
        // If the font can't be described or the copy can't be made, drawing goes on with the
        // ordinary font.
        LOGFONTA description{};
        if (!GetObjectA(font, sizeof(description), &description))
            return font;
        description.lfQuality = NONANTIALIASED_QUALITY;
        m_hHardEdged = CreateFontIndirectA(&description);
    }
    return m_hHardEdged ? m_hHardEdged : font;
}

namespace {

// Folds a capital of the active code page (1252 or 1250) to its small
// letter: ASCII, the accented block at 0xC0, and the capitals each code
// page keeps elsewhere (1250's L with stroke, A with ogonek, Z with dot...).
unsigned char Fold(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 'A' && byte <= 'Z')
        return static_cast<unsigned char>(byte + 32);
    if (byte >= 0xC0 && byte <= 0xDE && byte != 0xD7)
        return static_cast<unsigned char>(byte + 32);
    if (byte == 0x8A || byte == 0x8C || byte == 0x8E || byte == 0x8D || byte == 0x8F)
        return static_cast<unsigned char>(byte + 0x10);
    if (GetACP() == 1250) {
        switch (byte) {
        case 0xA3: return 0xB3;
        case 0xA5: return 0xB9;
        case 0xAA: return 0xBA;
        case 0xAF: return 0xBF;
        case 0xBC: return 0xBE;
        default: break;
        }
    }
    return byte;
}

} // namespace

int CompareTextNoCase(const std::string& a, const std::string& b)
{
    // Unsigned bytes put codes above 0x7F after ASCII. When the common part is equal the shorter
    // text sorts first, "ab" before "abc".
    const size_t common = std::min(a.size(), b.size());
    for (size_t i = 0; i < common; ++i) {
        const unsigned char x = Fold(a[i]);
        const unsigned char y = Fold(b[i]);
        if (x != y)
            return x < y ? -1 : 1;
    }
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

bool StartsWithNoCase(const std::string& text, const std::string& prefix)
{
    if (prefix.size() > text.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (Fold(text[i]) != Fold(prefix[i]))
            return false;
    }
    return true;
}

std::string ReadClipboardText(HWND owner)
{
    if (!OpenClipboard(owner))
        return {};
    std::string text;
    if (HANDLE data = GetClipboardData(CF_TEXT)) {
        if (const char* bytes = static_cast<const char*>(GlobalLock(data))) {
            // The text ends at its zero byte, but the block may be larger or lack one, so the scan
            // stops at the block's size.
            text.assign(bytes, strnlen(bytes, GlobalSize(data)));
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

bool WriteClipboardText(HWND owner, const std::string& text)
{
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
    if (!block)
        return false;
    std::memcpy(GlobalLock(block), text.c_str(), text.size() + 1);
    GlobalUnlock(block);
    if (!OpenClipboard(owner)) {
        GlobalFree(block);
        return false;
    }
    EmptyClipboard();
    const bool bSet = SetClipboardData(CF_TEXT, block) != nullptr;
    if (!bSet)
        GlobalFree(block);   // still ours when the clipboard did not take it
    CloseClipboard();
    return bSet;
}

TEXTMETRICA FontMetrics(HWND window, HFONT font)
{
    TEXTMETRICA metrics{};
    HDC dc = GetDC(window);
    HGDIOBJ old = SelectObject(dc, font);
    GetTextMetricsA(dc, &metrics);
    SelectObject(dc, old);
    ReleaseDC(window, dc);
    return metrics;
}

} // namespace platform::controls
