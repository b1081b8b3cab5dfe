/*
 * Performs each registry operation in the same three steps: build the full path from the base and
 * the optional sub-path, open it through a scoped key object, and turn the result of one API call
 * into the return value. Reads, deletions and subkey creation need a key that exists, while the
 * value writers share one routine that creates it. The only state between calls is the root and
 * base path, so a change of key takes effect with the next operation.
 */
#include <RegistryKey.h>

#include <afxwin.h>
#include <shlwapi.h>

#include <cstring>

namespace {

#ifdef SHEENKIT_LIBRARY
// The library may serve programs that keep no registry key of their own.
const HKEY PROVISIONAL_ROOT = HKEY_CURRENT_USER;
const LPCSTR PROVISIONAL_COMPANY = "Korvane";
#else
const HKEY PROVISIONAL_ROOT = HKEY_LOCAL_MACHINE;
const LPCSTR PROVISIONAL_COMPANY = "";
#endif

// Predefined roots need no closing, so CRegistryKey can keep one without owning a handle. A handle
// from RegOpenKeyExA is refused here.
bool IsPredefinedRoot(HKEY hKey)
{
    return hKey == HKEY_CLASSES_ROOT || hKey == HKEY_CURRENT_USER || hKey == HKEY_LOCAL_MACHINE ||
           hKey == HKEY_USERS || hKey == HKEY_CURRENT_CONFIG;
}

enum class EOpen { Existing, OrCreate };

// The key one operation works on: opened with full access (or created when
// asked and missing) and closed when the operation ends, whichever way.
class COpenedKey {
public:
    // The path is used only during construction, so callers may pass the temporary CString that
    // KeyPath returns.
    COpenedKey(HKEY hRootKey, LPCSTR lpszPath, EOpen open)
    {
        m_lResult = RegOpenKeyExA(hRootKey, lpszPath, 0, KEY_ALL_ACCESS, &m_hKey);
        // Any failed open leads here, not just a missing key. RegCreateKeyExA also opens a key
        // that has appeared in the meantime, and its result replaces the first one.
        if (m_lResult != ERROR_SUCCESS && open == EOpen::OrCreate)
            m_lResult = RegCreateKeyExA(hRootKey, lpszPath, 0, NULL, 0, KEY_ALL_ACCESS, NULL, &m_hKey, NULL);
    }
    COpenedKey(const COpenedKey&) = delete;
    COpenedKey& operator=(const COpenedKey&) = delete;
    ~COpenedKey()
    {
        // m_lResult holds the last open or create result, so a handle is closed only if it was
        // really obtained.
        if (m_lResult == ERROR_SUCCESS)
            RegCloseKey(m_hKey);
    }
    bool IsOpen() const { return m_lResult == ERROR_SUCCESS; }
    HKEY Handle() const { return m_hKey; }

private:
    HKEY m_hKey = NULL;
    LONG m_lResult;
};

} // namespace

CRegistryKey::CRegistryKey() : m_hRootKey(PROVISIONAL_ROOT)
{
    // An application without names (or none at all) still gets a path
    // that names no other program's key.
    const CWinApp* pApp = AfxGetApp();
    // pApp is tested first because AfxGetApp returns NULL in a process without an MFC application
    // object.
    LPCSTR pszCompany = pApp && pApp->m_pszRegistryKey ? pApp->m_pszRegistryKey : PROVISIONAL_COMPANY;
    LPCSTR pszProfile = pApp && pApp->m_pszProfileName ? pApp->m_pszProfileName : "";
    m_strKey.Format("Software\\%s\\%s", pszCompany, pszProfile);
}

CRegistryKey::~CRegistryKey() = default;

BOOL CRegistryKey::SetKey(HKEY hRootKey, LPCSTR lpszPath)
{
    // Checked before either member changes, so a refused root leaves the old root and path
    // together.
    if (!IsPredefinedRoot(hRootKey))
        return FALSE;
    m_hRootKey = hRootKey;
    m_strKey = lpszPath;
    return TRUE;
}

CString CRegistryKey::KeyPath(LPCSTR lpszSubPath) const
{
    if (!lpszSubPath)
        return m_strKey;
    CString strPath;
    strPath.Format("%s\\%s", static_cast<LPCSTR>(m_strKey), lpszSubPath);
    return strPath;
}

BOOL CRegistryKey::DeleteValue(LPCSTR lpszValueName, LPCSTR lpszSubPath)
{
    const COpenedKey key(m_hRootKey, KeyPath(lpszSubPath), EOpen::Existing);
    if (!key.IsOpen())
        return FALSE;
    return RegDeleteValueA(key.Handle(), lpszValueName) == ERROR_SUCCESS;
}

BOOL CRegistryKey::SetValue(LPCSTR lpszValueName, DWORD dwType, const void* pData, DWORD cbData, LPCSTR lpszSubPath)
{
    // The one place that asks for creation: SetBinary, SetDWORD and SetString all come through
    // here, and so can write below a path that does not exist yet.
    const COpenedKey key(m_hRootKey, KeyPath(lpszSubPath), EOpen::OrCreate);
    if (!key.IsOpen())
        return FALSE;
    return RegSetValueExA(key.Handle(), lpszValueName, 0, dwType, static_cast<const BYTE*>(pData), cbData) == ERROR_SUCCESS;
}

BOOL CRegistryKey::SetBinary(LPCSTR lpszValueName, const void* pData, DWORD cbData, LPCSTR lpszSubPath)
{
    return SetValue(lpszValueName, REG_BINARY, pData, cbData, lpszSubPath);
}

