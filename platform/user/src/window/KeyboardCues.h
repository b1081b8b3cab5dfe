// The keyboard cues of a window tree (WM_CHANGEUISTATE, WM_UPDATEUISTATE,
// WM_QUERYUISTATE): focus rectangles and mnemonic underlines stay hidden
// until the keyboard is used, and one top-level window's tree agrees.
#pragma once

#include "window/CWindow.h"

namespace platform::user {

// The default procedure's answer to the three messages.
LRESULT KeyboardCueMessage(CWindow& window, UINT message, WPARAM wParam);

} // namespace platform::user
