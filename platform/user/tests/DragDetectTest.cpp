// DragDetect: a press becomes a drag once the mouse leaves the drag rectangle.
#include "TestWindows.h"

using namespace user_test;

namespace {

using DragDetection = WindowTest;

// Each row makes a fresh window whose button-down handler calls DragDetect, then plays a gesture
// on it and compares the single stored answer.
TEST_F(DragDetection, OnlyLeavingTheRectangleWithTheButtonHeldIsADrag)
{
    struct Case {
        const char* name;
        std::function<void(POINT)> gesture;
        BOOL expected;
    };
    // With a drag width of 4, half is 2: a move of 3 is out and a move of 2 is still inside. The
    // same half serves vertically.
    const int half = GetSystemMetrics(SM_CXDRAG) / 2;
    const Case cases[] = {
        {"well out", [](POINT p) { platform::ui::Drag(p, POINT{p.x + 20, p.y}); }, TRUE},
        {"just out", [&](POINT p) { platform::ui::Drag(p, POINT{p.x, p.y - half - 1}, 1); }, TRUE},
        {"at the edge", [&](POINT p) { platform::ui::Drag(p, POINT{p.x + half, p.y + half}, 1); }, FALSE},
        {"released at once", [](POINT p) { platform::ui::Click(p); }, FALSE},
        {"escape first",
         [](POINT p) {
             // Queued before the press, because DragDetect holds the button-down handler until the
             // gesture is decided. The far move after Escape must no longer count.
             platform::ui::WhenIdle([p] {
                 platform::ui::MoveMouse(POINT{p.x + 1, p.y});
                 platform::ui::PressKey(VK_ESCAPE);
                 platform::ui::MoveMouse(POINT{p.x + 30, p.y});
                 platform::ui::Release(POINT{p.x + 30, p.y});
             });
             platform::ui::Press(p);
         },
         FALSE},
    };
    for (const Case& c : cases) {
        platform::ui::Reset();
        Recorder().Clear();
        HWND top = MakeTopLevel(RECT{100, 100, 400, 300});
        std::vector<BOOL> answers;
        On(top, WM_LBUTTONDOWN, [&](HWND window, UINT, WPARAM, LPARAM lParam) {
            POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            // The message carries client coordinates, but DragDetect expects a screen point.
            ClientToScreen(window, &point);
            answers.push_back(DragDetect(window, point));
            return LRESULT{0};
        });
        c.gesture(platform::ui::CenterOf(top));
        // Also guards the answers[0] below against an empty vector.
        ASSERT_EQ(answers.size(), 1u) << c.name;
        EXPECT_EQ(answers[0], c.expected) << c.name;
        EXPECT_EQ(GetCapture(), nullptr) << c.name;
    }
    // Outside a press there is nothing to follow.
    HWND top = MakeTopLevel(RECT{100, 100, 400, 300});
    // No button is down, so the call must answer at once instead of waiting.
    EXPECT_FALSE(DragDetect(top, POINT{200, 200}));
    EXPECT_FALSE(DragDetect(reinterpret_cast<HWND>(0x7777), POINT{200, 200}));
}

} // namespace