BOOL CRegistryKey::QueryValue(LPCSTR lpszValueName, void* pBuffer, DWORD cbBuffer, LPCSTR lpszSubPath)
{
    const COpenedKey key(m_hRootKey, KeyPath(lpszSubPath), EOpen::Existing);
    if (!key.IsOpen())
        return FALSE;
    // cbBuffer is this method's own copy, so the size the call writes back does not reach the
    // caller. A value larger than the buffer gives ERROR_MORE_DATA and therefore FALSE.
    return RegQueryValueExA(key.Handle(), lpszValueName, NULL, NULL, static_cast<BYTE*>(pBuffer), &cbBuffer) ==
           ERROR_SUCCESS;
}

int CRegistryKey::GetInfo(int nWhat, LPCSTR lpszSubPath)
{
    const COpenedKey key(m_hRootKey, KeyPath(lpszSubPath), EOpen::Existing);
    if (!key.IsOpen())
        return -1;
    DWORD cSubKeys = 0, cValues = 0;
    if (RegQueryInfoKeyA(key.Handle(), NULL, NULL, NULL, &cSubKeys, NULL, NULL, &cValues, NULL, NULL, NULL, NULL) !=
        ERROR_SUCCESS)
        return -1;
    // An unknown nWhat gives 0, the same as an empty key; only -1 means failure.
    switch (nWhat) {
    case 0:
        return static_cast<int>(cValues);
    case 1:
        return static_cast<int>(cSubKeys);
    default:
        return 0;
    }
}

int CRegistryKey::GetValueCount(LPCSTR lpszSubPath)
{
    return GetInfo(0, lpszSubPath);
}

BOOL CRegistryKey::EnumValue(int nIndex, char* pszName, DWORD cchName, LPCSTR lpszSubPath)
{
    // With three values, indices 0 to 2 pass and 3 is refused. The count uses its own open and
    // close, so if the key changes before the second open, RegEnumValueA's result decides.
    const int nCount = GetValueCount(lpszSubPath);
    if (nCount == -1 || nIndex < 0 || nIndex >= nCount)
        return FALSE;
    const COpenedKey key(m_hRootKey, KeyPath(lpszSubPath), EOpen::Existing);
    if (!key.IsOpen())
        return FALSE;
    return RegEnumValueA(key.Handle(), static_cast<DWORD>(nIndex), pszName, &cchName, NULL, NULL, NULL, NULL) ==
           ERROR_SUCCESS;
}

#ifndef SHEENKIT_LIBRARY

BOOL CRegistryKey::DeleteKey(LPCSTR lpszKeyName, LPCSTR lpszSubPath)
{
    if (!lpszKeyName)
        return FALSE;
    const COpenedKey key(m_hRootKey, KeyPath(lpszSubPath), EOpen::Existing);
    if (!key.IsOpen())
        return FALSE;
    // SHDeleteKeyA removes the whole subtree, where RegDeleteKeyA would refuse a key that still
    // has subkeys.
    return SHDeleteKeyA(key.Handle(), lpszKeyName) == ERROR_SUCCESS;
}

BOOL CRegistryKey::CreateKey(LPCSTR lpszKeyName, LPCSTR lpszSubPath, DWORD dwOptions, REGSAM samDesired)
{
    if (!lpszKeyName)
        return FALSE;
    // Existing, unlike in SetValue: a missing parent makes the call fail instead of being created.
    const COpenedKey key(m_hRootKey, KeyPath(lpszSubPath), EOpen::Existing);
    if (!key.IsOpen())
        return FALSE;
    HKEY hNewKey = NULL;
    // A subkey that is already there is simply opened, which also counts as success. samDesired
    // applies only to hNewKey, which is closed at once.
    if (RegCreateKeyExA(key.Handle(), lpszKeyName, 0, NULL, dwOptions, samDesired, NULL, &hNewKey, NULL) != ERROR_SUCCESS)
        return FALSE;
    RegCloseKey(hNewKey);
    return TRUE;
}

BOOL CRegistryKey::QueryDWORD(LPCSTR lpszValueName, DWORD* pdwValue, LPCSTR lpszSubPath)
{
    const COpenedKey key(m_hRootKey, KeyPath(lpszSubPath), EOpen::Existing);
    if (!key.IsOpen())
        return FALSE;
    // A shorter value overwrites only its own bytes, as a read straight into
    // the caller's DWORD would; a failed read changes nothing.
    DWORD dwValue = *pdwValue;
    // Limits the read to four bytes; a longer value fails with ERROR_MORE_DATA. If *pdwValue is
    // 0xFFFFFFFF and the stored value is the single byte 0x05, the result is 0xFFFFFF05, so
    // callers should set a default first.
    DWORD cbValue = sizeof dwValue;
    if (RegQueryValueExA(key.Handle(), lpszValueName, NULL, NULL, reinterpret_cast<BYTE*>(&dwValue), &cbValue) !=
        ERROR_SUCCESS)
        return FALSE;
    *pdwValue = dwValue;
    return TRUE;
}

BOOL CRegistryKey::SetDWORD(LPCSTR lpszValueName, DWORD dwValue, LPCSTR lpszSubPath)
{
    return SetValue(lpszValueName, REG_DWORD, &dwValue, sizeof dwValue, lpszSubPath);
}

BOOL CRegistryKey::SetString(LPCSTR lpszValueName, LPCSTR lpszText, LPCSTR lpszSubPath)
{
    if (!lpszText)
        return FALSE;
    // The size counts the terminator: "abc" is stored as 4 bytes and an empty text as 1.
    return SetValue(lpszValueName, REG_SZ, lpszText, static_cast<DWORD>(std::strlen(lpszText) + 1), lpszSubPath);
}

#endif
