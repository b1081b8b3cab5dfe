/*
 * Converts between UTF-8 and the active code page by way of UTF-16, and words registry error codes
 * for messages. The direction into the registry is strict and can fail, while the way back has no
 * failure result.
 */
#include "RegText.h"

BOOL Utf8ToAnsi(std::string_view strUtf8, std::string* pstrAnsi)
{
    pstrAnsi->clear();
    if (strUtf8.empty())
        return TRUE;
    const int nLength = static_cast<int>(strUtf8.size());
    // This first call only measures. MB_ERR_INVALID_CHARS makes it return 0 for malformed UTF-8,
    // which ends the conversion before anything is allocated.
    const int cchWide = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, strUtf8.data(), nLength, nullptr, 0);
    if (cchWide <= 0)
        return FALSE;
    std::u16string strWide(static_cast<size_t>(cchWide), u'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, strUtf8.data(), nLength, strWide.data(), cchWide);
    // Room for two bytes per UTF-16 unit. Should a code page need more, the call below returns 0
    // and the function FALSE.
    std::string strAnsi(static_cast<size_t>(cchWide) * 2, '\0');
    BOOL bUsedDefault = FALSE;
    // Without WC_NO_BEST_FIT_CHARS a similar-looking character could be stored without
    // bUsedDefault being set, and the name would change unnoticed.
    const int cbAnsi = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, strWide.data(), cchWide, strAnsi.data(),
                                           static_cast<int>(strAnsi.size()), nullptr, &bUsedDefault);
    if (cbAnsi <= 0 || bUsedDefault)
        return FALSE;
    strAnsi.resize(static_cast<size_t>(cbAnsi));
    *pstrAnsi = std::move(strAnsi);
    return TRUE;
}

std::string AnsiToUtf8(std::string_view strAnsi)
{
    if (strAnsi.empty())
        return {};
    const int nLength = static_cast<int>(strAnsi.size());
    // Flags are 0 here, so odd bytes are no error. If measuring fails, the lengths fall to 0 and
    // the result is an empty string.
    const int cchWide = MultiByteToWideChar(CP_ACP, 0, strAnsi.data(), nLength, nullptr, 0);
    std::u16string strWide(static_cast<size_t>(cchWide > 0 ? cchWide : 0), u'\0');
    MultiByteToWideChar(CP_ACP, 0, strAnsi.data(), nLength, strWide.data(), cchWide);
    const int cbUtf8 = WideCharToMultiByte(CP_UTF8, 0, strWide.data(), cchWide, nullptr, 0, nullptr, nullptr);
    std::string strUtf8(static_cast<size_t>(cbUtf8 > 0 ? cbUtf8 : 0), '\0');
    WideCharToMultiByte(CP_UTF8, 0, strWide.data(), cchWide, strUtf8.data(), cbUtf8, nullptr, nullptr);
    return strUtf8;
}

std::string RegistryErrorText(LONG lError)
{
    switch (lError) {
    case ERROR_FILE_NOT_FOUND:
        return "no such key or value";
    case ERROR_ACCESS_DENIED:
        return "access denied";
    case ERROR_INVALID_PARAMETER:
        return "invalid name or argument";
    case ERROR_BAD_PATHNAME:
        return "invalid key path";
    case ERROR_CHILD_MUST_BE_VOLATILE:
        return "a lasting key cannot go below a volatile one";
    case ERROR_KEY_DELETED:
        return "the key was deleted meanwhile";
    case ERROR_REGISTRY_CORRUPT:
        return "the registry database is damaged";
    case ERROR_REGISTRY_IO_FAILED:
        return "the registry database cannot be read or written";
    default:
        return "error " + std::to_string(lError);
    }
}
