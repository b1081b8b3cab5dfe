/*
 * Implements the shared fixture: a parent window whose procedure logs scroll, command and
 * notification messages, and helpers that create controls and drive the mouse. The log and the
 * prepared answers are globals, because a window procedure has no access to the test object. SetUp
 * and TearDown clear both, so nothing carries over from one test to the next. Mouse helpers take
 * client coordinates and convert them to screen points before they reach the harness.
 */
#include "ComctlTest.h"

namespace comctl_test {

namespace {

std::vector<CHeard> g_heard;
std::map<UINT, NotifyAnswer> g_answers;

LRESULT CALLBACK ParentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        // The code is copied now because lParam points at the sender's record, which may be a
        // local variable that is gone when the test reads the log. Logging comes before the answer
        // runs, so an answer that calls Heard sees its own notification.
        g_heard.push_back(CHeard{message, wParam, lParam, header->code});
        auto found = g_answers.find(header->code);
        return found == g_answers.end() ? 0 : found->second(*header);
    }
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_COMMAND:
        g_heard.push_back(CHeard{message, wParam, lParam, 0});
        return 0;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

const char* ParentClass()
{
    // The static initialiser registers the class once per process, however many tests run.
    static const bool registered = [] {
        WNDCLASSA info{};
        info.lpfnWndProc = ParentProc;
        info.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        info.hCursor = LoadCursorA(nullptr, IDC_ARROW);
        info.lpszClassName = "ComctlTestParent";
        return RegisterClassA(&info) != 0;
    }();
    (void)registered;
    return "ComctlTestParent";
}

} // namespace

const char* TextClass()
{
    static const bool registered = [] {
        WNDCLASSA info{};
        info.lpfnWndProc = DefWindowProcA;
        info.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        info.lpszClassName = "ComctlTestText";
        return RegisterClassA(&info) != 0;
    }();
    (void)registered;
    return "ComctlTestText";
}

void ControlTest::SetUp()
{
    platform::clock::UseVirtual(10'000'000);
    platform::ui::Reset();
    InitCommonControls();
    g_heard.clear();
    g_answers.clear();
    RECT frame{0, 0, 400, 300};
    // Grows a 400 x 300 client area to the outer window size. Left and top can turn negative, so
    // the differences are used as width and height.
    AdjustWindowRectEx(&frame, WS_OVERLAPPEDWINDOW, FALSE, 0);
    m_hParent = CreateWindowExA(0, ParentClass(), "Controls", WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_CLIPCHILDREN, 100,
                                100, frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr, nullptr,
                                nullptr);
    ASSERT_NE(m_hParent, nullptr);
    platform::ui::RunUntilIdle();
}

void ControlTest::TearDown()
{
    // The reset comes before the clearing, so anything the parent hears during it is dropped too.
    platform::ui::Reset();
    g_heard.clear();
    g_answers.clear();
    platform::clock::UseReal();
}

HWND ControlTest::MakeControl(const char* className, DWORD style, RECT rect, int id, const char* text)
{
    HWND control = CreateWindowExA(0, className, text, style | WS_CHILD | WS_VISIBLE, rect.left, rect.top,
                                   rect.right - rect.left, rect.bottom - rect.top, m_hParent,
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
    // EXPECT rather than ASSERT, because ASSERT returns without a value and this function has to
    // return a handle.
    EXPECT_NE(control, nullptr) << className;
    platform::ui::RunUntilIdle();
    return control;
}

std::vector<CHeard> ControlTest::Heard(UINT message) const
{
    std::vector<CHeard> out;
    for (const CHeard& heard : g_heard) {
        // Message 0 means no filter; it cannot hide a real entry, since the parent does not log
        // message 0.
        if (!message || heard.m_nMessage == message)
            out.push_back(heard);
    }
    return out;
}

void ControlTest::Clear()
{
    // Drops the log but keeps the prepared answers, so a test can clear between steps without
    // setting them again.
    g_heard.clear();
}

void ControlTest::Answer(UINT code, NotifyAnswer answer)
{
    // A second answer for the same code replaces the first.
    g_answers[code] = std::move(answer);
}

void ControlTest::PressAt(HWND control, POINT client)
{
    // The pointer is moved first, so the control sees the mouse arrive before the button goes
    // down.
    platform::ui::MoveMouse(Screen(control, client));
    platform::ui::Press(Screen(control, client));
}

void ControlTest::MoveTo(HWND control, POINT client)
{
    platform::ui::MoveMouse(Screen(control, client));
}

void ControlTest::ReleaseAt(HWND control, POINT client)
{
    platform::ui::MoveMouse(Screen(control, client));
    platform::ui::Release(Screen(control, client));
}

void ControlTest::ClickAt(HWND control, POINT client)
{
    PressAt(control, client);
    ReleaseAt(control, client);
}

} // namespace comctl_test
