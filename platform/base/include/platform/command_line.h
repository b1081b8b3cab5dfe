// Command lines split into arguments by the platform's rules, so that a
// program is started with exactly the arguments its command line names and
// no text ever passes through a shell.
//
// Rules (those of the platform's C run time): blanks (space, tab) separate
// arguments outside double quotes; a double quote toggles quoting; 2n
// backslashes before a quote give n backslashes and the quote toggles, 2n+1
// give n backslashes and a literal quote; other backslashes are literal; a
// doubled quote inside quotes is a literal quote. The program name (first
// argument of a whole command line) knows no escapes: quotes only group.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Arguments only (a parameters string: every argument follows the rules).
std::vector<std::string> SplitArguments(std::string_view arguments);

// A whole command line: the program name, then its arguments.
std::vector<std::string> SplitCommandLine(std::string_view commandLine);

// The program-name part of a command line: its text (quotes removed) and
// where the arguments begin.
struct tagPROGRAM_PART {
    std::string name;
    size_t argumentsAt;
};
tagPROGRAM_PART SplitProgramName(std::string_view commandLine);

} // namespace platform
