// The tool-tip control ("tooltips_class32"): a list of tools (windows or
// rectangles of windows), mouse messages relayed by the owner's message
// loop (TTM_RELAYEVENT, or the tool window itself with TTF_SUBCLASS), and a
// small topmost popup that shows the text of the tool under the mouse after
// the initial delay, pops after the auto-pop delay and moves to a
// neighbouring tool after the reshow delay. All timing is window timers, so
// it runs on the platform clock.
#pragma once

#include <commctrl.h>
#include <windows.h>

#include <string>
#include <vector>

namespace platform::comctl {

class CToolTip {
public:
    explicit CToolTip(HWND window) : m_hWnd(window) {}
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);

private:
    struct CTool {
        UINT m_nFlags = 0;
        HWND m_hOwner = nullptr;
        UINT_PTR m_nId = 0;
        RECT m_rect{};
        HINSTANCE m_hInstance = nullptr;
        std::string m_strText;
        bool m_bCallback = false;
        LPARAM m_lParam = 0;
    };
    enum class EState { Idle, Waiting, Shown, Popped };

    // Tools
    int Find(HWND owner, UINT_PTR id) const;
    int Find(const TOOLINFOA* info) const;
    void Store(CTool& tool, const TOOLINFOA& info, bool withText);
    void Fill(const CTool& tool, TOOLINFOA& info) const;
    std::string TextOf(const CTool& tool);
    bool Contains(const CTool& tool, HWND window, POINT client) const;
    int ToolAt(HWND window, POINT client) const;
    int ToolAtScreen(POINT screen) const;
    void Subclass(const CTool& tool, bool attach);
    static LRESULT CALLBACK SubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    // Behaviour
    void Relay(const MSG& message);
    void Wait(int tool, UINT delay);
    void ShowTool(int tool, POINT at);
    void Hide(EState next);
    void OnTimer(UINT_PTR id);
    UINT Delay(int which) const;

    // Drawing
    void Fit(POINT anchor, const RECT* centreUnder);
    void Paint(HDC dc);

    HWND m_hWnd;
    std::vector<CTool> m_aTools;
    EState m_eState = EState::Idle;
    int m_nCurrent = -1;           // the tool waited for, shown or popped
    bool m_bActive = true;
    bool m_bTracking = false;
    POINT m_ptTrack{};
    POINT m_ptLastMouse{-1, -1};
    std::string m_strShown;
    int m_anDelays[4] = {-1, -1, -1, -1};   // by TTDT_*; -1: the default
    COLORREF m_crBack = CLR_DEFAULT;
    COLORREF m_crText = CLR_DEFAULT;
    int m_nMaxWidth = -1;
    RECT m_rcMargin{};
    HFONT m_hFont = nullptr;
};

} // namespace platform::comctl
