#include <LanguageSupport.h>

#include <LanguageTable.h>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <iterator>

namespace {

// Ids from here up are the framework's own strings ("prompt\ntool tip").
constexpr UINT FRAMEWORK_STRING_FIRST = 0xE000;
constexpr int LOAD_TEXT_SIZE = 512;
constexpr int CAPTION_TEXT_SIZE = 256;
constexpr int MESSAGE_TEXT_SIZE = 200;

// The string-table languages tried after the chosen one: US English,
// neutral, the process and system defaults, and German, the language the
// resources were first translated into.
constexpr WORD FALLBACK_LANGUAGES[] = {0x409, 0x000, 0x400, 0x800, 0x407};

void CopyCut(char* pszTarget, size_t cbTarget, LPCSTR pszSource)
{
    const size_t cch = std::min(std::strlen(pszSource), cbTarget - 1);
    std::memmove(pszTarget, pszSource, cch);
    pszTarget[cch] = '\0';
}

// The language files' escapes, replaced in place so the text keeps its
// length: "\n" becomes a space and a line feed, "\t" a space and a tab,
// "\\" a space and a backslash. That backslash is looked at again with the
// character after it, as the files written for the panel expect.
void ReplaceEscapes(char* pszText)
{
    const size_t cch = std::strlen(pszText);
    for (size_t i = 0; i + 1 < cch; ++i) {
        if (pszText[i] != '\\')
            continue;
        char chReplacement = 0;
        switch (pszText[i + 1]) {
        case '\\': chReplacement = '\\'; break;
        case 'n': chReplacement = '\n'; break;
        case 't': chReplacement = '\t'; break;
        default: continue;
        }
        pszText[i] = ' ';
        pszText[i + 1] = chReplacement;
    }
}

// Entry nEntry of a string block (16 UTF-16 strings, each after its
// length) into the buffer in the active code page; FALSE when the entry is
// empty or the block ends before it.
BOOL CopyBlockEntry(const WCHAR* pBlock, size_t cchBlock, UINT nEntry, char* pszBuffer, int nSize)
{
    size_t nPos = 0;
    for (UINT i = 0; i < nEntry; ++i) {
        if (nPos >= cchBlock)
            return FALSE;
        nPos += 1 + pBlock[nPos];
    }
    if (nPos >= cchBlock)
        return FALSE;
    const size_t cchEntry = pBlock[nPos];
    if (cchEntry == 0 || nPos + 1 + cchEntry > cchBlock)
        return FALSE;
    const int cbAnsi = WideCharToMultiByte(CP_ACP, 0, pBlock + nPos + 1, static_cast<int>(cchEntry), NULL, 0,
                                           NULL, NULL);
    if (cbAnsi <= 0)
        return FALSE;
    CString strAnsi;
    char* pszAnsi = strAnsi.GetBuffer(cbAnsi);
    WideCharToMultiByte(CP_ACP, 0, pBlock + nPos + 1, static_cast<int>(cchEntry), pszAnsi, cbAnsi, NULL, NULL);
    strAnsi.ReleaseBuffer(cbAnsi);
    CopyCut(pszBuffer, static_cast<size_t>(nSize), strAnsi);
    return TRUE;
}

CString ProgramFolder()
{
    char szPath[MAX_PATH] = {};
    GetModuleFileNameA(NULL, szPath, sizeof(szPath));
    if (char* pszLast = std::strrchr(szPath, '\\'))
        *pszLast = '\0';
    return CString(szPath);
}

} // namespace

CLanguageSupport::CLanguageSupport() : CLanguageSupport(ProgramFolder()) {}

CLanguageSupport::CLanguageSupport(LPCSTR lpszProgramFolder)
    : m_szErrorCaption{}, m_szWarningCaption{}, m_lcidLanguage(0), m_bLanguageFile(FALSE),
      m_strProgramFolder(lpszProgramFolder)
{
    LCID lcidUser = GetUserDefaultLCID();
    if (lcidUser == 0)
        lcidUser = 1033;
    SelectLanguage(lcidUser);
}

CLanguageSupport::~CLanguageSupport() = default;

void CLanguageSupport::SelectLanguage(LCID lcidLanguage)
{
    const tagLANGUAGE_ENTRY& entry = FindLanguageEntry(lcidLanguage);
    m_lcidLanguage = lcidLanguage;
    // The Windows 95 family has no thread locales; the run-time library's
    // locale is the nearest it offers. Its number format stays "C": the
    // platform underneath shares this library and reads numbers from files.
    if (!SetThreadLocale(lcidLanguage)) {
        std::setlocale(LC_ALL, entry.m_pszLocaleName);
        std::setlocale(LC_NUMERIC, "C");
    }
    m_strLanguageFile.Format("%s\\%s", static_cast<LPCSTR>(m_strProgramFolder), entry.m_pszFileName);
    CopyCut(m_szErrorCaption, sizeof(m_szErrorCaption), entry.m_pszErrorCaption);
    CopyCut(m_szWarningCaption, sizeof(m_szWarningCaption), entry.m_pszWarningCaption);
}

void CLanguageSupport::EnableLanguageFile(BOOL bOn)
{
    m_bLanguageFile = bOn;
}

