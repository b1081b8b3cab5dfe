// The framework's application object, as far as the system needs it yet:
// the one CWinApp of the program and the names it keeps its settings under.
#pragma once

#include <afx.h>

class CWinApp {
public:
    // The application object registers itself; AfxGetApp() answers it for
    // as long as it lives. lpszAppName NULL leaves m_pszAppName NULL.
    explicit CWinApp(LPCSTR lpszAppName = NULL);
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;
    virtual ~CWinApp();

    // Settings then live under HKEY_CURRENT_USER\Software\<key>\<profile>:
    // sets m_pszRegistryKey, and m_pszProfileName to the application name.
    void SetRegistryKey(LPCSTR lpszRegistryKey);

    LPCSTR m_pszAppName = NULL;
    LPCSTR m_pszRegistryKey = NULL; // NULL until SetRegistryKey
    LPCSTR m_pszProfileName = NULL;

private:
    CString m_strAppName;
    CString m_strRegistryKey;
    CString m_strProfileName;
};

// The program's application object, or NULL when it has none.
CWinApp* AfxGetApp();
