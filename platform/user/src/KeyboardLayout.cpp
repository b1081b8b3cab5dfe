/*
 * Translates between virtual keys and characters for a US keyboard. CharacterForKey works out
 * letters and number pad digits by arithmetic and looks up the rest in a table; KeyForCharacter
 * searches the same table backwards. A new table entry therefore affects both directions.
 */
#include "KeyboardLayout.h"

#include "CInputState.h"

#include <cstring>

namespace platform::user {

namespace {

struct CKeyCharacters {
    BYTE m_nKey;
    char m_cPlain;
    char m_cShifted;
};

// Keys other than letters, with their unshifted and shifted characters.
constexpr CKeyCharacters KEY_CHARACTERS[] = {
    {'1', '1', '!'}, {'2', '2', '@'}, {'3', '3', '#'}, {'4', '4', '$'}, {'5', '5', '%'},
    {'6', '6', '^'}, {'7', '7', '&'}, {'8', '8', '*'}, {'9', '9', '('}, {'0', '0', ')'},
    {VK_SPACE, ' ', ' '}, {VK_RETURN, '\r', '\r'}, {VK_BACK, '\b', '\b'}, {VK_TAB, '\t', '\t'},
    {VK_ESCAPE, '\x1b', '\x1b'}, {VK_OEM_1, ';', ':'}, {VK_OEM_PLUS, '=', '+'}, {VK_OEM_COMMA, ',', '<'},
    {VK_OEM_MINUS, '-', '_'}, {VK_OEM_PERIOD, '.', '>'}, {VK_OEM_2, '/', '?'}, {VK_OEM_3, '`', '~'},
    {VK_OEM_4, '[', '{'}, {VK_OEM_5, '\\', '|'}, {VK_OEM_6, ']', '}'}, {VK_OEM_7, '\'', '"'},
    {VK_MULTIPLY, '*', '*'}, {VK_ADD, '+', '+'}, {VK_SUBTRACT, '-', '-'}, {VK_DECIMAL, '.', '.'},
    {VK_DIVIDE, '/', '/'},
};

} // namespace

char CharacterForKey(BYTE virtualKey)
{
    const CInputState& input = CInputState::Instance();
    const bool shift = input.IsKeyDown(VK_SHIFT, true);
    const bool control = input.IsKeyDown(VK_CONTROL, true);
    if (virtualKey >= 'A' && virtualKey <= 'Z') {
        if (control)
            return static_cast<char>(virtualKey - 'A' + 1);   // Ctrl+A is 0x01
        // Shift and Caps Lock cancel each other out: a letter is upper case when exactly one of
        // them is on.
        const bool upper = shift != input.IsKeyToggled(VK_CAPITAL);
        return static_cast<char>(upper ? virtualKey : virtualKey - 'A' + 'a');
    }
    if (virtualKey >= VK_NUMPAD0 && virtualKey <= VK_NUMPAD9)
        return static_cast<char>('0' + virtualKey - VK_NUMPAD0);
    // With Ctrl held, only letters, number pad digits, Return and Backspace get this far or return
    // a character; other keys type nothing.
    if (control && virtualKey != VK_RETURN && virtualKey != VK_BACK)
        return 0;
    for (const CKeyCharacters& key : KEY_CHARACTERS) {
        if (key.m_nKey == virtualKey)
            return shift ? key.m_cShifted : key.m_cPlain;
    }
    return 0;
}

// Ignores the current keyboard state, so the Shift answer for letters holds with Caps Lock off.
// The outputs are set only when it returns true.
bool KeyForCharacter(char character, BYTE& virtualKey, bool& shift)
{
    if (character >= 'a' && character <= 'z') {
        virtualKey = static_cast<BYTE>(character - 'a' + 'A');
        shift = false;
        return true;
    }
    if (character >= 'A' && character <= 'Z') {
        virtualKey = static_cast<BYTE>(character);
        shift = true;
        return true;
    }
    // A line feed is typed with the Return key, which the table lists as a carriage return.
    if (character == '\n')
        character = '\r';
    for (const CKeyCharacters& key : KEY_CHARACTERS) {
        // So '*' gives the 8 key with Shift, not the number pad's multiply key.
        if (key.m_nKey >= VK_MULTIPLY && key.m_nKey <= VK_DIVIDE)
            continue;   // the main keys come first
        // The plain character is tested first, so a space, which is the same in both columns,
        // needs no Shift.
        if (key.m_cPlain == character) {
            virtualKey = key.m_nKey;
            shift = false;
            return true;
        }
        if (key.m_cShifted == character) {
            virtualKey = key.m_nKey;
            shift = true;
            return true;
        }
    }
    return false;
}

} // namespace platform::user
