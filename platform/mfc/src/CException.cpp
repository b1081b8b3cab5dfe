/*
 * Provides the base behaviour of exceptions thrown by pointer: the catcher calls Delete to release
 * them and GetErrorMessage to get a text.
 */
#include <afx.h>

#include <algorithm>
#include <cstring>

IMPLEMENT_DYNAMIC(CException, CObject)
IMPLEMENT_DYNAMIC(CResourceException, CException)

namespace {

BOOL CopyMessage(LPCSTR pszText, LPSTR lpszError, UINT nMaxError)
{
    if (!lpszError || nMaxError == 0)
        return FALSE;
    // One byte is kept for the terminator: a buffer of 11 receives the 10 characters "A required".
    const size_t nLength = std::min<size_t>(std::strlen(pszText), nMaxError - 1);
    std::memcpy(lpszError, pszText, nLength);
    lpszError[nLength] = '\0';
    return TRUE;
}

} // namespace

void CException::Delete()
{
    // The pointer must not be used after this call, as the object may be gone.
    if (m_bAutoDelete)
        delete this;
}

BOOL CException::GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext)
{
    if (pnHelpContext)
        *pnHelpContext = 0;
    if (lpszError && nMaxError > 0)
        lpszError[0] = '\0';
    // The base class has no text; FALSE comes with an emptied buffer.
    return FALSE;
}

BOOL CResourceException::GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext)
{
    if (pnHelpContext)
        *pnHelpContext = 0;
    return CopyMessage("A required resource was unavailable.", lpszError, nMaxError);
}

void AfxThrowResourceException()
{
    throw new CResourceException;
}
