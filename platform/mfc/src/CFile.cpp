/*
 * Gives file access through one Win32 handle owned by CFile, with INVALID_HANDLE_VALUE meaning
 * closed. Open reports failure through its result and an optional CFileException, while the
 * opening constructor and the I/O methods throw one allocated on the heap. ThrowLastError builds
 * it from GetLastError, and OsErrorToException maps the system code to a cause that
 * GetErrorMessage turns into text. Close reports a failed close; Abort, used by the destructor and
 * before reopening, ignores it.
 */
#include <afx.h>

#include <fileapi.h>
#include <winioctl.h>

#include <algorithm>
#include <cstring>

IMPLEMENT_DYNAMIC(CFileException, CException)
IMPLEMENT_DYNAMIC(CFile, CObject)

CFileException::CFileException(int cause, LONG lOsError, LPCSTR lpszFileName)
    : m_cause(cause), m_lOsError(lOsError), m_strFileName(lpszFileName)
{
}

// Codes without a case become genericException; the constructors' callers keep the exact system
// code in m_lOsError.
int CFileException::OsErrorToException(LONG lOsError)
{
    switch (static_cast<DWORD>(lOsError)) {
    case NO_ERROR: return none;
    case ERROR_FILE_NOT_FOUND: return fileNotFound;
    case ERROR_PATH_NOT_FOUND: return badPath;
    case ERROR_TOO_MANY_OPEN_FILES: return tooManyOpenFiles;
    case ERROR_ACCESS_DENIED: return accessDenied;
    case ERROR_INVALID_HANDLE: return invalidFile;
    case ERROR_SHARING_VIOLATION: return sharingViolation;
    case ERROR_LOCK_VIOLATION: return lockViolation;
    case ERROR_DISK_FULL: return diskFull;
    case ERROR_HANDLE_EOF: return endOfFile;
    default: return genericException;
    }
}

BOOL CFileException::GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext)
{
    if (pnHelpContext)
        *pnHelpContext = 0;
    if (!lpszError || nMaxError == 0)
        return FALSE;
    // Indexed by m_cause, so the order must match the cause enumeration; a new cause needs its
    // text at the same position.
    static const char* const kCauses[] = {
        "No error occurred.", "An unspecified error occurred.", "was not found.", "contains an invalid path.",
        "could not be opened because there are too many open files.", "could not be accessed.",
        "has an invalid handle.", "could not be removed because it is the current directory.",
        "could not be created because the directory is full.", "A seek failed.",
        "A hardware I/O error occurred.", "A sharing violation occurred.", "A locking violation occurred.",
        "The disk is full.", "The end of the file was reached."};
    // A cause outside the table is replaced, which keeps the index within bounds.
    const int nCause = m_cause >= none && m_cause <= endOfFile ? m_cause : genericException;
    CString strText;
    // The texts in this range are sentence endings that need a subject, as in "a.txt was not
    // found."; without a file name the ending is used alone.
    if (!m_strFileName.IsEmpty() && (nCause >= fileNotFound && nCause <= directoryFull))
        strText.Format("%s %s", static_cast<LPCSTR>(m_strFileName), kCauses[nCause]);
    else
        strText = kCauses[nCause];
    // Long text is cut to leave room for the terminator: with nMaxError 5, "A seek failed."
    // becomes "A se".
    const size_t nLength = std::min<size_t>(strText.GetLength(), nMaxError - 1);
    std::memcpy(lpszError, static_cast<LPCSTR>(strText), nLength);
    lpszError[nLength] = '\0';
    return TRUE;
}

CFile::CFile() : m_hFile(INVALID_HANDLE_VALUE)
{
}

CFile::CFile(LPCSTR lpszFileName, UINT nOpenFlags) : m_hFile(INVALID_HANDLE_VALUE)
{
    CFileException error;
    // A throwing constructor gets no destructor call, but a failed Open leaves no handle behind to
    // close.
    if (!Open(lpszFileName, nOpenFlags, &error))
        throw new CFileException(error.m_cause, error.m_lOsError, lpszFileName);
}

CFile::~CFile()
{
    // Close may throw, which a destructor must not do, so the handle is released through Abort.
    Abort();
}

BOOL CFile::Open(LPCSTR lpszFileName, UINT nOpenFlags, CFileException* pError)
{
    // An object can be reopened; its former file is closed even if the new open then fails.
    Abort();
    DWORD dwAccess = GENERIC_READ;
    // The two low bits choose the access; a value matching neither case opens for reading.
    switch (nOpenFlags & 3) {
    case modeWrite: dwAccess = GENERIC_WRITE; break;
    case modeReadWrite: dwAccess = GENERIC_READ | GENERIC_WRITE; break;
    default: break;
    }
    DWORD dwShare = 0;
    // The flags name what is denied while Win32 takes what is shared, so denying writes means
    // sharing reads. Without a matching flag nothing is shared.
    switch (nOpenFlags & 0x70) {
    case shareDenyWrite: dwShare = FILE_SHARE_READ; break;
    case shareDenyRead: dwShare = FILE_SHARE_WRITE; break;
    case shareDenyNone: dwShare = FILE_SHARE_READ | FILE_SHARE_WRITE; break;
    default: break;
    }
    DWORD dwCreate = OPEN_EXISTING;
    // modeCreate alone empties an existing file; modeNoTruncate keeps its contents and has no
    // effect without modeCreate.
    if (nOpenFlags & modeCreate)
        dwCreate = (nOpenFlags & modeNoTruncate) ? OPEN_ALWAYS : CREATE_ALWAYS;
    HANDLE hFile = CreateFileA(lpszFileName, dwAccess, dwShare, NULL, dwCreate, FILE_ATTRIBUTE_NORMAL, NULL);
    if (hFile == INVALID_HANDLE_VALUE) {
        if (pError) {
            // Read before the string assignment below, since later calls may change the thread's
            // last error.
            pError->m_lOsError = static_cast<LONG>(GetLastError());
            pError->m_cause = CFileException::OsErrorToException(pError->m_lOsError);
            pError->m_strFileName = lpszFileName;
        }
        return FALSE;
    }
    m_hFile = hFile;
    m_strFileName = lpszFileName;
    return TRUE;
}

