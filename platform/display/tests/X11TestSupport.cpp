#include "X11TestSupport.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace x11_test {

bool CXvfb::Start(std::string& why, const char* screen)
{
    const char* candidates[] = {"/usr/bin/Xvfb", "/usr/local/bin/Xvfb"};
    std::string binary;
    for (const char* candidate : candidates) {
        if (access(candidate, X_OK) == 0)
            binary = candidate;
    }
    if (binary.empty()) {
        why = "Xvfb is not installed (scripts/install-deps.sh installs it)";
        return false;
    }
    // -noreset: the check below is its first client, and a server that resets
    // when that one leaves refuses the next for a moment.
    // Xvfb picks a free display itself and writes its number to a pipe
    // (-displayfd), so test programs running at once never share one.
    int channel[2];
    if (pipe(channel) != 0) {
        why = "no pipe for Xvfb";
        return false;
    }
    std::vector<std::string> arguments = {binary, "-displayfd", "3", "-screen", "0", screen, "-nolisten", "tcp", "-noreset"};
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    // The server must not outlive a test program that dies, nor hold its
    // output open: it goes with its parent and writes nowhere.
    const int quiet = open("/dev/null", O_WRONLY | O_CLOEXEC);
    m_pid = fork();
    if (m_pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        dup2(channel[1], 3);
        dup2(quiet, 1);
        dup2(quiet, 2);
        execv(binary.c_str(), argv.data());
        _exit(127);
    }
    close(quiet);
    close(channel[1]);
    if (m_pid < 0) {
        close(channel[0]);
        m_pid = 0;
        why = "Xvfb could not be started";
        return false;
    }
    // The number arrives once the server takes connections (bounded wait).
    std::string number;
    pollfd ready{channel[0], POLLIN, 0};
    while (poll(&ready, 1, 10'000) > 0) {
        char c = 0;
        if (read(channel[0], &c, 1) != 1 || c == '\n')
            break;
        number += c;
    }
    close(channel[0]);
    if (!number.empty()) {
        m_strDisplay = ":" + number;
        if (Display* display = XOpenDisplay(m_strDisplay.c_str())) {
            XCloseDisplay(display);
            return true;
        }
    }
    Stop();
    why = "no Xvfb display could be started";
    return false;
}

void CXvfb::Stop()
{
    if (m_pid > 0) {
        kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
    }
    m_pid = 0;
}

void PaintGreen(HWND window)
{
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(window, &paint);
    RECT rect{};
    GetClientRect(window, &rect);
    HBRUSH brush = CreateSolidBrush(RGB(0, 160, 80));
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
    EndPaint(window, &paint);
}

// True when the X window shows the target's green at (x, y).
bool ShowsGreen(Display* display, Window window, int x, int y)
{
    XImage* image = XGetImage(display, window, x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image)
        return false;
    const unsigned long pixel = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    return pixel == 0x00A050;
}

std::unique_ptr<platform::display::CX11Presenter> OpenPresenter(const CXvfb& server, int scale, std::string& error)
{
    std::unique_ptr<platform::display::CX11Presenter> presenter;
    for (int attempt = 0; attempt < 40 && !presenter; ++attempt) {
        presenter = platform::display::CX11Presenter::Open(server.Name(), &error, scale);
        if (!presenter)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return presenter;
}

} // namespace x11_test
