/*
 * Draws a button from a snapshot of its state. PaintButton selects the font, saves the device
 * context and picks one painter by type: owner-drawn, group box, check or radio, and push for the
 * rest. The push and check painters share DrawContent, which places the image or caption and
 * returns the rectangle it took. The painters ask the parent for colours through ControlColorBrush
 * before they draw text, and whatever they change in the device context is undone at the end.
 */
#include "controls/ButtonPainter.h"

#include "controls/ControlPaint.h"
#include "controls/ControlSupport.h"

#include <algorithm>

namespace platform::controls {

namespace {

constexpr int CHECK_BOX_SIZE = 13;
constexpr int RADIO_SIZE = 12;
constexpr int BOX_TEXT_GAP = 4;
// Kept free on both sides of a group caption, so the caption gets at most the client width less
// 16.
constexpr int GROUP_TEXT_INDENT = 8;

UINT ButtonType(DWORD style) { return style & BS_TYPEMASK; }

bool IsCheckType(UINT type)
{
    return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE || type == BS_AUTO3STATE;
}

bool IsRadioType(UINT type) { return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON; }

// -1, 0, 1 for the horizontal alignment bits, or `fallback` without them.
int HorizontalAlignment(DWORD style, int fallback)
{
    // BS_CENTER is BS_LEFT and BS_RIGHT together, so it serves as the mask and as one of the
    // values. With neither bit set the caller's fallback applies: centred for push buttons, left
    // for check boxes and group captions.
    switch (style & BS_CENTER) {
    case BS_LEFT: return -1;
    case BS_RIGHT: return 1;
    case BS_CENTER: return 0;
    default: return fallback;
    }
}

int VerticalAlignment(DWORD style)
{
    // BS_VCENTER is likewise both bits at once; it and no bits at all mean centred.
    switch (style & BS_VCENTER) {
    case BS_TOP: return -1;
    case BS_BOTTOM: return 1;
    default: return 0;
    }
}

// The DrawTextA format of a caption in `area`; multi-line captions are
// placed vertically by hand (DrawTextA centres single lines only), which
// moves `area`.
UINT CaptionFormat(HDC dc, const std::string& text, DWORD style, int horizontal, RECT& area)
{
    UINT format = horizontal < 0 ? DT_LEFT : horizontal > 0 ? DT_RIGHT : DT_CENTER;
    const int vertical = VerticalAlignment(style);
    if (!(style & BS_MULTILINE)) {
        format |= DT_SINGLELINE | (vertical < 0 ? DT_TOP : vertical > 0 ? DT_BOTTOM : DT_VCENTER);
        return format;
    }
    format |= DT_WORDBREAK;
    // A copy is measured because DT_CALCRECT overwrites the rectangle, and the real area is still
    // needed for its width and bottom edge.
    RECT measured = area;
    DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &measured, format | DT_CALCRECT);
    const int height = measured.bottom - measured.top;
    const int room = area.bottom - area.top;
    // With 40 pixels of room and a text 26 high, a centred caption moves down by 7 and a bottom
    // one by 14. A text taller than the room stays at the top, so its first lines remain visible.
    if (height < room) {
        if (vertical == 0)
            area.top += (room - height) / 2;
        else if (vertical > 0)
            area.top = area.bottom - height;
    }
    return format;
}

// The image of a BS_BITMAP / BS_ICON button, or false when it shows text.
bool ButtonImage(const tagBUTTONVIEW& view, HANDLE& image, UINT& type)
{
    // The style and the handle are both required, and the bitmap wins if both pairs are present. A
    // handle set without its style is ignored and the caption is drawn.
    if ((view.dwStyle & BS_BITMAP) && view.hBitmap) {
        image = view.hBitmap;
        type = IMAGE_BITMAP;
        return true;
    }
    if ((view.dwStyle & BS_ICON) && view.hIcon) {
        image = view.hIcon;
        type = IMAGE_ICON;
        return true;
    }
    return false;
}

// The caption or image in `area`; returns the rectangle it took (for the
// focus rectangle of check boxes).
RECT DrawContent(HWND button, HDC dc, const tagBUTTONVIEW& view, RECT area, int horizontalFallback)
{
    // The area comes in by value because CaptionFormat may move its top edge; the caller's
    // rectangle stays as it was.
    HANDLE image = nullptr;
    UINT type = IMAGE_BITMAP;
    if (ButtonImage(view, image, type)) {
        const SIZE size = ImageSize(image, type);
        const POINT at = AlignBox(area, size, HorizontalAlignment(view.dwStyle, horizontalFallback),
                                  VerticalAlignment(view.dwStyle));
        if (view.bEnabled)
            DrawImage(dc, image, type, at, size);
        else
            DrawDisabledImage(dc, image, type, at, size);
        return RECT{at.x, at.y, at.x + size.cx, at.y + size.cy};
    }
    // The empty rectangle also tells PaintCheck to draw no focus rectangle.
    if (view.dwStyle & (BS_BITMAP | BS_ICON))
        return RECT{};   // an image button without its image shows nothing
    const int horizontal = HorizontalAlignment(view.dwStyle, horizontalFallback);
    const UINT format = CaptionFormat(dc, view.strText, view.dwStyle, horizontal, area) | MnemonicFormat(button);
    DrawCaption(dc, view.strText, area, format, view.bEnabled);
    // The place the caption took, for its focus rectangle.
    RECT measured = area;
    // Measured with the alignment flags removed, so only the size counts; AlignBox then places
    // that size the way the caption was drawn.
    DrawTextA(dc, view.strText.c_str(), static_cast<int>(view.strText.size()), &measured,
              (format & ~(DT_CENTER | DT_RIGHT | DT_VCENTER | DT_BOTTOM)) | DT_CALCRECT);
    const SIZE size{measured.right - measured.left, measured.bottom - measured.top};
    // A multi-line area has already been moved down by CaptionFormat, so it is aligned to the top
    // here. Centring a second time would put the focus rectangle below the text.
    const int vertical = (format & DT_SINGLELINE) ? VerticalAlignment(view.dwStyle) : -1;
    const POINT at = AlignBox(area, size, horizontal, vertical);
    return RECT{at.x, at.y, at.x + size.cx, at.y + size.cy};
}

void PaintPush(HWND button, HDC dc, const tagBUTTONVIEW& view)
{
    RECT client{};
    GetClientRect(button, &client);
    // Push buttons ask for their colours but keep the 3-D face colours.
    ControlColorBrush(GetParent(button), button, dc, WM_CTLCOLORBTN);
    const UINT type = ButtonType(view.dwStyle);
    const bool isDefault = type == BS_DEFPUSHBUTTON;
    // Only push-like check boxes and radio buttons get this far with a check; they look held down
    // while checked or indeterminate.
    const bool checkedLike = (IsCheckType(type) || IsRadioType(type)) && view.wCheck != BST_UNCHECKED;
    const bool sunk = view.bPushed || checkedLike;
    RECT face = client;
    // The frame takes one pixel on each side, and the face is drawn inside it.
    if (isDefault || (view.dwStyle & BS_FLAT)) {
        FrameRect(dc, &face, GetSysColorBrush(COLOR_WINDOWFRAME));
        InflateRect(&face, -1, -1);
    }
    if (view.dwStyle & BS_FLAT) {
        FillSysColor(dc, face, COLOR_BTNFACE);
    } else if (isDefault && view.bPushed) {
        // The pressed default button: a flat shadow ring, not a sunken edge.
        FrameRect(dc, &face, GetSysColorBrush(COLOR_BTNSHADOW));
        InflateRect(&face, -1, -1);
        FillSysColor(dc, face, COLOR_BTNFACE);
    } else {
        UINT state = DFCS_BUTTONPUSH;
        // Pushed takes precedence over checked, so pressing a button that is already checked still
        // changes its look.
        if (view.bPushed)
            state |= DFCS_PUSHED;
        else if (checkedLike)
            state |= DFCS_CHECKED;
        DrawFrameControl(dc, &face, DFC_BUTTON, state);
    }
    RECT content = client;
    InflateRect(&content, -4, -3);
    // The content moves one pixel right and down with the sunken face.
    if (sunk)
        OffsetRect(&content, 1, 1);
    // Set after the parent was asked, so it replaces any text colour the parent chose.
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    DrawContent(button, dc, view, content, 0);
    if (view.bFocused && FocusCueShown(button)) {
        RECT focus = client;
        // One pixel further in on a default button, to make up for its extra frame.
        InflateRect(&focus, isDefault ? -4 : -3, isDefault ? -4 : -3);
        DrawFocusRect(dc, &focus);
    }
}

void PaintCheck(HWND button, HDC dc, const tagBUTTONVIEW& view)
{
    RECT client{};
    GetClientRect(button, &client);
    FillBackground(dc, client, ControlColorBrush(GetParent(button), button, dc, WM_CTLCOLORSTATIC));
    const UINT type = ButtonType(view.dwStyle);
    const bool radio = IsRadioType(type);
    const int side = radio ? RADIO_SIZE : CHECK_BOX_SIZE;
    const bool boxRight = (view.dwStyle & BS_LEFTTEXT) != 0;
    // The box gets a strip of its own width at one edge and the text gets the rest. In a client
    // area 100 wide, a check box takes 0 to 13 and its text starts at 17; with BS_LEFTTEXT the box
    // starts at 87 and the text ends at 83.
    RECT column = client;
    if (boxRight)
        column.left = client.right - side;
    else
        column.right = client.left + side;
    const POINT at = AlignBox(column, SIZE{side, side}, 0, VerticalAlignment(view.dwStyle));
    RECT box{at.x, at.y, at.x + side, at.y + side};
    UINT state = radio ? DFCS_BUTTONRADIO : DFCS_BUTTONCHECK;
    if (view.wCheck == BST_CHECKED)
        state |= DFCS_CHECKED;
    // A radio button has no third state, so an indeterminate one is drawn unchecked.
    if (view.wCheck == BST_INDETERMINATE && !radio)
        state |= DFCS_CHECKED | DFCS_BUTTON3STATE;
    if (view.bPushed)
        state |= DFCS_PUSHED;
    if (!view.bEnabled)
        state |= DFCS_INACTIVE;
    if (view.dwStyle & BS_FLAT)
        state |= DFCS_FLAT;
    DrawFrameControl(dc, &box, DFC_BUTTON, state);

    RECT text = client;
    if (boxRight)
        text.right = column.left - BOX_TEXT_GAP;
    else
        text.left = column.right + BOX_TEXT_GAP;
    const RECT taken = DrawContent(button, dc, view, text, -1);
    if (view.bFocused && FocusCueShown(button) && !IsRectEmpty(&taken)) {
        RECT focus = taken;
        InflateRect(&focus, 1, 1);
        // The rectangle grows by one pixel around the text and is then cut back to the client
        // area, so text that fills the button keeps its focus rectangle inside.
        IntersectRect(&focus, &focus, &client);
        DrawFocusRect(dc, &focus);
    }
}

void PaintGroup(HWND button, HDC dc, const tagBUTTONVIEW& view)
{
    RECT client{};
    GetClientRect(button, &client);
    HBRUSH brush = ControlColorBrush(GetParent(button), button, dc, WM_CTLCOLORSTATIC);
    TEXTMETRICA metrics{};
    GetTextMetricsA(dc, &metrics);
    RECT frame = client;
    // The top line runs through the middle of the caption: with a text height of 16 it lies 8
    // pixels down.
    frame.top += metrics.tmHeight / 2;
    DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT | ((view.dwStyle & BS_FLAT) ? BF_FLAT | BF_MONO : 0));
    // Without a caption the frame stays unbroken.
    if (view.strText.empty())
        return;
    const UINT format = DT_SINGLELINE | DT_TOP | MnemonicFormat(button);
    RECT measured{0, 0, 0, 0};
    DrawTextA(dc, view.strText.c_str(), static_cast<int>(view.strText.size()), &measured, format | DT_CALCRECT);
    // A caption that is too long is cut at the right indent instead of running over the corner of
    // the frame.
    const int width = std::min<int>(measured.right, client.right - client.left - 2 * GROUP_TEXT_INDENT);
    RECT line{client.left + GROUP_TEXT_INDENT, client.top, client.right - GROUP_TEXT_INDENT,
              client.top + metrics.tmHeight};
    const POINT at = AlignBox(line, SIZE{width, metrics.tmHeight}, HorizontalAlignment(view.dwStyle, -1), -1);
    RECT text{at.x, at.y, at.x + width, at.y + metrics.tmHeight};
    // The caption interrupts the frame: its background covers the line.
    RECT behind = text;
    InflateRect(&behind, 2, 0);
    // Only the strip behind the caption is filled. The inside of the group box is left alone,
    // since the controls it frames are drawn there.
    FillBackground(dc, behind, brush);
    DrawCaption(dc, view.strText, text, format, view.bEnabled);
}

