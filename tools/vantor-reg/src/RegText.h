// Text conversions of the .reg form: the file is UTF-8, the registry holds
// names and strings in the active code page.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

// FALSE when the text is not UTF-8 or a character has no place in the
// active code page (nothing is replaced by a substitute).
BOOL Utf8ToAnsi(std::string_view strUtf8, std::string* pstrAnsi);
std::string AnsiToUtf8(std::string_view strAnsi);

// A short English description of a registry error code.
std::string RegistryErrorText(LONG lError);
