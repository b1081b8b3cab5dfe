// The up-down control ("msctls_updown32"): two arrow buttons that step a
// position through a range, optionally showing it in a buddy window.
// Holding an arrow repeats, faster the longer it is held (UDM_SETACCEL).
#pragma once

#include <commctrl.h>
#include <windows.h>

#include <vector>

namespace platform::comctl {

class CUpDown {
public:
    explicit CUpDown(HWND window);
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);

    // Position after `steps` steps (positive: towards the maximum), with
    // wrapping or clamping; the range may run either way.
    static int Stepped(int low, int high, int position, int steps, bool wrap);

private:
    enum class EPart { None, Increase, Decrease };

    DWORD Style() const { return static_cast<DWORD>(GetWindowLongA(m_hWnd, GWL_STYLE)); }
    EPart PartAt(POINT client) const;
    RECT PartRect(EPart part) const;
    // One step as the user makes it: asks the parent (UDN_DELTAPOS), moves,
    // updates the buddy and reports the new position.
    void Step(int direction);
    void NotifyScroll(WORD code) const;
    void UpdateBuddy() const;
    int ReadBuddy() const;
    HWND SetBuddy(HWND buddy);
    void Attach();
    void OnRepeat();

    void Paint(HDC dc) const;

    static LRESULT CALLBACK BuddyProc(HWND buddy, UINT message, WPARAM wParam, LPARAM lParam);

    HWND m_hWnd;
    HWND m_hBuddy = nullptr;
    int m_nLow = 100;   // the platform's default range runs from 100 down to 0
    int m_nHigh = 0;
    int m_nPosition = 0;
    int m_nBase = 10;
    std::vector<UDACCEL> m_aAccel;
    EPart m_ePressed = EPart::None;
    bool m_bPressedShown = false;   // the mouse is still over the pressed arrow
    DWORD m_dwPressTime = 0;
};

} // namespace platform::comctl
