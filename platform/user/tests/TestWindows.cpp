/*
 * Implements the recorder, the two recording window classes and the fixture that the tests share.
 * A message to such a window enters RecordingProc, is appended to the single process-wide
 * recorder, and then goes to the test's handler or to DefWindowProcA. Because that recorder
 * outlives each test, the fixture empties it both before and after.
 */
#include "TestWindows.h"

#include <algorithm>

namespace user_test {

CRecorder& CRecorder::Instance()
{
    static CRecorder recorder;
    return recorder;
}

// Keeps arrival order and repeats, so a test can compare whole sequences. An empty filter lets
// every message of the window through.
std::vector<UINT> CRecorder::MessagesOf(HWND window, const std::vector<UINT>& interesting) const
{
    std::vector<UINT> out;
    for (const CRecorded& entry : m_messages) {
        if (entry.m_hWnd != window)
            continue;
        if (!interesting.empty()
            && std::find(interesting.begin(), interesting.end(), entry.m_nMessage) == interesting.end())
            continue;
        out.push_back(entry.m_nMessage);
    }
    return out;
}

int CRecorder::Count(HWND window, UINT message) const
{
    return static_cast<int>(std::count_if(m_messages.begin(), m_messages.end(), [&](const CRecorded& entry) {
        return entry.m_hWnd == window && entry.m_nMessage == message;
    }));
}

// Searches from the newest entry back and gives nullptr if there is none. The pointer leads into
// m_messages, so it holds only until the next message is recorded or the list is cleared.
const CRecorded* CRecorder::Last(HWND window, UINT message) const
{
    for (auto it = m_messages.rbegin(); it != m_messages.rend(); ++it) {
        if (it->m_hWnd == window && it->m_nMessage == message)
            return &*it;
    }
    return nullptr;
}

LRESULT CALLBACK RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    CRecorder& recorder = CRecorder::Instance();
    recorder.m_messages.push_back(CRecorded{window, message, wParam, lParam});
    auto found = recorder.m_handlers.find({window, message});
    if (found != recorder.m_handlers.end()) {
        Handler handler = found->second;   // the handler may replace itself
        return handler(window, message, wParam, lParam);
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

namespace {

void Register(const char* name, UINT style, HBRUSH brush)
{
    WNDCLASSA info{};
    info.style = style;
    info.lpfnWndProc = RecordingProc;
    // Gives room for two 8-byte slots, at offsets 0 and 8. The extra-bytes test in
    // WindowDataTest.cpp depends on this size.
    info.cbWndExtra = 16;
    info.hbrBackground = brush;
    info.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    info.lpszClassName = name;
    RegisterClassA(&info);
}

} // namespace

const char* RecordingClass()
{
    // Register returns nothing, so the comma operator supplies the true that initialises the
    // static. The initialiser runs on the first call only, which keeps the class from being
    // registered twice.
    static const bool registered = (Register("Rec", CS_DBLCLKS, reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1)), true);
    (void)registered;
    return "Rec";
}

const char* PlainClass()
{
    static const bool registered = (Register("RecPlain", 0, nullptr), true);
    (void)registered;
    return "RecPlain";
}

void WindowTest::SetUp()
{
    platform::clock::UseVirtual(10'000'000);
    platform::ui::Reset();
    // Handlers are keyed by window handle and may capture a test's locals by reference, so none
    // may remain for a later test.
    CRecorder::Instance().m_handlers.clear();
    CRecorder::Instance().Clear();
}

void WindowTest::TearDown()
{
    platform::ui::Reset();
    CRecorder::Instance().m_handlers.clear();
    CRecorder::Instance().Clear();
    platform::clock::UseReal();
}

HWND WindowTest::MakeTopLevel(RECT rect, DWORD style, DWORD exStyle, const char* text)
{
    // Turns edges into a size: RECT{100, 100, 400, 300} makes a window 300 wide and 200 high.
    HWND window = CreateWindowExA(exStyle, RecordingClass(), text, style, rect.left, rect.top, rect.right - rect.left,
                                  rect.bottom - rect.top, nullptr, nullptr, nullptr, nullptr);
    EXPECT_NE(window, nullptr);
    // Lets the messages that follow creation settle before the caller starts. MakeChild does not
    // do this, so a test that needs a quiet queue after it must run the loop itself.
    platform::ui::RunUntilIdle();
    return window;
}

HWND WindowTest::MakeChild(HWND parent, int id, RECT rect, DWORD style, DWORD exStyle, const char* className)
{
    // For a child window the menu argument is the control id, hence the cast.
    HWND window = CreateWindowExA(exStyle, className ? className : RecordingClass(), "", style, rect.left, rect.top,
                                  rect.right - rect.left, rect.bottom - rect.top, parent,
                                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
    EXPECT_NE(window, nullptr);
    return window;
}

} // namespace user_test
