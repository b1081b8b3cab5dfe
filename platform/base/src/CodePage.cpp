// Conversions between the ANSI code pages and UTF-16.
#include <winnls.h>

#include <winbase.h>
#include <winerror.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <string>

#include "CodePageTables.h"

namespace {

// Zero means that no page has been chosen yet, and GetACP then stores the initial one. Otherwise
// it holds 1250 or 1252, so TableFor(GetACP()) is not null.
std::atomic<UINT> g_activeCodePage{0};

UINT InitialCodePage()
{
    // Tests and users can start the process in 1250 (the Polish setting).
    if (const char* env = std::getenv("VANTOR_CODEPAGE"); env && std::strcmp(env, "1250") == 0)
        return 1250;
    return 1252;
}

// Folds the four symbolic pages into the active one, so CP_OEMCP and CP_MACCP use the same table
// as CP_ACP. Real page numbers, CP_UTF8 included, pass through unchecked; the callers accept or
// refuse them.
UINT ResolveCodePage(UINT codePage)
{
    if (codePage == CP_ACP || codePage == CP_THREAD_ACP || codePage == CP_OEMCP || codePage == CP_MACCP)
        return GetACP();
    return codePage;
}

// Null marks a page without a table, which the two conversion functions report as
// ERROR_INVALID_PARAMETER. CP_UTF8 has none either, so they must branch on it before coming here.
const char16_t* TableFor(UINT codePage)
{
    switch (codePage) {
    case 1252: return platform::detail::kCodePage1252;
    case 1250: return platform::detail::kCodePage1250;
    default: return nullptr;
    }
}

// One decoded unit sequence; returns false when the UTF-8 is malformed.
bool DecodeUtf8(const unsigned char* s, int length, std::u16string& out)
{
    for (int i = 0; i < length;) {
        unsigned c = s[i];
        // The lead byte gives the number of continuation bytes, 0 to 3. A stray continuation byte,
        // or 0xF8 and above, gives -1.
        int extra = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
        // Stops a sequence cut off by the end of the input before the loop below reads past it:
        // with i = 4, extra = 2 and length = 6 it would need s[6].
        if (extra < 0 || i + extra >= length)
            return false;
        // Keeps only the payload bits of the lead byte. For C3 A9 the mask is 0x1F, which leaves
        // 3, and the loop makes (3 << 6) | 0x29 = 0xE9.
        char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) {
            unsigned cc = s[i + k];
            if ((cc & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // The smallest value each sequence length may carry. C0 80 decodes to 0, below the 0x80
        // needed for two bytes, so the overlong form is refused.
        static const char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
        if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        if (cp >= 0x10000) {
            // U+1F600 becomes 0xF600 here, whose upper ten bits 0x3D give D83D and lower ten bits
            // 0x200 give DE00.
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
        i += extra + 1;
    }
    return true;
}

void EncodeUtf8(const char16_t* s, int length, std::string& out)
{
    for (int i = 0; i < length; ++i) {
        char32_t cp = s[i];
        // A high surrogate counts as half of a pair only if a low one follows within length; the
        // pair uses up two units, hence the extra step of i.
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < length && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (s[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = 0xFFFD; // a lone surrogate cannot be encoded
        }
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
}

// The shared ending of both conversions. A destSize of 0 asks for the needed size and leaves dest
// alone, which may then be null. A result that does not fit is refused whole, with nothing copied.
// Sizes count elements, not bytes.
template <typename T>
int CopyOut(const T* data, size_t size, T* dest, int destSize)
{
    if (destSize == 0)
        return static_cast<int>(size);
    if (size > static_cast<size_t>(destSize)) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::memcpy(dest, data, size * sizeof(T));
    return static_cast<int>(size);
}

} // namespace

extern "C" UINT WINAPI GetACP()
{
    UINT cp = g_activeCodePage.load();
    if (cp == 0) {
        cp = InitialCodePage();
        g_activeCodePage.store(cp);
    }
    return cp;
}

extern "C" UINT WINAPI GetOEMCP() { return GetACP(); }

extern "C" BOOL WINAPI IsValidCodePage(UINT codePage)
{
    return codePage == 1252 || codePage == 1250 || codePage == CP_UTF8;
}

// Refuses CP_UTF8 although IsValidCodePage accepts it: AnsiToUnicode indexes the active page's
// table without a null check, so only pages that have a table may become active.
BOOL platform::SetActiveCodePage(UINT codePage)
{
    if (codePage != 1252 && codePage != 1250)
        return FALSE;
    g_activeCodePage.store(codePage);
    return TRUE;
}

char32_t platform::AnsiToUnicode(unsigned char c)
{
    if (c < 0x80)
        return c;
    return TableFor(GetACP())[c - 0x80];
}

extern "C" int WINAPI MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR source, int sourceBytes, LPWSTR dest,
                                          int destChars)
{
    if (!source || sourceBytes == 0 || sourceBytes < -1 || destChars < 0 || (destChars > 0 && !dest)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    codePage = ResolveCodePage(codePage);
    const auto* bytes = reinterpret_cast<const unsigned char*>(source);
    // With -1 the terminator is converted and counted too, so "abc" gives 4. An explicit length
    // gets no terminator added.
    int length = sourceBytes == -1 ? static_cast<int>(std::strlen(source)) + 1 : sourceBytes;
    std::u16string out;
    out.reserve(static_cast<size_t>(length));
    if (codePage == CP_UTF8) {
        // This first pass may leave a partly filled out when it fails, so the lenient path has to
        // clear it and start again from the first byte.
        if (!DecodeUtf8(bytes, length, out)) {
            if (flags & MB_ERR_INVALID_CHARS) {
                SetLastError(ERROR_NO_UNICODE_TRANSLATION);
                return 0;
            }
            // Without the flag each malformed byte becomes U+FFFD.
            out.clear();
            for (int i = 0; i < length;) {
                std::u16string one;
                int take = 1;
                // Tries the longest run first and takes whatever decodes cleanly, up to four
                // bytes. If not even one byte does, that byte alone is replaced: 41 C3 42 gives
                // 'A', U+FFFD, 'B'.
                for (int n = 4; n >= 1; --n)
                    if (i + n <= length && DecodeUtf8(bytes + i, n, one)) {
                        take = n;
                        break;
                    } else {
                        one.clear();
                    }
                if (one.empty())
                    one.push_back(0xFFFD);
                out += one;
                i += take;
            }
        }
    } else {
        const char16_t* table = TableFor(codePage);
        if (!table) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
        }
        for (int i = 0; i < length; ++i)
            out.push_back(bytes[i] < 0x80 ? bytes[i] : table[bytes[i] - 0x80]);
    }
    return CopyOut(out.data(), out.size(), dest, destChars);
}

extern "C" int WINAPI WideCharToMultiByte(UINT codePage, DWORD, LPCWSTR source, int sourceChars, LPSTR dest,
                                          int destBytes, LPCSTR defaultChar, LPBOOL usedDefaultChar)
{
    if (!source || sourceChars == 0 || sourceChars < -1 || destBytes < 0 || (destBytes > 0 && !dest)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    codePage = ResolveCodePage(codePage);
    int length = sourceChars;
    if (length == -1) {
        length = 0;
        while (source[length])
            ++length;
        ++length;
    }
    std::string out;
    if (codePage == CP_UTF8) {
        // As on Windows, the default-character arguments are not allowed with UTF-8; lone
        // surrogates become U+FFFD in EncodeUtf8 instead.
        if (defaultChar || usedDefaultChar) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
        }
        EncodeUtf8(source, length, out);
    } else {
        const char16_t* table = TableFor(codePage);
        if (!table) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
        }
        const char fallback = defaultChar ? *defaultChar : '?';
        BOOL used = FALSE;
        for (int i = 0; i < length; ++i) {
            char16_t c = source[i];
            if (c < 0x80) {
                out.push_back(static_cast<char>(c));
                continue;
            }
            // Searches the decoding table backwards: the index of the matching entry plus 0x80 is
            // the byte, so index 5 gives 0x85.
            int found = -1;
            for (int k = 0; k < 128; ++k)
                if (table[k] == c) {
                    found = k;
                    break;
                }
            if (found < 0) {
                used = TRUE;
                out.push_back(fallback);
            } else {
                out.push_back(static_cast<char>(0x80 + found));
            }
        }
        // Set before CopyOut, so a call that only asks for the size also learns whether the
        // fallback was needed.
        if (usedDefaultChar)
            *usedDefaultChar = used;
    }
    return CopyOut(out.data(), out.size(), dest, destBytes);
}
