/*
 * Holds the program's one application object and takes it from entry to exit. The object registers
 * itself on construction; AfxWinMain then finds it, hands it the entry arguments, and calls
 * InitApplication, InitInstance and Run in that order. The global functions answer from two shared
 * values, the object and the resource handle, and fall back to the running module while those are
 * unset. Many string members come in pairs, a CString that owns the text and a plain pointer into
 * it, which must be changed together.
 */
#include <afxpriv.h>
#include <afxres.h>
#include <afxwin.h>

#include <fileapi.h>
#include <shellapi.h>

#include <cassert>
#include <cstdio>
#include <cstring>

IMPLEMENT_DYNAMIC(CWinApp, CWinThread)

namespace {

CWinApp* g_pApplication = nullptr;
HINSTANCE g_hResource = NULL;

// The file name of a module path, without its folder and extension.
CString BaseName(const CString& strPath)
{
    // With no separator nCut is -1 and Mid starts at 0. "C:\Tools\edit.v2.exe" gives "edit.v2"; a
    // name that merely starts with a dot is kept whole.
    const int nCut = std::max(strPath.ReverseFind('\\'), strPath.ReverseFind('/'));
    CString strName = strPath.Mid(nCut + 1);
    const int nDot = strName.ReverseFind('.');
    return nDot > 0 ? strName.Left(nDot) : strName;
}

} // namespace

BEGIN_MESSAGE_MAP(CWinApp, CWinThread)
    ON_COMMAND(ID_HELP, OnHelp)
END_MESSAGE_MAP()

CWinApp::CWinApp(LPCSTR lpszAppName)
{
    assert(!g_pApplication && "a program has one CWinApp");
    if (lpszAppName) {
        m_strAppName = lpszAppName;
        // Points into m_strAppName, so it has to be set again whenever that string changes.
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
    // Needs m_pszAppName to be set. If the constructor got no name, that happens in
    // SetEntryArguments, so InitInstance is early enough for this call.
    m_strProfileName = m_pszAppName;
    m_pszProfileName = m_strProfileName;
}

void CWinApp::SetRegistryKey(UINT nIDRegistryKey)
{
    // Zeroed, so a missing string resource gives an empty key; a longer one is cut to 255
    // characters.
    char szKey[256] = {};
    LoadStringA(AfxGetResourceHandle(), nIDRegistryKey, szKey, sizeof szKey);
    SetRegistryKey(szKey);
}

// Must run before InitInstance. The name, help file and profile name are filled in only where they
// are still null, so values set earlier win.
void CWinApp::SetEntryArguments(HINSTANCE hInstance, LPSTR lpCmdLine, int nCmdShow)
{
    m_hInstance = hInstance;
    m_strCmdLine = lpCmdLine ? lpCmdLine : "";
    // A writable pointer into the object's own copy; m_strCmdLine must not be reassigned while it
    // is in use.
    m_lpCmdLine = m_strCmdLine.GetBuffer(m_strCmdLine.GetLength());
    m_nCmdShow = nCmdShow;
    // Comes before the LoadStringA below, which needs the handle, and keeps one already set
    // through AfxSetResourceHandle.
    if (!g_hResource)
        g_hResource = hInstance;

    char szModule[MAX_PATH] = {};
    GetModuleFileNameA(hInstance, szModule, MAX_PATH);
    m_strExeName = BaseName(szModule);
    m_pszExeName = m_strExeName;
    // The constructor's name comes first, then the title resource, then the name of the program
    // file.
    if (!m_pszAppName) {
        char szTitle[256] = {};
        if (LoadStringA(AfxGetResourceHandle(), AFX_IDS_APP_TITLE, szTitle, sizeof szTitle) > 0)
            m_strAppName = szTitle;
        else
            m_strAppName = m_strExeName;
        m_pszAppName = m_strAppName;
    }
    if (!m_pszHelpFilePath) {
        // Beside the program, named after it.
        CString strHelp = szModule;
        const int nDot = strHelp.ReverseFind('.');
        const int nCut = std::max(strHelp.ReverseFind('\\'), strHelp.ReverseFind('/'));
        // A dot counts only after the last separator: "C:\Tools\edit.exe" gives
        // "C:\Tools\edit.HLP", and "C:\v1.2\edit" loses nothing before ".HLP" is added.
        if (nDot > nCut)
            strHelp = strHelp.Left(nDot);
        m_strHelpFilePath = strHelp + ".HLP";
        m_pszHelpFilePath = m_strHelpFilePath;
    }
    if (!m_pszProfileName) {
        m_strProfileName = m_strExeName + ".INI";
        m_pszProfileName = m_strProfileName;
    }
}

BOOL CWinApp::InitApplication()
{
    return TRUE;
}

BOOL CWinApp::InitInstance()
{
    return TRUE;
}

int CWinApp::Run()
{
    // Nothing to run a loop for: end at once, silently.
    if (!m_pMainWnd)
        AfxPostQuitMessage(0);
    return CWinThread::Run();
}

int CWinApp::ExitInstance()
{
    return CWinThread::ExitInstance();
}

BOOL CWinApp::OnIdle(LONG lCount)
{
    return CWinThread::OnIdle(lCount);
}

int CWinApp::DoMessageBox(LPCSTR lpszPrompt, UINT nType, UINT)
{
    HWND hOwner = NULL;
    CWnd::GetSafeOwner(NULL, &hOwner);
    // The second hex digit holds the icon. If the caller chose none, MB_YESNO (0x04) becomes 0x24
    // with a question mark and MB_OK (0x00) becomes 0x30 with an exclamation mark.
    if (!(nType & 0xF0)) {
        switch (nType & 0x0F) {
        case MB_YESNO:
        case MB_YESNOCANCEL:
            nType |= MB_ICONQUESTION;
            break;
        default:
            nType |= MB_ICONEXCLAMATION;
            break;
        }
    }
    return ::MessageBoxA(hOwner, lpszPrompt, m_pszAppName ? m_pszAppName : "", nType);
}

HICON CWinApp::LoadIcon(UINT nIDResource) const
{
    return ::LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCEA(nIDResource));
}

