#include "X11TestSupport.h"

#include <X11/Xlib.h>

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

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
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The read end may itself be descriptor 3: close it before the copy.
    posix_spawn_file_actions_addclose(&actions, channel[0]);
    posix_spawn_file_actions_adddup2(&actions, channel[1], 3);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const int spawned = posix_spawn(&m_pid, binary.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(channel[1]);
    if (spawned != 0) {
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
