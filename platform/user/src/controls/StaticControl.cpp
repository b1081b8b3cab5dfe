// The STATIC class: text in its alignments, icons and bitmaps, filled
// rectangles, frames and etched lines. A static is part of the background:
// it lets the mouse through (HTTRANSPARENT) unless it has SS_NOTIFY, and
// then reports clicks and double clicks.
//
// An SS_BITMAP or SS_ICON static sizes itself to its image when the image
// is set (at creation from a resource name, or by STM_SETIMAGE), keeping its
// top-left corner, as the platform does; with SS_CENTERIMAGE or
// SS_REALSIZECONTROL it keeps its size and centres (or stretches) the image.
// STM_SETIMAGE keeps the caller's handle as given (no copy, never deleted)
// and returns the one it replaces.
#include "controls/ControlClasses.h"
#include "controls/ControlPaint.h"
#include "controls/ControlSupport.h"

#include <algorithm>

namespace platform::controls {

namespace {

struct CStaticState {
    CStaticState() = default;
    CStaticState(const CStaticState&) = delete;
    CStaticState& operator=(const CStaticState&) = delete;
    // A bitmap it loaded from its title is its own while it still shows
    // it; one handed out by STM_SETIMAGE belongs to the caller then.
    ~CStaticState()
    {
        if (m_hLoadedBitmap && m_hLoadedBitmap == m_hImage)
            DeleteObject(m_hLoadedBitmap);
    }

