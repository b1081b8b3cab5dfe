// The demo's main window (resizable, its children laid out again on
// WM_SIZE): a menu bar, three lamps that light when clicked, a
// bar that runs across on a timer, a popup menu on the right button and an
// icon in the notification area that shows and hides the window.
#pragma once

#include <windows.h>

class CDemoWindow {
public:
    static constexpr UINT WM_DEMO_TRAY = WM_APP + 1;
    static constexpr UINT ID_FASTER = 40001;
    static constexpr UINT ID_SLOWER = 40002;
    static constexpr UINT ID_SHOW_HIDE = 40003;
    static constexpr UINT ID_QUIT = 40004;
    static constexpr UINT ID_LAMPS_OFF = 40005;
    static constexpr UINT ID_ABOUT = 40006;
    static constexpr int LAMP_COUNT = 3;
    static constexpr int LAMP_FIRST_ID = 100;
    static constexpr int BAR_ID = 200;

    // Creates the window with its children and the tray icon.
    HWND Create();
    HWND Window() const { return m_hWnd; }
    UINT Interval() const { return m_nInterval; }

private:
    static LRESULT CALLBACK FrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK LampProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK BarProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void ShowMenu(POINT screen);
    // The Faster / Slower submenu, greyed as the interval allows.
    HMENU MakeSpeedMenu() const;
    HMENU MakeMenuBar() const;
    void SetInterval(UINT milliseconds);
    // Places the children for a client area of this size.
    void Layout(int width, int height);

    HWND m_hWnd = nullptr;
    HWND m_hBar = nullptr;
    HICON m_hIcon = nullptr;
    UINT m_nInterval = 80;
};
