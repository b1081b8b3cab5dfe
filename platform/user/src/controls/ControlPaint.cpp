/*
 * Shared painting helpers for the controls: solid fills, fonts and text read from a window,
 * captions, images and box alignment, plus class registration and a style-change test. They keep
 * no state between calls; each works on the DC or window it is handed and releases the GDI objects
 * it creates. Disabled parts share one engraved look: a highlight copy one pixel down and right,
 * then a shadow copy on top. DrawDisabledImage builds on FillSolid and DrawImage, which in turn
 * asks ImageSize for a bitmap's natural size.
 */
#include "controls/ControlPaint.h"

#include <algorithm>
#include <vector>

namespace platform::controls {

void FillSolid(HDC dc, const RECT& rect, COLORREF color)
{
    // Empty or inverted rectangles paint nothing and create no brush.
    if (rect.right <= rect.left || rect.bottom <= rect.top)
        return;
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

void FillSysColor(HDC dc, const RECT& rect, int colorIndex)
{
    // System colour brushes belong to the system, so this one is not deleted, unlike the brush in
    // FillSolid.
    FillRect(dc, &rect, GetSysColorBrush(colorIndex));
}

void FillBackground(HDC dc, const RECT& rect, HBRUSH brush)
{
    // A null handle, one that is not a brush, or a hollow brush leaves the pixels as they are.
    LOGBRUSH description{};
    if (!brush || GetObjectA(brush, sizeof(description), &description) != sizeof(description)
        || description.lbStyle == BS_NULL)
        return;
    FillRect(dc, &rect, brush);
}

HFONT ControlFont(HWND control)
{
    // A control that answers WM_GETFONT with null draws in the system font.
    if (HFONT font = reinterpret_cast<HFONT>(SendMessageA(control, WM_GETFONT, 0, 0)))
        return font;
    return static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
}

std::string ControlText(HWND control)
{
    const int length = GetWindowTextLengthA(control);
    if (length <= 0)
        return {};
    // One extra byte holds the terminator. The string is built from the count actually copied,
    // which can be smaller than the reported length.
    std::vector<char> buffer(static_cast<size_t>(length) + 1);
    const int copied = GetWindowTextA(control, buffer.data(), length + 1);
    return std::string(buffer.data(), static_cast<size_t>(std::max(copied, 0)));
}

UINT MnemonicFormat(HWND control)
{
    const LRESULT state = SendMessageA(control, WM_QUERYUISTATE, 0, 0);
    return (state & UISF_HIDEACCEL) ? DT_HIDEPREFIX : 0;
}

bool FocusCueShown(HWND control)
{
    return !(SendMessageA(control, WM_QUERYUISTATE, 0, 0) & UISF_HIDEFOCUS);
}

void DrawCaption(HDC dc, const std::string& text, RECT rect, UINT format, bool enabled)
{
    if (text.empty())
        return;
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    if (enabled) {
        DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &rect, format);
    } else {
        // The highlight copy must come first: the shadow text then covers it where the two
        // overlap, leaving a lit rim at the lower right.
        const COLORREF oldColor = SetTextColor(dc, GetSysColor(COLOR_BTNHIGHLIGHT));
        RECT shadow = rect;
        OffsetRect(&shadow, 1, 1);
        DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &shadow, format);
        SetTextColor(dc, GetSysColor(COLOR_BTNSHADOW));
        DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &rect, format);
        SetTextColor(dc, oldColor);
    }
    SetBkMode(dc, oldMode);
}

SIZE ImageSize(HANDLE image, UINT type)
{
    if (!image)
        return SIZE{0, 0};
    if (type == IMAGE_BITMAP) {
        BITMAP bitmap{};
        if (GetObjectA(image, sizeof(bitmap), &bitmap) != sizeof(bitmap))
            return SIZE{0, 0};
        return SIZE{bitmap.bmWidth, bitmap.bmHeight};
    }
    // Any type other than IMAGE_BITMAP is measured as an icon.
    ICONINFO info{};
    if (!GetIconInfo(static_cast<HICON>(image), &info))
        return SIZE{0, 0};
    BITMAP bitmap{};
    GetObjectA(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof(bitmap), &bitmap);
    if (!info.hbmColor)
        bitmap.bmHeight /= 2;   // a monochrome icon stacks its mask over its image
    // GetIconInfo hands out copies of the icon's bitmaps.
    DeleteObject(info.hbmMask);
    if (info.hbmColor)
        DeleteObject(info.hbmColor);
    return SIZE{bitmap.bmWidth, bitmap.bmHeight};
}

