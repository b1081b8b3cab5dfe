// CWinApp: the program's one application object. The program's entry
// (AfxWinMain, called by the framework's main) gives it its instance,
// command line and names, then calls InitInstance; when that returns TRUE,
// Run runs the message loop (with no main window the program ends at
// once); the program ends with ExitInstance's result.
#pragma once

#include <mfc/CWinThread.h>
#include <afxstr.h>

class CWinApp : public CWinThread {
    DECLARE_DYNAMIC(CWinApp)
public:
    // The application object registers itself; AfxGetApp() answers it for
    // as long as it lives. lpszAppName NULL: the name comes from the
    // program's title string (AFX_IDS_APP_TITLE) or its file name, when
    // the entry runs.
    explicit CWinApp(LPCSTR lpszAppName = NULL);
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;
    ~CWinApp() override;

    // Settings then live under HKEY_CURRENT_USER\Software\<key>\<profile>:
    // sets m_pszRegistryKey, and m_pszProfileName to the application name.
    void SetRegistryKey(LPCSTR lpszRegistryKey);
    void SetRegistryKey(UINT nIDRegistryKey);

    HINSTANCE m_hInstance = NULL;
    LPSTR m_lpCmdLine = NULL;       // the arguments, without the program name
    int m_nCmdShow = SW_SHOWNORMAL;
    LPCSTR m_pszAppName = NULL;
    LPCSTR m_pszExeName = NULL;     // the module's file name without extension
    LPCSTR m_pszHelpFilePath = NULL;
    LPCSTR m_pszRegistryKey = NULL; // NULL until SetRegistryKey
    LPCSTR m_pszProfileName = NULL;

    virtual BOOL InitApplication();
    BOOL InitInstance() override;
    int Run() override;
    int ExitInstance() override;
    BOOL OnIdle(LONG lCount) override;

    // The message box of AfxMessageBox: owned by the main window's
    // top-level window, captioned with the application name, with a
    // default icon when nType names none.
    virtual int DoMessageBox(LPCSTR lpszPrompt, UINT nType, UINT nIDPrompt);

    HICON LoadIcon(UINT nIDResource) const;
    HICON LoadIcon(LPCSTR lpszResourceName) const;
    HICON LoadStandardIcon(LPCSTR lpszIconName) const;
    HCURSOR LoadCursor(UINT nIDResource) const;
    HCURSOR LoadStandardCursor(LPCSTR lpszCursorName) const;

    // ID_HELP: the active window may answer WM_COMMANDHELP; otherwise the
    // help file (m_pszHelpFilePath) is opened through the shell.
    afx_msg void OnHelp();

    // Called by AfxWinMain before InitApplication.
    void SetEntryArguments(HINSTANCE hInstance, LPSTR lpCmdLine, int nCmdShow);

protected:
    static const AFX_MSGMAP* GetThisMessageMap();
    const AFX_MSGMAP* GetMessageMap() const override;

private:
    CString m_strAppName;
    CString m_strExeName;
    CString m_strHelpFilePath;
    CString m_strCmdLine;
    CString m_strRegistryKey;
    CString m_strProfileName;
};

// The program's application object, or NULL when it has none.
CWinApp* AfxGetApp();
// The application's main window (NULL when there is none).
CWnd* AfxGetMainWnd();
HINSTANCE AfxGetInstanceHandle();
// Where resources are looked up: the program's instance unless changed.
HINSTANCE AfxGetResourceHandle();
void AfxSetResourceHandle(HINSTANCE hInstResource);
// Loads the rich edit control's module, once; FALSE when it is absent.
BOOL AfxInitRichEdit();
// Registers the class unless one of that name exists in the module
// already; FALSE when registration fails.
BOOL AfxRegisterClass(WNDCLASSA* lpWndClass);
// A class of the framework's for these attributes (the same name for the
// same attributes), registered on first use; its windows route through
// AfxWndProc.
LPCSTR AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor = NULL, HBRUSH hbrBackground = NULL,
                           HICON hIcon = NULL);
// The program's entry: the application object's InitInstance, Run and
// ExitInstance. Returns the program's exit code.
int AfxWinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow);

int AfxMessageBox(LPCSTR lpszText, UINT nType = MB_OK, UINT nIDHelp = 0);
// The prompt is the string resource nIDPrompt.
int AfxMessageBox(UINT nIDPrompt, UINT nType = MB_OK, UINT nIDHelp = (UINT)-1);

