// Who receives input: the capture window, the focus window, the active
// (and foreground) top-level window; the state of keys and mouse buttons,
// the cursor and its position. One instance per process: the platform's
// state is per input queue and the system has one GUI thread.
#pragma once

#include "window/CWindow.h"

#include <array>
#include <mutex>

namespace platform::user {

class CInputState {
public:
    static CInputState& Instance();

    HWND Capture() const { return m_hCapture; }
    HWND Focus() const { return m_hFocus; }
    HWND Active() const { return m_hActive; }

    // These send the platform's notifications (WM_CAPTURECHANGED,
    // WM_KILLFOCUS/WM_SETFOCUS, WM_NCACTIVATE/WM_ACTIVATE/WM_ACTIVATEAPP)
    // and return the previous window.
    HWND SetCapture(HWND window);
    void ReleaseCapture();
    HWND SetFocus(HWND window);
    HWND SetActive(HWND window, WORD activateCode = WA_ACTIVE);

    // A window is going away: give up capture, focus and activation it holds.
    void ForgetWindow(CWindow& window);
    // Picks another top-level window to activate after `leaving` is hidden,
    // minimised or destroyed.
    void ActivateNextAfter(CWindow& leaving);

    // Key state as of the messages read (GetKeyState) and as of the last
    // input (GetAsyncKeyState). Index: virtual-key code.
    void SetKeyDown(BYTE virtualKey, bool down, bool synchronous);
    bool IsKeyDown(BYTE virtualKey, bool synchronous) const;
    bool IsKeyToggled(BYTE virtualKey) const;
    WORD MouseKeyFlags(bool synchronous) const;   // MK_* of buttons, Shift, Ctrl

    POINT CursorPos() const;
    void SetCursorPos(POINT point);
    HCURSOR Cursor() const { return m_hCursor; }
    HCURSOR SetCursor(HCURSOR cursor);
    int ShowCursor(bool show) { return m_nCursorCount += show ? 1 : -1; }
    int CursorShowCount() const { return m_nCursorCount; }

    UINT DoubleClickTime() const { return m_nDoubleClickTime; }
    void SetDoubleClickTime(UINT milliseconds) { m_nDoubleClickTime = milliseconds ? milliseconds : 500; }

    void CountBeep(UINT type)
    {
        ++m_nBeeps;
        m_nLastBeep = type;
    }
    int BeepCount() const { return m_nBeeps; }

    // Whether the last key or mouse button input came from the keyboard:
    // UIS_INITIALIZE shows or hides the keyboard cues by it.
    void NoteInputSource(bool keyboard) { m_bLastInputKeyboard = keyboard; }
    bool LastInputWasKeyboard() const { return m_bLastInputKeyboard; }

    // Back to the state of a fresh process (used between tests).
    void Reset();

private:
    CInputState() = default;

    HWND m_hCapture = nullptr;
    HWND m_hFocus = nullptr;
    HWND m_hActive = nullptr;
    std::array<BYTE, 256> m_abSyncKeys{};   // 0x80 down, 0x01 toggled
    std::array<BYTE, 256> m_abAsyncKeys{};
    mutable std::mutex m_cursorMutex;
    POINT m_ptCursor{512, 384};
    HCURSOR m_hCursor = nullptr;
    int m_nCursorCount = 0;
    UINT m_nDoubleClickTime = 500;
    int m_nBeeps = 0;
    UINT m_nLastBeep = 0;
    bool m_bLastInputKeyboard = false;
};

} // namespace platform::user
