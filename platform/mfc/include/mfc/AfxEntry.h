// The program's entry: the framework's main (library platform_mfc_main)
// starts the desktop's presenter and calls AfxWinMain with the program's
// instance and command line.
#pragma once

#include <string>

// The arguments (without the program name) as one command line that the
// platform's rules split back into exactly these arguments.
std::string AfxJoinArguments(int argc, const char* const* argv);
