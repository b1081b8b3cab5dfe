// Shared fixture of the common-control tests: a fresh desktop on the
// virtual clock and a parent window that records what its controls tell it
// (scroll messages, notifications, commands) and can answer notifications.
#pragma once

#include <commctrl.h>
#include <platform/clock.h>
#include <platform/ui_harness.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <vector>

namespace comctl_test {

struct CHeard {
    UINT m_nMessage;
    WPARAM m_wParam;
    LPARAM m_lParam;
    UINT m_nCode;   // the notification code for WM_NOTIFY
};

using NotifyAnswer = std::function<LRESULT(const NMHDR&)>;

// A plain window class that only keeps its text (a buddy, a stand-in page).
const char* TextClass();

struct ControlTest : ::testing::Test {
    void SetUp() override;
    void TearDown() override;

    // A visible top-level parent at (100, 100) with a 400 x 300 client area.
    HWND Parent() const { return m_hParent; }
    HWND MakeControl(const char* className, DWORD style, RECT rect, int id = 100, const char* text = "");

    // What the parent heard since the last Clear, optionally one message.
    std::vector<CHeard> Heard(UINT message = 0) const;
    void Clear();
    // Answer for a WM_NOTIFY code (unanswered codes get 0).
    void Answer(UINT code, NotifyAnswer answer);

    POINT Screen(HWND control, POINT client) const { return platform::ui::ClientToScreenPoint(control, client); }
    void PressAt(HWND control, POINT client);
    void MoveTo(HWND control, POINT client);
    void ReleaseAt(HWND control, POINT client);
    void ClickAt(HWND control, POINT client);

    HWND m_hParent = nullptr;
};

} // namespace comctl_test
