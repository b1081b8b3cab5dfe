// Console programs: the platform's counterpart of the console subsystem a
// program is linked for. A command-line tool has nobody to click a message
// box and often no screen, so in a console program the window system shows
// no box: it writes each one to standard error as one line,
// "<program>: <caption>: <text>" (line breaks of the text become spaces),
// and answers it at once with the box's default button.
//
// A program becomes one by the CMake line vantor_console_program(<target>),
// which makes it call DeclareConsoleProgram before main.
#pragma once

#include <string>

namespace platform::console {

void DeclareConsoleProgram();
bool IsConsoleProgram();

// The line of a message box, written to standard error whole.
void WriteMessageLine(const std::string& caption, const std::string& text);

} // namespace platform::console
