// The keyboard layout (US): which character a key gives with the current
// Shift, Ctrl and Caps Lock state, which key types a character, and the
// scan codes of the keys (MapVirtualKeyA and the lParam of key messages).
#pragma once

#include <windows.h>

namespace platform::user {

// The character of WM_CHAR for a key press, or 0 when the key types none.
char CharacterForKey(BYTE virtualKey);
// The key (and whether Shift is needed) that types a character; false when
// no key of the layout types it.
bool KeyForCharacter(char character, BYTE& virtualKey, bool& shift);

// The scan code of a key, 0xE0 in the high byte for the extended keys;
// generic Shift, Ctrl and Alt give their left-hand key. 0 for no key.
UINT ScanCodeForKey(BYTE virtualKey);
// MapVirtualKeyA with one of the MAPVK_* types; 0 when nothing maps.
UINT MapKey(UINT code, UINT mapType);

} // namespace platform::user