HICON CWinApp::LoadIcon(LPCSTR lpszResourceName) const
{
    return ::LoadIconA(AfxGetResourceHandle(), lpszResourceName);
}

HICON CWinApp::LoadStandardIcon(LPCSTR lpszIconName) const
{
    return ::LoadIconA(NULL, lpszIconName);
}

HCURSOR CWinApp::LoadCursor(UINT nIDResource) const
{
    return ::LoadCursorA(AfxGetResourceHandle(), MAKEINTRESOURCEA(nIDResource));
}

HCURSOR CWinApp::LoadStandardCursor(LPCSTR lpszCursorName) const
{
    return ::LoadCursorA(NULL, lpszCursorName);
}

void CWinApp::OnHelp()
{
    // The window with the focus, or the one above it, may know its topic.
    for (HWND hWnd = ::GetFocus() ? ::GetFocus() : ::GetActiveWindow(); hWnd; hWnd = ::GetParent(hWnd)) {
        // A nonzero answer means the window has shown its help. For a popup GetParent yields the
        // owner, so the walk goes on from a dialog to the window behind it.
        if (::SendMessageA(hWnd, WM_COMMANDHELP, 0, 0))
            return;
    }
    if (m_pszHelpFilePath && GetFileAttributesA(m_pszHelpFilePath) != INVALID_FILE_ATTRIBUTES)
        ShellExecuteA(m_pMainWnd ? m_pMainWnd->m_hWnd : NULL, "open", m_pszHelpFilePath, NULL, NULL, SW_SHOWNORMAL);
}

// --- Global functions ---

CWinApp* AfxGetApp()
{
    return g_pApplication;
}

