// Text of the window system's own drawing (captions, menus, task bar,
// message boxes): measured and drawn with the dialog font through GDI.
#pragma once

#include <windows.h>

#include <string>

namespace platform::user {

// The font the window system draws its own texts with.
HFONT SystemTextFont();
// Size of one line of text; '&' marks the next letter as a mnemonic and
// takes no room, "&&" is a single '&'.
SIZE MeasureLabel(HDC dc, const std::string& text);
// Draws one line left-aligned and vertically centred in `rect` (clipped to it).
void DrawLabel(HDC dc, const std::string& text, const RECT& rect, COLORREF color);

// The text a person reads: '&' marks dropped ("&&" kept as '&'), and a menu
// item's accelerator after the tab left off.
std::string PlainLabel(const std::string& text);
// The lower-case letter after a single '&' (0 when there is none).
char MnemonicOf(const std::string& text);

} // namespace platform::user
