// The keyboard layout (US): which character a key gives with the current
// Shift, Ctrl and Caps Lock state, and which key types a character.
#pragma once

#include <windows.h>

namespace platform::user {

// The character of WM_CHAR for a key press, or 0 when the key types none.
char CharacterForKey(BYTE virtualKey);
// The key (and whether Shift is needed) that types a character; false when
// no key of the layout types it.
bool KeyForCharacter(char character, BYTE& virtualKey, bool& shift);

} // namespace platform::user
