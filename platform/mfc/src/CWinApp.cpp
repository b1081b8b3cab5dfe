#include <afxwin.h>

#include <cassert>

namespace {
CWinApp* g_pApplication = nullptr;
}

CWinApp::CWinApp(LPCSTR lpszAppName)
{
    assert(!g_pApplication && "a program has one CWinApp");
    if (lpszAppName) {
        m_strAppName = lpszAppName;
        m_pszAppName = m_strAppName;
    }
    g_pApplication = this;
}

CWinApp::~CWinApp()
{
    if (g_pApplication == this)
        g_pApplication = nullptr;
}

void CWinApp::SetRegistryKey(LPCSTR lpszRegistryKey)
{
    m_strRegistryKey = lpszRegistryKey;
    m_pszRegistryKey = m_strRegistryKey;
    m_strProfileName = m_pszAppName;
    m_pszProfileName = m_strProfileName;
}

CWinApp* AfxGetApp()
{
    return g_pApplication;
}