CWnd* AfxGetMainWnd()
{
    CWinThread* pThread = AfxGetThread();
    return pThread ? pThread->GetMainWnd() : NULL;
}

HINSTANCE AfxGetInstanceHandle()
{
    // m_hInstance is set only in SetEntryArguments; callers before that, such as global
    // constructors, get the program's module.
    if (g_pApplication && g_pApplication->m_hInstance)
        return g_pApplication->m_hInstance;
    return GetModuleHandleA(NULL);
}

HINSTANCE AfxGetResourceHandle()
{
    return g_hResource ? g_hResource : AfxGetInstanceHandle();
}

void AfxSetResourceHandle(HINSTANCE hInstResource)
{
    g_hResource = hInstResource;
}

BOOL AfxInitRichEdit()
{
    // Loaded on the first call and kept, since the library registers the rich edit class. The
    // first outcome is remembered, even a failure.
    static HMODULE hRichEdit = LoadLibraryA("RICHED32.DLL");
    return hRichEdit != NULL;
}

BOOL AfxRegisterClass(WNDCLASSA* lpWndClass)
{
    WNDCLASSA existing{};
    // An existing class of that name counts as success without comparing its attributes;
    // AfxRegisterWndClass therefore puts the attributes into the name.
    if (GetClassInfoA(lpWndClass->hInstance, lpWndClass->lpszClassName, &existing))
        return TRUE;
    return RegisterClassA(lpWndClass) != 0;
}

LPCSTR AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor, HBRUSH hbrBackground, HICON hIcon)
{
    // One name per set of attributes, kept for the thread's life: the
    // caller holds on to the pointer.
    static thread_local char szName[4][96];
    static thread_local int nNext = 0;
    char* pszName = szName[nNext++ % 4];
    std::snprintf(pszName, sizeof szName[0], "Afx:%p:%x:%p:%p:%p", static_cast<void*>(AfxGetInstanceHandle()),
                  nClassStyle, static_cast<void*>(hCursor), static_cast<void*>(hbrBackground),
                  static_cast<void*>(hIcon));
    WNDCLASSA wndClass{};
    wndClass.style = nClassStyle;
    wndClass.lpfnWndProc = AfxWndProc;
    wndClass.hInstance = AfxGetInstanceHandle();
    wndClass.hCursor = hCursor;
    wndClass.hbrBackground = hbrBackground;
    wndClass.hIcon = hIcon;
    wndClass.lpszClassName = pszName;
    if (!AfxRegisterClass(&wndClass))
        AfxThrowResourceException();
    return pszName;
}

int AfxWinMain(HINSTANCE hInstance, HINSTANCE, LPSTR lpCmdLine, int nCmdShow)
{
    CWinApp* pApp = AfxGetApp();
    if (!pApp)
        return -1;
    pApp->SetEntryArguments(hInstance, lpCmdLine, nCmdShow);
    if (!pApp->InitApplication())
        return -1;
    if (!pApp->InitInstance()) {
        // CWinThread::Run calls ExitInstance itself, so it is called here just for the path that
        // skips Run.
        if (pApp->m_pMainWnd && pApp->m_pMainWnd->m_hWnd)
            pApp->m_pMainWnd->DestroyWindow();
        return pApp->ExitInstance();
    }
    return pApp->Run();
}

int AfxMessageBox(LPCSTR lpszText, UINT nType, UINT nIDHelp)
{
    if (CWinApp* pApp = AfxGetApp())
        return pApp->DoMessageBox(lpszText, nType, nIDHelp);
    return ::MessageBoxA(NULL, lpszText, "", nType);
}

int AfxMessageBox(UINT nIDPrompt, UINT nType, UINT nIDHelp)
{
    CString strPrompt;
    strPrompt.LoadString(nIDPrompt);
    // A help id of -1 stands for the prompt's own id: prompt 101 then passes 101.
    return AfxMessageBox(strPrompt, nType, nIDHelp == static_cast<UINT>(-1) ? nIDPrompt : nIDHelp);
}
