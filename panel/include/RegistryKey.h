// CRegistryKey: one registry key (a root and a base path) and the small
// operations the panel and the colour-set dialog perform on it. Each
// operation opens the key (or a sub-path below it) with full access, does
// one thing and closes it again, so no handle is held between calls.
//
// The same source is compiled into the panel and into the Sheenkit library.
// The library's copy (SHEENKIT_LIBRARY) carries only what its colour dialog
// needs, and its provisional key lies under HKEY_CURRENT_USER.
#pragma once

#include <afx.h>

class CRegistryKey {
public:
    // A provisional key: Software\<registry key>\<profile name> of the
    // application; every user replaces it with SetKey before use.
    CRegistryKey();
    virtual ~CRegistryKey();

    // Only HKEY_CLASSES_ROOT, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE,
    // HKEY_USERS and HKEY_CURRENT_CONFIG are accepted; FALSE (and nothing
    // changed) for any other root.
    BOOL SetKey(HKEY hRootKey, LPCSTR lpszPath);

    // In every operation lpszSubPath NULL means the base path itself, else
    // "<base path>\<sub-path>". BOOL results are TRUE exactly when the last
    // registry call succeeded; reading a key that does not exist fails,
    // writing creates it with its missing parents.
    BOOL DeleteValue(LPCSTR lpszValueName, LPCSTR lpszSubPath = NULL);
    BOOL SetBinary(LPCSTR lpszValueName, const void* pData, DWORD cbData, LPCSTR lpszSubPath = NULL);
    // Any type, into at most cbBuffer bytes.
    BOOL QueryValue(LPCSTR lpszValueName, void* pBuffer, DWORD cbBuffer, LPCSTR lpszSubPath = NULL);
    // nWhat 0: number of values, 1: number of subkeys, other: 0; -1 when the
    // key cannot be opened or queried.
    int GetInfo(int nWhat, LPCSTR lpszSubPath = NULL);
    int GetValueCount(LPCSTR lpszSubPath = NULL);
    // The name of value nIndex into pszName (cchName characters with the
    // terminator); FALSE past the last value.
    BOOL EnumValue(int nIndex, char* pszName, DWORD cchName, LPCSTR lpszSubPath = NULL);

#ifndef SHEENKIT_LIBRARY
    // Deletes the subkey with everything below it; FALSE for a NULL name.
    BOOL DeleteKey(LPCSTR lpszKeyName, LPCSTR lpszSubPath = NULL);
    // Creates the subkey below the (existing) key; FALSE for a NULL name.
    BOOL CreateKey(LPCSTR lpszKeyName, LPCSTR lpszSubPath, DWORD dwOptions, REGSAM samDesired);
    // Reads four bytes whatever the value's type; *pdwValue is left as it
    // was when the call fails.
    BOOL QueryDWORD(LPCSTR lpszValueName, DWORD* pdwValue, LPCSTR lpszSubPath = NULL);
    BOOL SetDWORD(LPCSTR lpszValueName, DWORD dwValue, LPCSTR lpszSubPath = NULL);
    // REG_SZ with its terminator; FALSE for NULL text.
    BOOL SetString(LPCSTR lpszValueName, LPCSTR lpszText, LPCSTR lpszSubPath = NULL);
#endif

protected:
    CString m_strKey; // base path below the root
    HKEY m_hRootKey;

private:
    CString KeyPath(LPCSTR lpszSubPath) const;
    BOOL SetValue(LPCSTR lpszValueName, DWORD dwType, const void* pData, DWORD cbData, LPCSTR lpszSubPath);
};
