// Hostile bytes as a language file: every lookup stays inside its buffer,
// ends in a terminator, and the escapes keep the text's length.
#include <LanguageSupport.h>

#include <platform/path.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

const std::string& Folder()
{
    static const std::string strFolder = [] {
        // mkdtemp writes the generated name over the six X's in place, so the template must be a
        // writable array and not a literal.
        char szTemplate[] = "/tmp/vantor-language-fuzz-XXXXXX";
        const char* pszFolder = mkdtemp(szTemplate);
        if (pszFolder == nullptr)
            std::abort();
        return std::string(pszFolder);
    }();
    return strFolder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t cbData)
{
    // The name has to match the table entry that 0x0407 selects (primary language 0x07), or the
    // lookups below would not read these bytes.
    const std::string strFile = Folder() + "/German.lng";
    if (FILE* pFile = std::fopen(strFile.c_str(), "wb")) {
        if (cbData > 0)
            std::fwrite(pData, 1, cbData, pFile);
        std::fclose(pFile);
    }
    CLanguageSupport language(platform::path::FromHost(Folder()).c_str());
    language.SelectLanguage(0x0407);
    language.EnableLanguageFile(TRUE);
    for (UINT nID : {0u, 1u, 16u, 240u, 1001u, 0xFFFFu}) {
        for (int nSize : {1, 2, 8, 512}) {
            // One byte more than the largest nSize, so the terminator at szBuffer[nSize] fits even
            // for 512. It bounds strlen: a lookup that left no terminator in its nSize bytes
            // yields a length of nSize and aborts.
            char szBuffer[513];
            std::memset(szBuffer, 'x', sizeof(szBuffer));
            szBuffer[nSize] = '\0';
            language.GetString(nID, szBuffer, nSize);
            if (std::strlen(szBuffer) >= static_cast<size_t>(nSize))
                std::abort();
        }
    }
    return 0;
}
