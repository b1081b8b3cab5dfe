/*
 * Builds the parent and child windows of the control tests and reads back their state. Parent()
 * creates the window and the font on first use, and MakeControl relies on that call for both.
 * Notifications() keeps no list of its own but filters the shared recorder.
 */
#include "ControlTests.h"

namespace user_test {

void ControlTest::SetUp()
{
    WindowTest::SetUp();
    m_hParent = nullptr;
}

HWND ControlTest::Parent()
{
    if (m_hParent)
        return m_hParent;
    m_hParent = MakeTopLevel(RECT{100, 100, 500, 400}, WS_POPUP | WS_VISIBLE);
    m_hFont = CreateFontA(-11, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, 0, 0, 0, 0, "MS Shell Dlg");
    return m_hParent;
}

HWND ControlTest::MakeControl(const char* className, DWORD style, RECT rect, const char* text, int id)
{
    HWND control = CreateWindowExA(0, className, text, WS_CHILD | WS_VISIBLE | style, rect.left, rect.top,
                                   rect.right - rect.left, rect.bottom - rect.top, Parent(),
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
    EXPECT_NE(control, nullptr);
    SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(m_hFont), TRUE);
    platform::ui::RunUntilIdle();
    return control;
}

std::vector<int> ControlTest::Notifications(int id) const
{
    std::vector<int> codes;
    for (const CRecorded& message : CRecorder::Instance().m_messages) {
        // The low word of wParam is the control's id and the high word its notification code.
        if (message.m_hWnd == m_hParent && message.m_nMessage == WM_COMMAND && LOWORD(message.m_wParam) == id)
            codes.push_back(HIWORD(message.m_wParam));
    }
    return codes;
}

std::string WindowText(HWND window)
{
    // The extra byte is for the terminator; the returned count then trims it off, so "48000 Hz"
    // needs 9 bytes and ends as 8 characters.
    std::string text(static_cast<size_t>(GetWindowTextLengthA(window)) + 1, '\0');
    text.resize(static_cast<size_t>(GetWindowTextA(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

std::pair<int, int> Selection(HWND edit)
{
    DWORD start = 0;
    DWORD end = 0;
    // Passing pointers gives full 32-bit positions, where the packed return value has only 16 bits
    // for each.
    SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return {static_cast<int>(start), static_cast<int>(end)};
}

} // namespace user_test
