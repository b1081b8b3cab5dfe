// CLanguageSupport: the panel's texts in the user's language. The program's
// resources are English; another language comes from a language file beside
// the program (a profile file whose section "Strings" maps a string or
// control id to its text), and whatever that file lacks falls back to the
// string table. It also shows message boxes captioned "Error" and "Warning"
// in the chosen language. The application object derives from it.
#pragma once

#include <afxwin.h>

class CLanguageSupport {
public:
    // The language is the user's (1033 when the system has none); language
    // files are looked for in the program's own folder.
    CLanguageSupport();
    // The same, with the language files in lpszProgramFolder (no trailing
    // backslash) instead of the program's folder.
    explicit CLanguageSupport(LPCSTR lpszProgramFolder);
    virtual ~CLanguageSupport();

    CLanguageSupport(const CLanguageSupport&) = delete;
    CLanguageSupport& operator=(const CLanguageSupport&) = delete;

    // Makes lcidLanguage the thread's locale (or the run-time library's,
    // where the system has no thread locales) and picks its language file
    // and captions. Under a Central European locale the active code page
    // becomes 1250.
    void SelectLanguage(LCID lcidLanguage);
    // Off at construction: until start-up switches it on, every text comes
    // from the resources.
    void EnableLanguageFile(BOOL bOn);

    // The text of string or control nID, cut to nSize - 1 characters: from
    // the language file when it is enabled and has the id (as "%d", else as
    // "0x%x"), else from the string table in the chosen language, English or
    // neutral. Ids from 0xE000 up are the framework's and come only from the
    // resources (their second line when they have one). FALSE, with an
    // empty buffer, when nothing has the id.
    BOOL GetString(UINT nID, char* pszBuffer, int nSize) const;
    // GetString into at most 511 characters; strText is empty when nothing
    // has the id.
    CString& LoadText(UINT nID, CString& strText) const;

    // Gives the window the text of nCaptionID (0: its caption stays) and each
    // direct child the text of its control id; what is not found keeps its
    // resource text.
    void TranslateWindow(CWnd* pWindow, UINT nCaptionID) const;

    enum MessageKind { MESSAGE_ERROR = 0, MESSAGE_WARNING = 1, MESSAGE_PLAIN = 2 };
    // A task-modal box with OK, or Yes and No; an error or a warning has the
    // language's caption and icon, a plain message (any other kind)
    // lpszCaption and no icon. Returns MessageBoxA's answer.
    int ShowMessageBox(LPCSTR lpszText, int nKind, HWND hOwner, LPCSTR lpszCaption, BOOL bYesNo) const;
    // The same with the text of string nID.
    int ShowMessage(UINT nID, int nKind, HWND hOwner, LPCSTR lpszCaption, BOOL bYesNo) const;

    LCID GetLanguage() const { return m_lcidLanguage; }
    const CString& GetLanguageFile() const { return m_strLanguageFile; }
    const CString& GetProgramFolder() const { return m_strProgramFolder; }
    LPCSTR GetErrorCaption() const { return m_szErrorCaption; }
    LPCSTR GetWarningCaption() const { return m_szWarningCaption; }

private:
    BOOL GetFrameworkString(UINT nID, char* pszBuffer, int nSize) const;
    BOOL GetFileString(UINT nID, char* pszBuffer, int nSize) const;
    BOOL GetResourceString(UINT nID, char* pszBuffer, int nSize) const;

    char m_szErrorCaption[128];
    char m_szWarningCaption[128];
    LCID m_lcidLanguage;
    BOOL m_bLanguageFile;
    CString m_strLanguageFile;
    CString m_strProgramFolder;
};