    HANDLE m_hImage = nullptr;
    UINT m_nImageType = IMAGE_BITMAP;
    HBITMAP m_hLoadedBitmap = nullptr;
};

DWORD StyleOf(HWND control) { return static_cast<DWORD>(GetWindowLongA(control, GWL_STYLE)); }
UINT TypeOf(HWND control) { return StyleOf(control) & SS_TYPEMASK; }

bool IsImageType(UINT type) { return type == SS_BITMAP || type == SS_ICON; }
UINT ImageKind(UINT type) { return type == SS_ICON ? IMAGE_ICON : IMAGE_BITMAP; }

void Notify(HWND control, WORD code)
{
    if (!(StyleOf(control) & SS_NOTIFY))
        return;
    platform::controls::Notify(GetParent(control), control, code);
}

void FitToImage(HWND control, HANDLE image, UINT kind)
{
    if (StyleOf(control) & (SS_CENTERIMAGE | SS_REALSIZECONTROL))
        return;
    const SIZE size = ImageSize(image, kind);
    if (size.cx <= 0 || size.cy <= 0)
        return;
    SetWindowPos(control, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT SetImage(HWND control, CStaticState& state, WPARAM kind, LPARAM image)
{
    const UINT type = TypeOf(control);
    if (!IsImageType(type) || kind != ImageKind(type))
        return 0;
    const HANDLE previous = state.m_hImage;
    state.m_hImage = reinterpret_cast<HANDLE>(image);
    state.m_nImageType = static_cast<UINT>(kind);
    FitToImage(control, state.m_hImage, state.m_nImageType);
    InvalidateRect(control, nullptr, TRUE);
    return reinterpret_cast<LRESULT>(previous);
}

LRESULT GetImage(HWND control, const CStaticState& state, WPARAM kind)
{
    if (!IsImageType(TypeOf(control)) || kind != state.m_nImageType)
        return 0;
    return reinterpret_cast<LRESULT>(state.m_hImage);
}

// An image static names its image by resource name in its title.
void LoadTitleImage(HWND control, CStaticState& state, const CREATESTRUCTA& create)
{
    const UINT type = static_cast<DWORD>(create.style) & SS_TYPEMASK;
    if (!IsImageType(type) || !create.lpszName)
        return;
    if (!IS_INTRESOURCE(create.lpszName) && !*create.lpszName)
        return;
    HANDLE image = type == SS_ICON ? static_cast<HANDLE>(LoadIconA(create.hInstance, create.lpszName))
                                   : static_cast<HANDLE>(LoadBitmapA(create.hInstance, create.lpszName));
    if (!image)
        return;
    state.m_hImage = image;
    state.m_nImageType = ImageKind(type);
    if (type == SS_BITMAP)
        state.m_hLoadedBitmap = static_cast<HBITMAP>(image);
    FitToImage(control, image, state.m_nImageType);
}

// --- Painting ---

UINT TextFormat(DWORD style)
{
    UINT format = DT_EXPANDTABS;
    switch (style & SS_TYPEMASK) {
    case SS_CENTER: format |= DT_CENTER | DT_WORDBREAK; break;
    case SS_RIGHT: format |= DT_RIGHT | DT_WORDBREAK; break;
    case SS_SIMPLE: format |= DT_SINGLELINE | DT_NOCLIP; break;
    case SS_LEFTNOWORDWRAP: format |= DT_SINGLELINE; break;
    default: format |= DT_WORDBREAK; break;
    }
    if (style & SS_NOPREFIX)
        format |= DT_NOPREFIX;
    // An ellipsis style keeps the text on one line and shortens it there.
    switch (style & SS_ELLIPSISMASK) {
    case SS_ENDELLIPSIS: format = (format & ~DT_WORDBREAK) | DT_SINGLELINE | DT_END_ELLIPSIS; break;
    case SS_PATHELLIPSIS: format = (format & ~DT_WORDBREAK) | DT_SINGLELINE | DT_PATH_ELLIPSIS; break;
    case SS_WORDELLIPSIS: format = (format & ~DT_WORDBREAK) | DT_SINGLELINE | DT_WORD_ELLIPSIS; break;
    default: break;
    }
    // A single line centred vertically.
    if (style & SS_CENTERIMAGE)
        format = (format & ~DT_WORDBREAK) | DT_SINGLELINE | DT_VCENTER;
    return format;
}

void PaintText(HWND control, HDC dc, const RECT& client, DWORD style)
{
    const std::string text = ControlText(control);
    DrawCaption(dc, text, client, TextFormat(style) | MnemonicFormat(control), IsWindowEnabled(control) != FALSE);
}

// The top-left pixel's colour fills around a centred bitmap.
COLORREF CornerColor(HBITMAP bitmap)
{
    HDC screen = GetDC(nullptr);
    HDC source = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(source, bitmap);
    const COLORREF color = GetPixel(source, 0, 0);
    SelectObject(source, old);
    DeleteDC(source);
    ReleaseDC(nullptr, screen);
    return color;
}

void PaintImage(HWND control, HDC dc, const RECT& client, DWORD style, const CStaticState& state)
{
    if (!state.m_hImage)
        return;
    SIZE size = ImageSize(state.m_hImage, state.m_nImageType);
    POINT at{client.left, client.top};
    if (style & SS_REALSIZECONTROL) {
        size = SIZE{client.right - client.left, client.bottom - client.top};
    } else if (style & SS_CENTERIMAGE) {
        if (state.m_nImageType == IMAGE_BITMAP)
            FillSolid(dc, client, CornerColor(static_cast<HBITMAP>(state.m_hImage)));
        at = AlignBox(client, size, 0, 0);
    }
    (void)control;
    DrawImage(dc, state.m_hImage, state.m_nImageType, at, size);
}

void FrameWith(HDC dc, const RECT& client, int colorIndex)
{
    FrameRect(dc, &client, GetSysColorBrush(colorIndex));
}

void PaintOwnerDrawn(HWND control, HDC dc, const RECT& client)
{
    DRAWITEMSTRUCT item{};
    item.CtlType = ODT_STATIC;
    item.CtlID = static_cast<UINT>(GetDlgCtrlID(control));
    item.itemAction = ODA_DRAWENTIRE;
    item.itemState = IsWindowEnabled(control) ? 0 : ODS_DISABLED;
    item.hwndItem = control;
    item.hDC = dc;
    item.rcItem = client;
    if (HWND parent = GetParent(control))
        SendMessageA(parent, WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
}

void Paint(HWND control, HDC dc, const CStaticState& state)
{
    RECT client{};
    GetClientRect(control, &client);
    const DWORD style = StyleOf(control);
    const UINT type = style & SS_TYPEMASK;
    CFontSelection font(dc, control);
    const int saved = SaveDC(dc);
    // Every type asks its parent for colours; the filled shapes and frames
    // then draw in their fixed system colours.
    HBRUSH brush = ControlColorBrush(GetParent(control), control, dc, WM_CTLCOLORSTATIC);
    switch (type) {
    case SS_BLACKRECT: FillSysColor(dc, client, COLOR_WINDOWFRAME); break;
    case SS_GRAYRECT: FillSysColor(dc, client, COLOR_BACKGROUND); break;
    case SS_WHITERECT: FillSysColor(dc, client, COLOR_WINDOW); break;
    case SS_BLACKFRAME: FrameWith(dc, client, COLOR_WINDOWFRAME); break;
    case SS_GRAYFRAME: FrameWith(dc, client, COLOR_BACKGROUND); break;
    case SS_WHITEFRAME: FrameWith(dc, client, COLOR_WINDOW); break;
    case SS_ETCHEDHORZ: {
        RECT line = client;
        DrawEdge(dc, &line, EDGE_ETCHED, BF_TOP);
        break;
    }
    case SS_ETCHEDVERT: {
        RECT line = client;
        DrawEdge(dc, &line, EDGE_ETCHED, BF_LEFT);
        break;
    }
    case SS_ETCHEDFRAME: {
        RECT frame = client;
        DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
        break;
    }
    case SS_ICON:
    case SS_BITMAP:
        FillBackground(dc, client, brush);
        PaintImage(control, dc, client, style, state);
        break;
    case SS_OWNERDRAW: PaintOwnerDrawn(control, dc, client); break;
    case SS_USERITEM:
    case SS_ENHMETAFILE: FillBackground(dc, client, brush); break;   // no metafiles in this library
    default:
        FillBackground(dc, client, brush);
        PaintText(control, dc, client, style);
        break;
    }
    if (style & SS_SUNKEN) {
        RECT edge = client;
        DrawEdge(dc, &edge, BDR_SUNKENOUTER, BF_RECT);
    }
    RestoreDC(dc, saved);
}

LRESULT CALLBACK StaticProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam)
{
    CStaticState* state = ControlStateFor<CStaticState>(control, message);
    if (!state)
        return DefWindowProcA(control, message, wParam, lParam);
    switch (message) {
    case WM_NCCREATE: {
        // An image static's title names its image; it is not its text.
        const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        if (create && IsImageType(static_cast<DWORD>(create->style) & SS_TYPEMASK))
            return TRUE;
        return DefWindowProcA(control, message, wParam, lParam);
    }
    case WM_CREATE:
        if (const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam))
            LoadTitleImage(control, *state, *create);
        return 0;
    case WM_NCHITTEST:
        if (StyleOf(control) & SS_NOTIFY)
            return DefWindowProcA(control, message, wParam, lParam);
        return HTTRANSPARENT;
    case WM_GETDLGCODE: return DLGC_STATIC;
    case WM_ERASEBKGND: return 1;   // painting covers the background
    case WM_PAINT:
    case WM_PRINTCLIENT:
        PaintMessage(control, wParam, [&](HDC dc) { Paint(control, dc, *state); });
        return 0;
    case WM_SETTEXT: {
        if (IsImageType(TypeOf(control)))
            return TRUE;
        const LRESULT result = DefWindowProcA(control, message, wParam, lParam);
        InvalidateRect(control, nullptr, TRUE);
        return result;
    }
    case WM_ENABLE:
        Notify(control, wParam ? STN_ENABLE : STN_DISABLE);
        InvalidateRect(control, nullptr, TRUE);
        return 0;
    case WM_SIZE:
        // Text, centred images and stretched images follow the size.
        InvalidateRect(control, nullptr, TRUE);
        return 0;
    case WM_LBUTTONDOWN: Notify(control, STN_CLICKED); return 0;
    case WM_LBUTTONDBLCLK: Notify(control, STN_DBLCLK); return 0;
    case WM_UPDATEUISTATE:
        DefWindowProcA(control, message, wParam, lParam);
        InvalidateRect(control, nullptr, FALSE);
        return 0;
    case WM_STYLECHANGED:
        if (!OnlyVisibilityChanged(lParam, wParam))
            InvalidateRect(control, nullptr, TRUE);
        return 0;
    case STM_SETIMAGE: return SetImage(control, *state, wParam, lParam);
    case STM_GETIMAGE: return GetImage(control, *state, wParam);
    case STM_SETICON: return SetImage(control, *state, IMAGE_ICON, static_cast<LPARAM>(wParam));
    case STM_GETICON: return GetImage(control, *state, IMAGE_ICON);
    default: return DefWindowProcA(control, message, wParam, lParam);
    }
}

} // namespace

} // namespace platform::controls

void RegisterStaticClass(HINSTANCE hSystem)
{
    platform::controls::RegisterControlClass(hSystem, WC_STATICA, platform::controls::StaticProc, CS_DBLCLKS);
}