void PaintOwnerDrawn(HWND button, HDC dc, const tagBUTTONVIEW& view)
{
    RECT client{};
    GetClientRect(button, &client);
    // The background is filled before the parent draws, so an item that paints only part of itself
    // still has one.
    FillBackground(dc, client, ControlColorBrush(GetParent(button), button, dc, WM_CTLCOLORBTN));
    DRAWITEMSTRUCT item{};
    item.CtlType = ODT_BUTTON;
    item.CtlID = static_cast<UINT>(GetDlgCtrlID(button));
    item.itemAction = ODA_DRAWENTIRE;
    // The action is ODA_DRAWENTIRE for each paint, so the parent has to read pushed, focused and
    // disabled from these flags.
    item.itemState = (view.bPushed ? ODS_SELECTED : 0) | (view.bFocused ? ODS_FOCUS : 0)
        | (view.bEnabled ? 0 : ODS_DISABLED);
    item.hwndItem = button;
    item.hDC = dc;
    item.rcItem = client;
    HWND parent = GetParent(button);
    // The structure lives on the stack, which is enough because SendMessageA returns only after
    // the item is drawn. A button without a parent gets the message itself.
    SendMessageA(parent ? parent : button, WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
}

} // namespace

void PaintButton(HWND button, HDC dc, const tagBUTTONVIEW& view)
{
    // Selected before SaveDC, so RestoreDC goes back to a state that still has this font and
    // undoes only what the painters changed.
    CFontSelection font(dc, button);
    const UINT type = ButtonType(view.dwStyle);
    const int saved = SaveDC(dc);
    if (type == BS_OWNERDRAW)
        PaintOwnerDrawn(button, dc, view);
    else if (type == BS_GROUPBOX)
        PaintGroup(button, dc, view);
    else if ((IsCheckType(type) || IsRadioType(type)) && !(view.dwStyle & BS_PUSHLIKE))
        PaintCheck(button, dc, view);
    else
        PaintPush(button, dc, view);
    RestoreDC(dc, saved);
}

} // namespace platform::controls