void DrawImage(HDC dc, HANDLE image, UINT type, POINT at, SIZE size)
{
    if (!image || size.cx <= 0 || size.cy <= 0)
        return;
    if (type == IMAGE_ICON) {
        DrawIconEx(dc, at.x, at.y, static_cast<HICON>(image), size.cx, size.cy, 0, nullptr, DI_NORMAL);
        return;
    }
    HDC source = CreateCompatibleDC(dc);
    // The bitmap must be selected out again before the DC goes, since a bitmap can be in only one
    // DC at a time.
    HGDIOBJ old = SelectObject(source, image);
    const SIZE natural = ImageSize(image, IMAGE_BITMAP);
    if (natural.cx == size.cx && natural.cy == size.cy)
        BitBlt(dc, at.x, at.y, size.cx, size.cy, source, 0, 0, SRCCOPY);
    else
        StretchBlt(dc, at.x, at.y, size.cx, size.cy, source, 0, 0, natural.cx, natural.cy, SRCCOPY);
    SelectObject(source, old);
    DeleteDC(source);
}

void DrawDisabledImage(HDC dc, HANDLE image, UINT type, POINT at, SIZE size)
{
    if (!image || size.cx <= 0 || size.cy <= 0)
        return;
    // The image over white, read back pixel by pixel: control images are small.
    HDC scratch = CreateCompatibleDC(dc);
    // A new memory DC holds a one-pixel monochrome bitmap, so a 32-bit surface is selected to keep
    // the colours for the luminance test.
    HBITMAP surface = CreateBitmap(size.cx, size.cy, 1, 32, nullptr);
    HGDIOBJ old = SelectObject(scratch, surface);
    FillSolid(scratch, RECT{0, 0, size.cx, size.cy}, RGB(255, 255, 255));
    DrawImage(scratch, image, type, POINT{0, 0}, size);
    std::vector<bool> dark(static_cast<size_t>(size.cx) * static_cast<size_t>(size.cy));
    for (int y = 0; y < size.cy; ++y) {
        for (int x = 0; x < size.cx; ++x) {
            const COLORREF color = GetPixel(scratch, x, y);
            // Weighted brightness from 0 to 255; below 192 counts as dark. Pure green gives 255 *
            // 59 / 100 = 150 and is dark, yellow gives 226 and is left out.
            const int luminance = (GetRValue(color) * 30 + GetGValue(color) * 59 + GetBValue(color) * 11) / 100;
            dark[static_cast<size_t>(y) * static_cast<size_t>(size.cx) + static_cast<size_t>(x)] = luminance < 0xC0;
        }
    }
    SelectObject(scratch, old);
    DeleteObject(surface);
    DeleteDC(scratch);
    const COLORREF highlight = GetSysColor(COLOR_BTNHIGHLIGHT);
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    // Offset 1 goes first, so the shadow pixels at offset 0 overwrite the highlight where they
    // meet.
    for (const int offset : {1, 0}) {
        for (int y = 0; y < size.cy; ++y) {
            for (int x = 0; x < size.cx; ++x) {
                if (dark[static_cast<size_t>(y) * static_cast<size_t>(size.cx) + static_cast<size_t>(x)])
                    SetPixelV(dc, at.x + x + offset, at.y + y + offset, offset ? highlight : shadow);
            }
        }
    }
}

// Zero centres, a positive value aligns right or bottom, a negative one left or top. A 16 pixel
// box centred in a 10 pixel area starts at -3, overhanging both sides equally.
POINT AlignBox(const RECT& area, SIZE size, int horizontal, int vertical)
{
    POINT at{area.left, area.top};
    if (horizontal == 0)
        at.x = area.left + (area.right - area.left - size.cx) / 2;
    else if (horizontal > 0)
        at.x = area.right - size.cx;
    if (vertical == 0)
        at.y = area.top + (area.bottom - area.top - size.cy) / 2;
    else if (vertical > 0)
        at.y = area.bottom - size.cy;
    return at;
}

void RegisterControlClass(HINSTANCE hSystem, const char* name, WNDPROC procedure, UINT style, LPCSTR cursor)
{
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof(wc);
    // CS_GLOBALCLASS lets other modules in the process create windows of the class without passing
    // this module's handle.
    wc.style = CS_GLOBALCLASS | style;
    wc.lpfnWndProc = procedure;
    // Reserves one pointer-sized slot in each window.
    wc.cbWndExtra = sizeof(void*);
    wc.hInstance = hSystem;
    wc.hCursor = LoadCursorA(nullptr, cursor);
    wc.lpszClassName = name;
    RegisterClassExA(&wc);
}

bool OnlyVisibilityChanged(LPARAM styleStruct, WPARAM which)
{
    const auto* change = reinterpret_cast<const STYLESTRUCT*>(styleStruct);
    if (!change || which != static_cast<WPARAM>(GWL_STYLE))
        return false;
    // XOR leaves just the bits that differ, so showing and hiding both match, while no change, or
    // a second style bit changing as well, gives false.
    return (change->styleOld ^ change->styleNew) == WS_VISIBLE;
}

} // namespace platform::controls
