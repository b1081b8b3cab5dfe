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

// --- Locale identifiers ---
#define MAKELANGID(primary, sub) (static_cast<WORD>((static_cast<WORD>(sub) << 10) | static_cast<WORD>(primary)))
#define PRIMARYLANGID(lang) (static_cast<WORD>(lang) & 0x3FF)
#define SUBLANGID(lang) (static_cast<WORD>(lang) >> 10)
#define SORT_DEFAULT 0x0
#define MAKELCID(lang, sort) (static_cast<DWORD>((static_cast<DWORD>(static_cast<WORD>(sort)) << 16) | static_cast<DWORD>(static_cast<WORD>(lang))))
#define LANGIDFROMLCID(lcid) (static_cast<WORD>(lcid))
#define LANG_NEUTRAL 0x00
#define LANG_DANISH 0x06
#define LANG_GERMAN 0x07
#define LANG_ENGLISH 0x09
#define LANG_SPANISH 0x0A
#define LANG_FINNISH 0x0B
#define LANG_FRENCH 0x0C
#define LANG_ITALIAN 0x10
#define LANG_DUTCH 0x13
#define LANG_NORWEGIAN 0x14
#define LANG_POLISH 0x15
#define LANG_PORTUGUESE 0x16
#define LANG_SWEDISH 0x1D
#define SUBLANG_NEUTRAL 0x00
#define SUBLANG_DEFAULT 0x01
#define SUBLANG_SYS_DEFAULT 0x02
#define LOCALE_SYSTEM_DEFAULT 0x0800
#define LOCALE_USER_DEFAULT 0x0400
#define LCID_INSTALLED 0x00000001
#define LCID_SUPPORTED 0x00000002

extern "C" {
// The user's locale, from the POSIX locale (LC_ALL, LC_MESSAGES, LANG in
// that order: "de_DE.UTF-8" is 0x0407); 0x0409 when none is set or known.
LCID WINAPI GetUserDefaultLCID();
LANGID WINAPI GetUserDefaultLangID();
LCID WINAPI GetSystemDefaultLCID();
// The calling thread's locale; the user's until SetThreadLocale changes it.
LCID WINAPI GetThreadLocale();
// Fails with ERROR_CALL_NOT_IMPLEMENTED under a Windows 95-family system
// profile and with ERROR_INVALID_PARAMETER for a locale that is not known.
// Switches the active ANSI code page to the locale's (1250 for Central
// European languages such as Polish, 1252 otherwise).
BOOL WINAPI SetThreadLocale(LCID locale);
BOOL WINAPI IsValidLocale(LCID locale, DWORD flags);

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
