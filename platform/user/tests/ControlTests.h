// Shared fixture of the standard controls' tests (the system classes EDIT,
// LISTBOX and COMBOBOX): a parent that records the notifications it gets,
// and helpers to read a control's state.
#pragma once

#include "TestWindows.h"

#include <string>
#include <vector>

namespace user_test {

struct ControlTest : WindowTest {
    void SetUp() override;

    // A visible popup at (100, 100), 400 x 300; its controls get the dialog font.
    HWND Parent();
    HWND MakeControl(const char* className, DWORD style, RECT rect, const char* text = "", int id = 100);
    // WM_COMMAND notification codes the parent received from control `id`, in order.
    std::vector<int> Notifications(int id = 100) const;
    void ClearNotifications() { Recorder().Clear(); }

    HWND m_hParent = nullptr;
    HFONT m_hFont = nullptr;
};

std::string WindowText(HWND window);
// The selection an edit reports (EM_GETSEL).
std::pair<int, int> Selection(HWND edit);

} // namespace user_test
