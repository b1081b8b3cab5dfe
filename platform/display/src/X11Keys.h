// What an X key event means to the desktop: a key of its own (US) layout,
// or text in the active ANSI code page for the keys that layout does not
// have (ä, ß, ł, and punctuation that sits elsewhere on other layouts).
#pragma once

#include <windows.h>

#include <string>

namespace platform::display {

struct CTypedKey {
    BYTE m_nVirtualKey = 0;   // the key to press or release; 0 for none
    std::string m_strText;    // code page characters it types instead (on press)
};

// The virtual-key code of a key symbol that names a key rather than a
// character (Return, F4, Shift, the keypad) or a letter or digit; 0 when
// the desktop's layout has no such key.
BYTE VirtualKeyFromKeysym(unsigned long keysym);

// The Unicode character an X key symbol types; 0 when it types none.
unsigned int CharacterFromKeysym(unsigned long keysym);

// How to pass on a key whose symbol, with the modifiers applied, is
// `keysym`. Letters, and digits typed without Shift, go as keys (the
// desktop's layout types the same character); a digit that needs Shift and
// every other character go as code page text, or nothing when the code
// page cannot write it.
CTypedKey TranslateKey(unsigned long keysym, bool shiftHeld);

} // namespace platform::display
