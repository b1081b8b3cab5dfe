// The languages the panel has texts for: which language file, run-time
// locale name and message-box captions belong to a Windows language
// identifier. Only the primary language (the low 10 bits) counts, so every
// sublanguage (Portuguese of Brazil or of Portugal) finds the same entry;
// a language not in the table is English.
#pragma once

#include <windows.h>

struct tagLANGUAGE_ENTRY {
    WORD m_wPrimaryLanguage;    // 0 for the English entry, which also takes every other language
    LPCSTR m_pszLocaleName;     // for setlocale where SetThreadLocale is missing
    LPCSTR m_pszFileName;       // beside the program
    LPCSTR m_pszErrorCaption;   // single-byte text in the language's ANSI code page
    LPCSTR m_pszWarningCaption;
};

// The entry for the language identifier; never NULL.
const tagLANGUAGE_ENTRY& FindLanguageEntry(LCID lcidLanguage);
