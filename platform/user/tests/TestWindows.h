// Shared fixture of the window-system tests: a fresh desktop on the virtual
// clock, and a window class that records its messages and lets a test
// override the answer to any of them.
#pragma once

#include <platform/clock.h>
#include <platform/ui_harness.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace user_test {

struct CRecorded {
    HWND m_hWnd;
    UINT m_nMessage;
    WPARAM m_wParam;
    LPARAM m_lParam;
};

// Handlers by window and message; unhandled messages go to DefWindowProcA.
using Handler = std::function<LRESULT(HWND, UINT, WPARAM, LPARAM)>;

class CRecorder {
public:
    static CRecorder& Instance();
    std::vector<CRecorded> m_messages;
    std::map<std::pair<HWND, UINT>, Handler> m_handlers;

    void Clear() { m_messages.clear(); }
    // Messages of one window, optionally only those in `interesting`.
    std::vector<UINT> MessagesOf(HWND window, const std::vector<UINT>& interesting = {}) const;
    int Count(HWND window, UINT message) const;
    const CRecorded* Last(HWND window, UINT message) const;
};

LRESULT CALLBACK RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

using platform::ui::InSteps;

// Class names registered once per program: "Rec" (CS_DBLCLKS, white brush)
// and "RecPlain" (no double clicks, no brush).
const char* RecordingClass();
const char* PlainClass();

struct WindowTest : ::testing::Test {
    void SetUp() override;
    void TearDown() override;

    HWND MakeTopLevel(RECT rect, DWORD style = WS_OVERLAPPEDWINDOW | WS_VISIBLE, DWORD exStyle = 0,
                      const char* text = "Top");
    HWND MakeChild(HWND parent, int id, RECT rect, DWORD style = WS_CHILD | WS_VISIBLE, DWORD exStyle = 0,
                   const char* className = nullptr);
    void On(HWND window, UINT message, Handler handler)
    {
        CRecorder::Instance().m_handlers[{window, message}] = std::move(handler);
    }
    CRecorder& Recorder() { return CRecorder::Instance(); }
};

} // namespace user_test