BOOL CLanguageSupport::GetString(UINT nID, char* pszBuffer, int nSize) const
{
    if (pszBuffer == NULL || nSize <= 0)
        return FALSE;
    pszBuffer[0] = '\0';
    if (nID >= FRAMEWORK_STRING_FIRST)
        return GetFrameworkString(nID, pszBuffer, nSize);
    if (GetFileString(nID, pszBuffer, nSize))
        return TRUE;
    return GetResourceString(nID, pszBuffer, nSize);
}

BOOL CLanguageSupport::GetFrameworkString(UINT nID, char* pszBuffer, int nSize) const
{
    if (LoadStringA(AfxGetResourceHandle(), nID, pszBuffer, nSize) <= 0) {
        pszBuffer[0] = '\0';
        return FALSE;
    }
    // A framework string is "prompt\ntool tip"; the panel shows the tip.
    if (char* pszLineFeed = std::strchr(pszBuffer, '\n'))
        CopyCut(pszBuffer, static_cast<size_t>(nSize), pszLineFeed + 1);
    return TRUE;
}

BOOL CLanguageSupport::GetFileString(UINT nID, char* pszBuffer, int nSize) const
{
    if (!m_bLanguageFile || GetFileAttributesA(m_strLanguageFile) == INVALID_FILE_ATTRIBUTES)
        return FALSE;
    char szKey[16];
    std::snprintf(szKey, sizeof(szKey), "%d", static_cast<int>(nID));
    GetPrivateProfileStringA("Strings", szKey, "", pszBuffer, static_cast<DWORD>(nSize), m_strLanguageFile);
    if (pszBuffer[0] == '\0') {
        std::snprintf(szKey, sizeof(szKey), "0x%x", nID);
        GetPrivateProfileStringA("Strings", szKey, "", pszBuffer, static_cast<DWORD>(nSize), m_strLanguageFile);
    }
    if (pszBuffer[0] == '\0')
        return FALSE;
    ReplaceEscapes(pszBuffer);
    return TRUE;
}

BOOL CLanguageSupport::GetResourceString(UINT nID, char* pszBuffer, int nSize) const
{
    const HINSTANCE hResources = AfxGetResourceHandle();
    LPCSTR lpszBlock = MAKEINTRESOURCEA(nID / 16 + 1);
    const WORD wChosen = static_cast<WORD>(m_lcidLanguage & 0xFFFF);
    WORD languages[1 + std::size(FALLBACK_LANGUAGES)] = {wChosen};
    std::copy(std::begin(FALLBACK_LANGUAGES), std::end(FALLBACK_LANGUAGES), languages + 1);
    for (WORD wLanguage : languages) {
        HRSRC hBlock = FindResourceExA(hResources, RT_STRING, lpszBlock, wLanguage);
        if (hBlock == NULL)
            continue;
        const auto* pBlock = static_cast<const WCHAR*>(LockResource(LoadResource(hResources, hBlock)));
        const size_t cchBlock = SizeofResource(hResources, hBlock) / sizeof(WCHAR);
        if (pBlock != NULL && CopyBlockEntry(pBlock, cchBlock, nID % 16, pszBuffer, nSize))
            return TRUE;
    }
    pszBuffer[0] = '\0';
    return FALSE;
}

CString& CLanguageSupport::LoadText(UINT nID, CString& strText) const
{
    char szText[LOAD_TEXT_SIZE];
    strText = GetString(nID, szText, sizeof(szText)) ? szText : "";
    return strText;
}

void CLanguageSupport::TranslateWindow(CWnd* pWindow, UINT nCaptionID) const
{
    if (pWindow == NULL || pWindow->GetSafeHwnd() == NULL)
        return;
    char szText[CAPTION_TEXT_SIZE];
    if (nCaptionID != 0 && GetString(nCaptionID, szText, sizeof(szText)))
        ::SetWindowTextA(pWindow->GetSafeHwnd(), szText);
    for (HWND hChild = ::GetWindow(pWindow->GetSafeHwnd(), GW_CHILD); hChild != NULL;
         hChild = ::GetWindow(hChild, GW_HWNDNEXT)) {
        if (GetString(static_cast<UINT>(::GetDlgCtrlID(hChild)), szText, sizeof(szText)))
            ::SetWindowTextA(hChild, szText);
    }
}

int CLanguageSupport::ShowMessageBox(LPCSTR lpszText, int nKind, HWND hOwner, LPCSTR lpszCaption,
                                     BOOL bYesNo) const
{
    UINT nType = MB_TASKMODAL | (bYesNo ? MB_YESNO : MB_OK);
    switch (nKind) {
    case MESSAGE_ERROR:
        lpszCaption = m_szErrorCaption;
        nType |= MB_ICONHAND;
        break;
    case MESSAGE_WARNING:
        lpszCaption = m_szWarningCaption;
        nType |= MB_ICONEXCLAMATION;
        break;
    default:
        break;
    }
    return MessageBoxA(hOwner, lpszText, lpszCaption, nType);
}

int CLanguageSupport::ShowMessage(UINT nID, int nKind, HWND hOwner, LPCSTR lpszCaption, BOOL bYesNo) const
{
    char szText[MESSAGE_TEXT_SIZE];
    GetString(nID, szText, sizeof(szText));
    return ShowMessageBox(szText, nKind, hOwner, lpszCaption, bYesNo);
}
