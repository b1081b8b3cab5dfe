/*
 * Translates between virtual keys, scan codes and characters for one fixed US-style layout held in
 * the KEYS table. The lookups scan the table from the front and stop at the first match, so the
 * order of its rows is part of the result. CharacterForKey also reads the live Shift, Ctrl and
 * Caps Lock state from CInputState; the other translations depend on their arguments alone. MapKey
 * is the numeric front end that picks among them by map type, and 0 stands for no translation
 * throughout.
 */
#include "input/KeyboardLayout.h"

#include "input/CInputState.h"

namespace platform::user {

namespace {

// Combined with the scan code by OR, so Home is 0xE047 while keypad 7 is plain 0x47. Masking with
// 0xFF takes the prefix off again.
constexpr UINT EXTENDED = 0xE000;   // the E0 prefix of an extended key's scan code

// One row of the table. Shift, Ctrl and Alt appear only as their left and right keys, so a generic
// code has to be converted before it is searched for.
struct CKeyInfo {
    BYTE m_nKey;
    UINT m_nScanCode;
    char m_cPlain;       // 0: types nothing
    // Equals m_cPlain for keys that Shift does not change, such as Space and Enter.
    char m_cShifted;
    bool m_bKeypad;      // a key of the numeric keypad with Num Lock on
};

// Every key of the layout. The main keys come before the keypad, and a
// keypad key shares its scan code with the key it is with Num Lock off.
constexpr CKeyInfo KEYS[] = {
    {VK_ESCAPE, 0x01, '\x1b', '\x1b', false},
    {'1', 0x02, '1', '!', false}, {'2', 0x03, '2', '@', false}, {'3', 0x04, '3', '#', false},
    {'4', 0x05, '4', '$', false}, {'5', 0x06, '5', '%', false}, {'6', 0x07, '6', '^', false},
    {'7', 0x08, '7', '&', false}, {'8', 0x09, '8', '*', false}, {'9', 0x0A, '9', '(', false},
    {'0', 0x0B, '0', ')', false}, {VK_OEM_MINUS, 0x0C, '-', '_', false}, {VK_OEM_PLUS, 0x0D, '=', '+', false},
    {VK_BACK, 0x0E, '\b', '\b', false}, {VK_TAB, 0x0F, '\t', '\t', false},
    {'Q', 0x10, 'q', 'Q', false}, {'W', 0x11, 'w', 'W', false}, {'E', 0x12, 'e', 'E', false},
    {'R', 0x13, 'r', 'R', false}, {'T', 0x14, 't', 'T', false}, {'Y', 0x15, 'y', 'Y', false},
    {'U', 0x16, 'u', 'U', false}, {'I', 0x17, 'i', 'I', false}, {'O', 0x18, 'o', 'O', false},
    {'P', 0x19, 'p', 'P', false}, {VK_OEM_4, 0x1A, '[', '{', false}, {VK_OEM_6, 0x1B, ']', '}', false},
    {VK_RETURN, 0x1C, '\r', '\r', false}, {VK_LCONTROL, 0x1D, 0, 0, false},
    {'A', 0x1E, 'a', 'A', false}, {'S', 0x1F, 's', 'S', false}, {'D', 0x20, 'd', 'D', false},
    {'F', 0x21, 'f', 'F', false}, {'G', 0x22, 'g', 'G', false}, {'H', 0x23, 'h', 'H', false},
    {'J', 0x24, 'j', 'J', false}, {'K', 0x25, 'k', 'K', false}, {'L', 0x26, 'l', 'L', false},
    {VK_OEM_1, 0x27, ';', ':', false}, {VK_OEM_7, 0x28, '\'', '"', false}, {VK_OEM_3, 0x29, '`', '~', false},
    {VK_LSHIFT, 0x2A, 0, 0, false}, {VK_OEM_5, 0x2B, '\\', '|', false},
    {'Z', 0x2C, 'z', 'Z', false}, {'X', 0x2D, 'x', 'X', false}, {'C', 0x2E, 'c', 'C', false},
    {'V', 0x2F, 'v', 'V', false}, {'B', 0x30, 'b', 'B', false}, {'N', 0x31, 'n', 'N', false},
    {'M', 0x32, 'm', 'M', false}, {VK_OEM_COMMA, 0x33, ',', '<', false}, {VK_OEM_PERIOD, 0x34, '.', '>', false},
    {VK_OEM_2, 0x35, '/', '?', false}, {VK_RSHIFT, 0x36, 0, 0, false}, {VK_LMENU, 0x38, 0, 0, false},
    {VK_SPACE, 0x39, ' ', ' ', false}, {VK_CAPITAL, 0x3A, 0, 0, false},
    {VK_F1, 0x3B, 0, 0, false}, {VK_F2, 0x3C, 0, 0, false}, {VK_F3, 0x3D, 0, 0, false},
    {VK_F4, 0x3E, 0, 0, false}, {VK_F5, 0x3F, 0, 0, false}, {VK_F6, 0x40, 0, 0, false},
    {VK_F7, 0x41, 0, 0, false}, {VK_F8, 0x42, 0, 0, false}, {VK_F9, 0x43, 0, 0, false},
    {VK_F10, 0x44, 0, 0, false}, {VK_NUMLOCK, 0x45, 0, 0, false}, {VK_SCROLL, 0x46, 0, 0, false},
    {VK_HOME, EXTENDED | 0x47, 0, 0, false}, {VK_UP, EXTENDED | 0x48, 0, 0, false},
    {VK_PRIOR, EXTENDED | 0x49, 0, 0, false}, {VK_LEFT, EXTENDED | 0x4B, 0, 0, false},
    {VK_CLEAR, 0x4C, 0, 0, false}, {VK_RIGHT, EXTENDED | 0x4D, 0, 0, false},
    {VK_END, EXTENDED | 0x4F, 0, 0, false}, {VK_DOWN, EXTENDED | 0x50, 0, 0, false},
    {VK_NEXT, EXTENDED | 0x51, 0, 0, false}, {VK_INSERT, EXTENDED | 0x52, 0, 0, false},
    {VK_DELETE, EXTENDED | 0x53, 0, 0, false}, {VK_F11, 0x57, 0, 0, false}, {VK_F12, 0x58, 0, 0, false},
    {VK_RCONTROL, EXTENDED | 0x1D, 0, 0, false}, {VK_RMENU, EXTENDED | 0x38, 0, 0, false},
    {VK_LWIN, EXTENDED | 0x5B, 0, 0, false}, {VK_RWIN, EXTENDED | 0x5C, 0, 0, false},
    {VK_APPS, EXTENDED | 0x5D, 0, 0, false},
    {VK_MULTIPLY, 0x37, '*', '*', true}, {VK_SUBTRACT, 0x4A, '-', '-', true}, {VK_ADD, 0x4E, '+', '+', true},
    {VK_DIVIDE, EXTENDED | 0x35, '/', '/', true}, {VK_DECIMAL, 0x53, '.', '.', true},
    {VK_NUMPAD7, 0x47, '7', '7', true}, {VK_NUMPAD8, 0x48, '8', '8', true}, {VK_NUMPAD9, 0x49, '9', '9', true},
    {VK_NUMPAD4, 0x4B, '4', '4', true}, {VK_NUMPAD5, 0x4C, '5', '5', true}, {VK_NUMPAD6, 0x4D, '6', '6', true},
    {VK_NUMPAD1, 0x4F, '1', '1', true}, {VK_NUMPAD2, 0x50, '2', '2', true}, {VK_NUMPAD3, 0x51, '3', '3', true},
    {VK_NUMPAD0, 0x52, '0', '0', true},
};

// The result points into the static table and stays valid; it is null for a key the layout lacks.
// Without the conversions below, VK_SHIFT, VK_CONTROL and VK_MENU would find no row.
const CKeyInfo* FindKey(BYTE virtualKey)
{
    // The generic keys are the left-hand ones.
    if (virtualKey == VK_SHIFT)
        virtualKey = VK_LSHIFT;
    if (virtualKey == VK_CONTROL)
        virtualKey = VK_LCONTROL;
    if (virtualKey == VK_MENU)
        virtualKey = VK_LMENU;
    for (const CKeyInfo& key : KEYS) {
        if (key.m_nKey == virtualKey)
            return &key;
    }
    return nullptr;
}

// The keypad's digits and point share their scan codes with the keys they
// are with Num Lock off; its operators have their own.
bool OwnsScanCode(const CKeyInfo& key)
{
    // Keypad 7 is left out, for example, so that scan code 0x47 leads to Home. Divide, Multiply,
    // Subtract and Add are let through because no other row has their full code.
    return !key.m_bKeypad || key.m_nKey == VK_DIVIDE || key.m_nKey == VK_MULTIPLY || key.m_nKey == VK_SUBTRACT
        || key.m_nKey == VK_ADD;
}

// The key a scan code stands for. Keypad keys answer with their Num Lock
// off meaning, and a scan code with a prefix it does not have (E0 1C, the
// keypad's Enter) falls back to the key without it.
BYTE KeyForScanCode(UINT scanCode)
{
    // The first pass wants the whole code, the second only the low byte. Exact matches must go
    // first: 0xE035 is the keypad's Divide, but by low byte alone the main slash key would win.
    // 0x47 has no exact match among the allowed rows, and the second pass finds Home at 0xE047.
    for (int pass = 0; pass < 2; ++pass) {
        for (const CKeyInfo& key : KEYS) {
            if (!OwnsScanCode(key))
                continue;
            const bool same = pass == 0 ? key.m_nScanCode == scanCode
                                        : (key.m_nScanCode & 0xFF) == (scanCode & 0xFF);
            if (same)
                return key.m_nKey;
        }
    }
    return 0;
}

// The reverse of the conversion in FindKey, except that the right-hand keys are folded in as well.
BYTE GenericKey(BYTE virtualKey)
{
    switch (virtualKey) {
    case VK_LSHIFT: case VK_RSHIFT: return VK_SHIFT;
    case VK_LCONTROL: case VK_RCONTROL: return VK_CONTROL;
    case VK_LMENU: case VK_RMENU: return VK_MENU;
    default: return virtualKey;
    }
}

} // namespace

// Returns 0 when the key types nothing. The order of the tests matters: letters and keypad digits
// are settled before the general Ctrl rule and the table lookup.
char CharacterForKey(BYTE virtualKey)
{
    const CInputState& input = CInputState::Instance();
    // Passing true selects the same key state that GetKeyState reports, not the one behind
    // GetAsyncKeyState.
    const bool shift = input.IsKeyDown(VK_SHIFT, true);
    const bool control = input.IsKeyDown(VK_CONTROL, true);
    if (virtualKey >= 'A' && virtualKey <= 'Z') {
        // Ctrl wins over Shift and Caps Lock, so Ctrl+Shift+Z is 0x1A just like Ctrl+Z.
        if (control)
            return static_cast<char>(virtualKey - 'A' + 1);   // Ctrl+A is 0x01
        // Shift and Caps Lock cancel each other: with both on, Q types 'q'.
        const bool upper = shift != input.IsKeyToggled(VK_CAPITAL);
        return static_cast<char>(upper ? virtualKey : virtualKey - 'A' + 'a');
    }
    // Neither Shift nor Ctrl changes these: VK_NUMPAD7 gives '7' whatever is held.
    if (virtualKey >= VK_NUMPAD0 && virtualKey <= VK_NUMPAD9)
        return static_cast<char>('0' + virtualKey - VK_NUMPAD0);
    // Enter and Backspace go on to the table and still type '\r' and '\b' with Ctrl down.
    if (control && virtualKey != VK_RETURN && virtualKey != VK_BACK)
        return 0;
    const CKeyInfo* key = FindKey(virtualKey);
    if (!key)
        return 0;
    // Caps Lock plays no part here, so with it on the 1 key still types '1' and needs Shift for
    // '!'.
    return shift ? key->m_cShifted : key->m_cPlain;
}

// Fills in virtualKey and shift only when it returns true; on false they keep what the caller had
// in them.
bool KeyForCharacter(char character, BYTE& virtualKey, bool& shift)
{
    // The table has Enter as '\r', so a line feed is looked up as that.
    if (character == '\n')
        character = '\r';
    // Keys that type nothing hold 0 in the table, so a search for 0 would wrongly stop at the
    // first of them, the left Ctrl key.
    if (character == 0)
        return false;
    for (const CKeyInfo& key : KEYS) {
        if (key.m_bKeypad)
            continue;   // the main keys type it
        if (key.m_cPlain == character || key.m_cShifted == character) {
            virtualKey = key.m_nKey;
            // Shift is needed only when the plain character differs: '!' gives the 1 key with
            // Shift, '1' the same key without, and '\t', equal in both columns, is reported
            // without.
            shift = key.m_cPlain != character;
            return true;
        }
    }
    return false;
}

// Keeps the E0 prefix, so VK_HOME gives 0xE047; a generic key gives the code of its left-hand key,
// such as 0x2A for VK_SHIFT.
UINT ScanCodeForKey(BYTE virtualKey)
{
    const CKeyInfo* key = FindKey(virtualKey);
    return key ? key->m_nScanCode : 0;
}

UINT MapKey(UINT code, UINT mapType)
{
    switch (mapType) {
    case MAPVK_VK_TO_VSC:
        // The range check must precede the cast, or 0x141 would be cut to 0x41 and taken for A.
        // The mask drops the prefix, so Home and keypad 7 both give 0x47.
        return code > 0xFF ? 0 : ScanCodeForKey(static_cast<BYTE>(code)) & 0xFF;
    case MAPVK_VSC_TO_VK:
        // Scan code 0x36 gives VK_SHIFT here, while the extended form below tells it apart as
        // VK_RSHIFT.
        return GenericKey(KeyForScanCode(code));
    case MAPVK_VSC_TO_VK_EX:
        return KeyForScanCode(code);
    case MAPVK_VK_TO_CHAR: {
        // The table holds letters in lower case as their plain character, so they must be answered
        // before the lookup.
        if (code >= 'A' && code <= 'Z')
            return code;   // letters answer in upper case
        const CKeyInfo* key = code > 0xFF ? nullptr : FindKey(static_cast<BYTE>(code));
        return key ? static_cast<BYTE>(key->m_cPlain) : 0;
    }
    default:
        return 0;
    }
}

} // namespace platform::user