void CFile::ThrowLastError() const
{
    // Callers must come here straight after the failing call, before anything else can replace the
    // last error.
    const LONG lError = static_cast<LONG>(GetLastError());
    throw new CFileException(CFileException::OsErrorToException(lError), lError, m_strFileName);
}

void CFile::Close()
{
    if (m_hFile == INVALID_HANDLE_VALUE)
        return;
    const BOOL bClosed = CloseHandle(m_hFile);
    // Cleared before a possible throw, so that the destructor does not close the same handle a
    // second time.
    m_hFile = INVALID_HANDLE_VALUE;
    if (!bClosed)
        ThrowLastError();
}

void CFile::Abort()
{
    if (m_hFile != INVALID_HANDLE_VALUE)
        CloseHandle(m_hFile);
    m_hFile = INVALID_HANDLE_VALUE;
}

UINT CFile::Read(void* lpBuf, UINT nCount)
{
    DWORD dwRead = 0;
    if (nCount && !ReadFile(m_hFile, lpBuf, nCount, &dwRead, NULL))
        ThrowLastError();
    // Fewer bytes than asked for, or 0 at the end of the file, is a normal result and does not
    // throw.
    return dwRead;
}

void CFile::Write(const void* lpBuf, UINT nCount)
{
    DWORD dwWritten = 0;
    if (!nCount)
        return;
    if (!WriteFile(m_hFile, lpBuf, nCount, &dwWritten, NULL))
        ThrowLastError();
    // A write that succeeds but falls short is reported as a full disk.
    if (dwWritten != nCount)
        throw new CFileException(CFileException::diskFull, ERROR_DISK_FULL, m_strFileName);
}

void CFile::Flush()
{
    if (m_hFile != INVALID_HANDLE_VALUE && !FlushFileBuffers(m_hFile))
        ThrowLastError();
}

ULONGLONG CFile::Seek(LONGLONG lOff, UINT nFrom)
{
    // The offset is split into two 32-bit halves: 0x100000010 gives high 1 and low 0x10. The
    // arithmetic shift keeps the sign for backward moves.
    LONG lHigh = static_cast<LONG>(lOff >> 32);
    // 0xFFFFFFFF is both the failure value and a possible low half of a position, so only the last
    // error tells them apart, and it must start out clear.
    SetLastError(NO_ERROR);
    const DWORD dwLow = SetFilePointer(m_hFile, static_cast<LONG>(lOff & 0xFFFFFFFF), &lHigh, nFrom);
    if (dwLow == INVALID_SET_FILE_POINTER && GetLastError() != NO_ERROR)
        ThrowLastError();
    // The cast to DWORD before widening prevents sign extension into the upper bits.
    return (static_cast<ULONGLONG>(static_cast<DWORD>(lHigh)) << 32) | dwLow;
}

ULONGLONG CFile::GetPosition() const
{
    // A move by 0 from the current place returns the position unchanged; the cast is needed
    // because Seek is not const.
    return const_cast<CFile*>(this)->Seek(0, current);
}

ULONGLONG CFile::GetLength() const
{
    DWORD dwHigh = 0;
    SetLastError(NO_ERROR);
    const DWORD dwLow = GetFileSize(m_hFile, &dwHigh);
    // As in Seek, a length whose low half is 0xFFFFFFFF is an error only if the last error was
    // set.
    if (dwLow == INVALID_FILE_SIZE && GetLastError() != NO_ERROR)
        ThrowLastError();
    return (static_cast<ULONGLONG>(dwHigh) << 32) | dwLow;
}

void CFile::SetLength(ULONGLONG dwNewLen)
{
    // The end is set at the file pointer, so the position is left at the new end afterwards.
    Seek(static_cast<LONGLONG>(dwNewLen), begin);
    if (!SetEndOfFile(m_hFile))
        ThrowLastError();
}

CString CFile::GetFileName() const
{
    // ReverseFind gives -1 when there is no match, so the larger result is the last separator of
    // either kind. For "C:\data\a.txt" that is 7 and Mid(8) gives "a.txt"; with no separator
    // Mid(0) returns the whole name.
    const int nCut = std::max(m_strFileName.ReverseFind('\\'), m_strFileName.ReverseFind('/'));
    return m_strFileName.Mid(nCut + 1);
}
