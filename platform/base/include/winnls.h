// Code pages and locale identifiers (the national language support part of
// the kernel). Text in the system is ANSI in the active code page: 1252, or
// 1250 when a Central European language is selected.
#pragma once

#include "windef.h"

#define CP_ACP 0
#define CP_OEMCP 1
#define CP_MACCP 2
#define CP_THREAD_ACP 3
#define CP_UTF8 65001

#define MB_PRECOMPOSED 0x00000001
#define MB_ERR_INVALID_CHARS 0x00000008
#define WC_NO_BEST_FIT_CHARS 0x00000400

extern "C" {
// Converts between the ANSI code pages 1252 and 1250 (or UTF-8) and UTF-16,
// with the platform's rules for lengths: a source length of -1 means up to
// and including the terminator, a destination size of 0 asks for the size.
int WINAPI MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR source, int sourceBytes, LPWSTR dest,
                               int destChars);
int WINAPI WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR source, int sourceChars, LPSTR dest,
                               int destBytes, LPCSTR defaultChar, LPBOOL usedDefaultChar);
// The active ANSI code page of the process.
UINT WINAPI GetACP();
UINT WINAPI GetOEMCP();
BOOL WINAPI IsValidCodePage(UINT codePage);
}

namespace platform {
// Switches the active ANSI code page (1252 or 1250); FALSE for others.
BOOL SetActiveCodePage(UINT codePage);
// The Unicode of one ANSI character in the active code page.
char32_t AnsiToUnicode(unsigned char c);
} // namespace platform
