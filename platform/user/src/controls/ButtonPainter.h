// The classic look of the BUTTON class: push buttons (default, flat,
// push-like check and radio boxes), check boxes, radio buttons, group boxes,
// image buttons and owner-drawn buttons. Painting reads a snapshot of the
// button's state; it changes nothing.
#pragma once

#include <windows.h>

#include <string>

namespace platform::controls {

struct tagBUTTONVIEW {
    DWORD dwStyle = 0;
    WORD wCheck = BST_UNCHECKED;
    bool bPushed = false;
    bool bFocused = false;
    bool bEnabled = true;
    HBITMAP hBitmap = nullptr;   // BM_SETIMAGE images, drawn with BS_BITMAP / BS_ICON
    HICON hIcon = nullptr;
    std::string strText;
};

// Paints the whole client area of `button` into `dc`.
void PaintButton(HWND button, HDC dc, const tagBUTTONVIEW& view);

} // namespace platform::controls
