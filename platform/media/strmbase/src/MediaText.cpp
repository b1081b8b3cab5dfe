/*
 * Converts text between UTF-16 and the ANSI code page, and copies it into memory from the COM task
 * allocator.
 */
#include <MediaText.h>

#include <objbase.h>
#include <winnls.h>

#include <cstring>

namespace platform::media {

std::string NarrowText(const WCHAR* text)
{
    if (!text)
        return {};
    // Length -1 makes the count include the closing zero: "abc" gives 4 bytes here, and the resize
    // below brings the string back to 3.
    const int bytes = WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (bytes <= 0)
        return {};
    std::string result(static_cast<size_t>(bytes), '\0');
    WideCharToMultiByte(CP_ACP, 0, text, -1, result.data(), bytes, nullptr, nullptr);
    result.resize(static_cast<size_t>(bytes - 1));
    return result;
}

std::u16string WidenText(const std::string& text)
{
    const int units = MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, nullptr, 0);
    if (units <= 0)
        return {};
    std::u16string result(static_cast<size_t>(units), u'\0');
    MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, result.data(), units);
    result.resize(static_cast<size_t>(units - 1));
    return result;
}

// The caller frees the result with CoTaskMemFree; it is null when the allocation fails.
WCHAR* TaskMemText(const std::u16string& text)
{
    const size_t bytes = (text.size() + 1) * sizeof(WCHAR);
    auto* copy = static_cast<WCHAR*>(CoTaskMemAlloc(bytes));
    if (copy)
        std::memcpy(copy, text.c_str(), bytes);
    return copy;
}

} // namespace platform::media
