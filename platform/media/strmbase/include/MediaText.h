// Wide (OLE) text and the ANSI code page, for filter and file names.
#pragma once

#include <windef.h>

#include <string>

namespace platform::media {

// The ANSI form of a wide string in the active code page.
std::string NarrowText(const WCHAR* text);
std::u16string WidenText(const std::string& text);
// A copy in task memory (the caller frees it with CoTaskMemFree), or null.
WCHAR* TaskMemText(const std::u16string& text);

} // namespace platform::media
