// The task bar along the bottom of the desktop: a button for every visible
// top-level application window (minimised ones included, so they can come
// back) and the notification area with its icons and tips.
//
//   click on a task button      | window minimised: restore; active: minimise; else activate
//   mouse event on a tray icon  | its callback message posted to its window (wParam id, lParam the mouse message)
//   mouse rests on a tray icon  | its tip appears above it
#pragma once

#include <platform/notify_icon.h>
#include <windows.h>

#include <string>
#include <vector>

namespace platform::user {

class CTaskBar {
public:
    struct CNotifyIcon {
        HWND m_hWnd;
        UINT m_nId;
        UINT m_nCallbackMessage;
        HICON m_hIcon;
        std::string m_strTip;
    };
    struct CTaskButton {
        HWND m_hWnd;
        RECT m_rcButton;   // screen coordinates
    };

    // Sent to the bar when the user closes the screen: every application
    // window that stands on its own (top-level, no owner, enabled, visible
    // or hidden) gets WM_CLOSE, as if its close box had been clicked. A
    // window under a modal box is disabled: it gets its WM_CLOSE when it is
    // enabled again, once the box has ended.
    static constexpr UINT WM_CLOSE_APPLICATIONS = WM_USER + 1;
    static constexpr UINT WM_SCREEN_FOCUS_LOST = WM_USER + 2;
    static constexpr UINT WM_SCREEN_RESIZE = WM_USER + 3;   // lParam: the new width and height

    static CTaskBar& Instance();

    // Creates the bar window when the first application window appears.
    void Ensure();
    HWND Window() const { return m_hWnd; }

    BOOL NotifyIcon(DWORD message, const NOTIFYICONDATAA& data);
    const std::vector<CNotifyIcon>& Icons();
    // Screen rectangle of a tray icon; false when there is none.
    bool IconRect(HWND window, UINT id, RECT& rect);
    std::vector<CTaskButton> Buttons();
    // EnableWindow tells the bar: a close the window could not take while
    // disabled is delivered now.
    void WindowEnabled(HWND window);

private:
    CTaskBar() = default;
    void Relayout();
    void DropIconsOfDeadWindows();
    void CloseApplications();
    void Paint(HDC dc);
    void OnMouse(UINT message, POINT client);
    void ShowTip(int iconIndex);
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    HWND m_hWnd = nullptr;
    HWND m_hTip = nullptr;
    std::vector<CNotifyIcon> m_icons;
    std::vector<CTaskButton> m_buttons;
    std::vector<HWND> m_closeWhenEnabled;
    int m_nHoverIcon = -1;
    bool m_bCreating = false;
};

} // namespace platform::user
