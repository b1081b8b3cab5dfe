// The dialog demo: the main dialog comes from the program's RT_DIALOG
// resource 100 and shows every standard control; its "More..." button opens
// "Preferences", a dialog whose extended template is built in memory.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

class CDialogDemo {
public:
    enum : int {
        ID_NAME = 1001,
        ID_PASSWORD = 1002,
        ID_NOTES = 1003,
        ID_SERIAL = 1004,
        ID_LOUDNESS = 1010,
        ID_DITHER = 1011,
        ID_MONITOR = 1012,
        ID_STEREO = 1020,
        ID_QUAD = 1021,
        ID_SURROUND = 1022,
        ID_RATE = 1030,
        ID_DEVICE = 1031,
        ID_CONFIGS = 1032,
        ID_BALANCE = 1040,
        ID_BALANCE_TEXT = 1041,
        ID_ICON = 1050,
        ID_STATUS = 1051,
        ID_MORE = 1060,
        // Preferences
        ID_HIDDEN = 2001,
        ID_RESTORE = 2002,
        ID_LANGUAGE = 2003,
        ID_REFRESH = 2004,
    };
    static constexpr int MAIN_DIALOG = 100;

    // What the main dialog held when OK closed it.
    struct CResult {
        std::string m_strName;
        std::string m_strRate;
        std::string m_strDevice;
        std::string m_strConfiguration;
        UINT m_nLoudness = 0;
        UINT m_nDither = 0;
        int m_nSpeakers = 0;
        int m_nBalance = 0;
        bool m_bStartHidden = false;
        std::string m_strLanguage;
        UINT m_nRefresh = 0;
    };

    // Runs the main dialog modally over `owner`; IDOK or IDCANCEL.
    INT_PTR Run(HWND owner);
    // The preferences dialog alone, from its in-memory template.
    INT_PTR RunPreferences(HWND owner);
    const CResult& Result() const { return m_result; }
    // The in-memory template of "Preferences" (an extended template with DS_SETFONT).
    static std::vector<DWORD> PreferencesTemplate();

private:
    static INT_PTR CALLBACK MainProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
    static INT_PTR CALLBACK PreferencesProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
    BOOL OnInitMain(HWND dialog);
    BOOL OnMainCommand(HWND dialog, int id, int code);
    void OnBalance(HWND dialog, int code, int position);
    void Collect(HWND dialog);
    BOOL OnInitPreferences(HWND dialog);
    BOOL OnPreferencesCommand(HWND dialog, int id);

    CResult m_result;
};
