// What the X11 presenter's tests share: an Xvfb server of their own and a
// loop that runs the desktop in real time until a condition holds.
#pragma once

#include <platform/ui_harness.h>

#include "../src/CX11Presenter.h"

#include <X11/Xlib.h>

#include <chrono>
#include <memory>
#include <string>
#include <sys/types.h>
#include <thread>

namespace x11_test {

// An Xvfb server on a free display number, stopped with the test.
class CXvfb {
public:
    bool Start(std::string& why, const char* screen = "1024x768x24");
    void Stop();
    ~CXvfb() { Stop(); }
    const std::string& Name() const { return m_strDisplay; }

private:
    pid_t m_pid = 0;
    std::string m_strDisplay;
};

// The presenter on the server at `scale`, retried while a busy server settles.
std::unique_ptr<platform::display::CX11Presenter> OpenPresenter(const CXvfb& server, int scale, std::string& error);

// Test windows paint themselves this green, which the X window then shows.
void PaintGreen(HWND window);
bool ShowsGreen(Display* display, Window window, int x, int y);

// Runs the desktop's loop in real time until `done` or the time is up.
template <typename Done>
bool PumpUntil(Done done, int milliseconds = 5000)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (std::chrono::steady_clock::now() < end) {
        platform::ui::RunUntilIdle();
        if (done())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

} // namespace x11_test
