/*
 * Keeps the flag that marks a console program and writes messages to standard error, each folded
 * into one line that starts with the program's name.
 */
#include <platform/console.h>

#include <atomic>
#include <cerrno>
#include <unistd.h>

namespace platform::console {

namespace {

std::atomic<bool> g_bConsole{false};

} // namespace

void DeclareConsoleProgram() { g_bConsole = true; }

bool IsConsoleProgram() { return g_bConsole; }

void WriteMessageLine(const std::string& caption, const std::string& text)
{
    std::string line = std::string(program_invocation_short_name) + ": " + caption + ": ";
    bool space = false;
    for (char c : text) {
        if (c == '\r' || c == '\n') {
            space = true;
            continue;
        }
        // The space waits for the next ordinary character, so trailing line breaks vanish and a
        // run of them gives one space.
        if (space && line.back() != ' ')
            line += ' ';
        space = false;
        line += c;
    }
    line += '\n';
    // One write, so lines of several threads never mix.
    size_t written = 0;
    while (written < line.size()) {
        const ssize_t n = write(STDERR_FILENO, line.data() + written, line.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        // The rest of the message is dropped, as the caller gets no status.
        if (n <= 0)
            return;
        written += static_cast<size_t>(n);
    }
}

} // namespace platform::console
