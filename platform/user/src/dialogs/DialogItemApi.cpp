// The *DlgItem* helpers: a control found by id, then its own message.
#include <windows.h>

#include <cctype>
#include <string>

namespace {

// Leading and trailing blanks allowed, an optional minus sign when signed,
// decimal digits; nothing else, and the value must fit.
bool ParseInteger(const std::string& text, BOOL isSigned, long long& value)
{
    size_t at = 0;
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])))
        ++at;
    bool negative = false;
    // A plus sign is accepted as well. When unsigned, no sign is skipped, so "-5" fails below for
    // want of digits.
    if (isSigned && at < text.size() && (text[at] == '-' || text[at] == '+')) {
        negative = text[at] == '-';
        ++at;
    }
    const size_t digits = at;
    unsigned long long magnitude = 0;
    while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) {
        magnitude = magnitude * 10 + static_cast<unsigned>(text[at] - '0');
        // Testing after each digit keeps the product far inside 64 bits however long the text is;
        // 4294967296 is refused at its tenth digit.
        if (magnitude > 0xFFFFFFFFull)
            return false;
        ++at;
    }
    // Catches empty text, blanks alone and a sign without digits.
    if (at == digits)
        return false;
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])))
        ++at;
    if (at != text.size())
        return false;
    if (isSigned) {
        // The negative side reaches one further: -2147483648 is accepted and 2147483648 is not.
        if (magnitude > (negative ? 0x80000000ull : 0x7FFFFFFFull))
            return false;
        value = negative ? -static_cast<long long>(magnitude) : static_cast<long long>(magnitude);
        return true;
    }
    value = static_cast<long long>(magnitude);
    return true;
}

} // namespace

extern "C" {

BOOL WINAPI SetDlgItemTextA(HWND dialog, int id, LPCSTR text)
{
    HWND control = GetDlgItem(dialog, id);
    return control ? SetWindowTextA(control, text) : FALSE;
}

UINT WINAPI GetDlgItemTextA(HWND dialog, int id, LPSTR text, int maxCount)
{
    // Emptied first, so the caller has a valid empty string even when the control does not exist.
    if (text && maxCount > 0)
        text[0] = '\0';
    HWND control = GetDlgItem(dialog, id);
    return control ? static_cast<UINT>(GetWindowTextA(control, text, maxCount)) : 0;
}

BOOL WINAPI SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned)
{
    // The same bits read two ways: 0xFFFFFFFF becomes "-1" when signed and "4294967295" otherwise.
    const std::string text = isSigned ? std::to_string(static_cast<int>(value)) : std::to_string(value);
    return SetDlgItemTextA(dialog, id, text.c_str());
}

UINT WINAPI GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned)
{
    // Cleared first, so each failure path reports FALSE. Without this flag a caller cannot tell a
    // failure from a real 0.
    if (translated)
        *translated = FALSE;
    HWND control = GetDlgItem(dialog, id);
    if (!control)
        return 0;
    const int length = GetWindowTextLengthA(control);
    // One extra byte holds the terminator. The resize then cuts the string to the characters
    // copied, because ParseInteger would refuse a trailing null: "12" uses three bytes and ends up
    // with two.
    std::string text(static_cast<size_t>(length) + 1, '\0');
    text.resize(static_cast<size_t>(GetWindowTextA(control, text.data(), length + 1)));
    long long value = 0;
    if (!ParseInteger(text, isSigned, value))
        return 0;
    if (translated)
        *translated = TRUE;
    // A negative value comes back as its 32-bit pattern, -1 as 0xFFFFFFFF, for the caller to cast
    // to int.
    return static_cast<UINT>(value);
}

LRESULT WINAPI SendDlgItemMessageA(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND control = GetDlgItem(dialog, id);
    // A missing control gives 0, which looks the same as a control that answers 0.
    return control ? SendMessageA(control, message, wParam, lParam) : 0;
}

BOOL WINAPI CheckDlgButton(HWND dialog, int id, UINT check)
{
    HWND control = GetDlgItem(dialog, id);
    if (!control)
        return FALSE;
    SendMessageA(control, BM_SETCHECK, check, 0);
    return TRUE;
}

UINT WINAPI IsDlgButtonChecked(HWND dialog, int id)
{
    HWND control = GetDlgItem(dialog, id);
    // A missing button reads as BST_UNCHECKED, which is also 0.
    return control ? static_cast<UINT>(SendMessageA(control, BM_GETCHECK, 0, 0)) : 0;
}

// Checks `checkId` and unchecks every other button with an id in the range.
BOOL WINAPI CheckRadioButton(HWND dialog, int firstId, int lastId, int checkId)
{
    if (!IsWindow(dialog)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    bool found = false;
    // The counter is wider than int, so a lastId of INT_MAX still ends the loop instead of
    // overflowing. Ids without a control are skipped.
    for (long long id = firstId; id <= lastId; ++id) {
        if (HWND control = GetDlgItem(dialog, static_cast<int>(id))) {
            SendMessageA(control, BM_SETCHECK, id == checkId ? BST_CHECKED : BST_UNCHECKED, 0);
            found = found || id == checkId;
        }
    }
    // FALSE means checkId has no control or lies outside the range; the other buttons found have
    // been unchecked all the same.
    return found ? TRUE : FALSE;
}

} // extern "C"
