/*
 * Maps X key symbols to either a virtual key or text in the ANSI code page. TranslateKey makes the
 * choice: it asks CharacterFromKeysym whether the symbol types a character, then takes the key
 * from VirtualKeyFromKeysym or the bytes from CodePageText. Both lookups try the contiguous symbol
 * ranges first and fall back to a linear search of a constant table, with 0 for no match. Nothing
 * is kept between calls, so press and release are translated independently.
 */
#include "X11Keys.h"

#include <X11/keysym.h>

#include <iterator>

namespace platform::display {

namespace {

struct CKeyPair {
    unsigned long m_nKeysym;
    BYTE m_nVirtualKey;
};

// Keys that name no character, and space. The keypad's digits and
// operators are keys of the desktop's layout too; without Num Lock its
// digits are the navigation keys.
constexpr CKeyPair KEYS[] = {
    {XK_BackSpace, VK_BACK}, {XK_Tab, VK_TAB}, {XK_ISO_Left_Tab, VK_TAB}, {XK_Return, VK_RETURN},
    {XK_KP_Enter, VK_RETURN}, {XK_Escape, VK_ESCAPE}, {XK_space, VK_SPACE}, {XK_Delete, VK_DELETE},
    {XK_Insert, VK_INSERT}, {XK_Home, VK_HOME}, {XK_End, VK_END}, {XK_Prior, VK_PRIOR}, {XK_Next, VK_NEXT},
    {XK_Left, VK_LEFT}, {XK_Right, VK_RIGHT}, {XK_Up, VK_UP}, {XK_Down, VK_DOWN},
    {XK_Shift_L, VK_SHIFT}, {XK_Shift_R, VK_SHIFT}, {XK_Control_L, VK_CONTROL}, {XK_Control_R, VK_CONTROL},
    {XK_Alt_L, VK_MENU}, {XK_Alt_R, VK_MENU}, {XK_Caps_Lock, VK_CAPITAL}, {XK_Num_Lock, VK_NUMLOCK},
    {XK_Scroll_Lock, VK_SCROLL}, {XK_Pause, VK_PAUSE}, {XK_Print, VK_SNAPSHOT}, {XK_Menu, VK_APPS},
    {XK_KP_Multiply, VK_MULTIPLY}, {XK_KP_Add, VK_ADD}, {XK_KP_Subtract, VK_SUBTRACT},
    {XK_KP_Decimal, VK_DECIMAL}, {XK_KP_Divide, VK_DIVIDE}, {XK_KP_Separator, VK_SEPARATOR},
    {XK_KP_Home, VK_HOME}, {XK_KP_End, VK_END}, {XK_KP_Prior, VK_PRIOR}, {XK_KP_Next, VK_NEXT},
    {XK_KP_Left, VK_LEFT}, {XK_KP_Right, VK_RIGHT}, {XK_KP_Up, VK_UP}, {XK_KP_Down, VK_DOWN},
    {XK_KP_Insert, VK_INSERT}, {XK_KP_Delete, VK_DELETE}, {XK_KP_Begin, VK_CLEAR},
};

// The Latin-2 key symbols (the letters of Polish, Czech, Hungarian...) and
// a few Latin-9 ones, with their Unicode characters; the Latin-1 symbols
// are their own characters, and newer symbols carry theirs in the low bits.
struct CCharacterPair {
    unsigned short m_nKeysym;
    unsigned short m_nCharacter;
};

constexpr CCharacterPair LEGACY_CHARACTERS[] = {
    {0x01a1, 0x0104}, {0x01a2, 0x02D8}, {0x01a3, 0x0141}, {0x01a5, 0x013D}, {0x01a6, 0x015A}, {0x01a9, 0x0160},
    {0x01aa, 0x015E}, {0x01ab, 0x0164}, {0x01ac, 0x0179}, {0x01ae, 0x017D}, {0x01af, 0x017B}, {0x01b1, 0x0105},
    {0x01b2, 0x02DB}, {0x01b3, 0x0142}, {0x01b5, 0x013E}, {0x01b6, 0x015B}, {0x01b7, 0x02C7}, {0x01b9, 0x0161},
    {0x01ba, 0x015F}, {0x01bb, 0x0165}, {0x01bc, 0x017A}, {0x01bd, 0x02DD}, {0x01be, 0x017E}, {0x01bf, 0x017C},
    {0x01c0, 0x0154}, {0x01c3, 0x0102}, {0x01c5, 0x0139}, {0x01c6, 0x0106}, {0x01c8, 0x010C}, {0x01ca, 0x0118},
    {0x01cc, 0x011A}, {0x01cf, 0x010E}, {0x01d0, 0x0110}, {0x01d1, 0x0143}, {0x01d2, 0x0147}, {0x01d5, 0x0150},
    {0x01d8, 0x0158}, {0x01d9, 0x016E}, {0x01db, 0x0170}, {0x01de, 0x0162}, {0x01e0, 0x0155}, {0x01e3, 0x0103},
    {0x01e5, 0x013A}, {0x01e6, 0x0107}, {0x01e8, 0x010D}, {0x01ea, 0x0119}, {0x01ec, 0x011B}, {0x01ef, 0x010F},
    {0x01f0, 0x0111}, {0x01f1, 0x0144}, {0x01f2, 0x0148}, {0x01f5, 0x0151}, {0x01f8, 0x0159}, {0x01f9, 0x016F},
    {0x01fb, 0x0171}, {0x01fe, 0x0163}, {0x01ff, 0x02D9}, {0x13bc, 0x0152}, {0x13bd, 0x0153}, {0x13be, 0x0178},
    {0x20ac, 0x20AC},
};

// The character in the active ANSI code page; empty when it has none.
std::string CodePageText(unsigned int character)
{
    // 0 is the lookup's "no character", and one UTF-16 unit cannot hold a character above 0xFFFF.
    if (!character || character > 0xFFFF)
        return {};
    const WCHAR wide = static_cast<WCHAR>(character);
    char bytes[4] = {};
    BOOL lossy = FALSE;
    // The length of 1 keeps a terminator out of the result, so written counts just the character's
    // bytes. Without the lossy check, a character the code page lacks would come out as the
    // default substitute character.
    const int written = WideCharToMultiByte(CP_ACP, 0, &wide, 1, bytes, sizeof(bytes), nullptr, &lossy);
    if (written <= 0 || lossy)
        return {};
    return std::string(bytes, static_cast<size_t>(written));
}

} // namespace

BYTE VirtualKeyFromKeysym(unsigned long keysym)
{
    // Letter keys have the codes 'A' to 'Z' whatever the case, so XK_c gives 'A' + 2 = 'C', the
    // same as XK_C. The case is lost here and has to come from the Shift or Caps Lock state.
    if (keysym >= XK_a && keysym <= XK_z)
        return static_cast<BYTE>('A' + (keysym - XK_a));
    if (keysym >= XK_A && keysym <= XK_Z)
        return static_cast<BYTE>(keysym);
    if (keysym >= XK_0 && keysym <= XK_9)
        return static_cast<BYTE>(keysym);
    // Both sequences are consecutive, so XK_F4 gives VK_F1 + 3 = VK_F4.
    if (keysym >= XK_F1 && keysym <= XK_F24)
        return static_cast<BYTE>(VK_F1 + (keysym - XK_F1));
    if (keysym >= XK_KP_0 && keysym <= XK_KP_9)
        return static_cast<BYTE>(VK_NUMPAD0 + (keysym - XK_KP_0));
    for (const CKeyPair& pair : KEYS) {
        if (pair.m_nKeysym == keysym)
            return pair.m_nVirtualKey;
    }
    return 0;
}

unsigned int CharacterFromKeysym(unsigned long keysym)
{
    // The gap from 0x7F to 0x9F leaves out the control codes, which type nothing.
    if ((keysym >= 0x20 && keysym <= 0x7E) || (keysym >= 0xA0 && keysym <= 0xFF))
        return static_cast<unsigned int>(keysym);
    // Such a symbol is 0x01000000 plus the code point: 0x010020AC gives 0x20AC, the euro sign.
    if (keysym >= 0x01000100 && keysym <= 0x0110FFFF)
        return static_cast<unsigned int>(keysym & 0x00FFFFFF);
    // The other keypad operators and the keypad digits give 0 here, which makes TranslateKey send
    // them as keys. KEYS has no entry for this one, so it goes as text.
    if (keysym == XK_KP_Equal)
        return '=';
    for (const CCharacterPair& pair : LEGACY_CHARACTERS) {
        if (pair.m_nKeysym == keysym)
            return pair.m_nCharacter;
    }
    return 0;
}

CTypedKey TranslateKey(unsigned long keysym, bool shiftHeld)
{
    CTypedKey key;
    const bool letter = (keysym >= XK_a && keysym <= XK_z) || (keysym >= XK_A && keysym <= XK_Z);
    const bool digit = keysym >= XK_0 && keysym <= XK_9;
    // Space has a character but also an entry in KEYS; leaving it out here sends it as VK_SPACE.
    const bool printable = CharacterFromKeysym(keysym) != 0 && keysym != XK_space;
    // On a layout where Shift types the digits, XK_1 arrives with Shift held. Sent as a key it
    // would become '!' on the US layout, so it goes as text. A symbol that is neither a character
    // nor a known key ends up with virtual key 0.
    if (letter || (digit && !shiftHeld) || !printable) {
        key.m_nVirtualKey = VirtualKeyFromKeysym(keysym);
        return key;
    }
    // When the code page has no such character the text is empty, and with the virtual key still 0
    // the result asks for nothing.
    key.m_strText = CodePageText(CharacterFromKeysym(keysym));
    return key;
}

} // namespace platform::display
