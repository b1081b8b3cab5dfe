// The text form of identifiers, in ANSI for the platform's own use and in
// wide characters for the COM functions that take OLE strings.
#include <platform/com.h>

#include <cstdio>

namespace {

// The 38 counts 32 hex digits, 4 dashes and 2 braces. The terminator is not included, so buffers
// add 1.
constexpr size_t GUID_TEXT_LENGTH = 38; // "{8-4-4-4-12}"

// Returns 0 to 15, or -1 for anything else. The terminator also gives -1, so ReadHex stops at the
// end of a short string.
int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Reads `digits` hex digits at text[pos]; false at the first non-digit.
bool ReadHex(const char* text, size_t pos, int digits, uint32_t* value)
{
    uint32_t result = 0;
    for (int i = 0; i < digits; ++i) {
        const int digit = HexValue(text[pos + i]);
        if (digit < 0)
            return false;
        // Each digit pushes the earlier ones up four bits: "1A" gives 0x1, then 0x1A. Eight digits
        // fill the result, so a longer run would lose its leading digits.
        result = (result << 4) | static_cast<uint32_t>(digit);
    }
    *value = result;
    return true;
}

} // namespace

namespace platform::com {

std::string FormatGuid(REFGUID guid)
{
    char text[GUID_TEXT_LENGTH + 1];
    std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", guid.Data1, guid.Data2,
                  guid.Data3, guid.Data4[0], guid.Data4[1], guid.Data4[2], guid.Data4[3], guid.Data4[4], guid.Data4[5],
                  guid.Data4[6], guid.Data4[7]);
    return text;
}

bool ParseGuid(const char* text, GUID* guid)
{
    if (!text || !guid)
        return false;
    // Proves that 38 characters exist before the fixed positions below are read. Only after this
    // may text[38] be read as well.
    for (size_t i = 0; i < GUID_TEXT_LENGTH; ++i) {
        if (text[i] == '\0')
            return false;
    }
    if (text[GUID_TEXT_LENGTH] != '\0' || text[0] != '{' || text[37] != '}')
        return false;
    for (size_t dash : {9u, 14u, 19u, 24u}) {
        if (text[dash] != '-')
            return false;
    }
    // Filled locally, so that a failure halfway leaves the caller's *guid unchanged.
    GUID result{};
    uint32_t value = 0;
    if (!ReadHex(text, 1, 8, &value))
        return false;
    result.Data1 = value;
    if (!ReadHex(text, 10, 4, &value))
        return false;
    result.Data2 = static_cast<WORD>(value);
    if (!ReadHex(text, 15, 4, &value))
        return false;
    result.Data3 = static_cast<WORD>(value);
    // Starts of the two-digit pairs. The step from 22 to 25 jumps over the dash at 24.
    static constexpr size_t BYTE_POSITIONS[8] = {20, 22, 25, 27, 29, 31, 33, 35};
    for (int i = 0; i < 8; ++i) {
        if (!ReadHex(text, BYTE_POSITIONS[i], 2, &value))
            return false;
        result.Data4[i] = static_cast<BYTE>(value);
    }
    *guid = result;
    return true;
}

} // namespace platform::com

extern "C" {

int WINAPI StringFromGUID2(REFGUID rguid, LPOLESTR lpsz, int cchMax)
{
    if (!lpsz || cchMax < static_cast<int>(GUID_TEXT_LENGTH + 1))
        return 0;
    const std::string text = platform::com::FormatGuid(rguid);
    for (size_t i = 0; i <= GUID_TEXT_LENGTH; ++i)
        lpsz[i] = static_cast<OLECHAR>(text.c_str()[i]);
    return static_cast<int>(GUID_TEXT_LENGTH + 1);
}

HRESULT WINAPI CLSIDFromString(LPCOLESTR lpsz, LPCLSID pclsid)
{
    if (!lpsz || !pclsid)
        return E_INVALIDARG;
    // Narrow the text; any character outside ASCII makes it no identifier.
    char text[GUID_TEXT_LENGTH + 2] = {};
    // Copies up to 39 characters, one more than a valid text has. Overlong input therefore leaves
    // a nonzero text[38], which ParseGuid rejects, while the last array element stays zero.
    for (size_t i = 0; i < GUID_TEXT_LENGTH + 1; ++i) {
        if (lpsz[i] == 0)
            break;
        // Without this test the cast could drop the high byte and make a valid digit: 0x0141 would
        // become 0x41, 'A'.
        if (lpsz[i] > 0x7F)
            return CO_E_CLASSSTRING;
        text[i] = static_cast<char>(lpsz[i]);
    }
    return platform::com::ParseGuid(text, pclsid) ? S_OK : CO_E_CLASSSTRING;
}

HRESULT WINAPI IIDFromString(LPCOLESTR lpsz, LPIID lpiid)
{
    const HRESULT hr = CLSIDFromString(lpsz, lpiid);
    // Malformed text gets a different code here than from CLSIDFromString; other results pass
    // through.
    return hr == CO_E_CLASSSTRING ? E_INVALIDARG : hr;
}

} // extern "C"
