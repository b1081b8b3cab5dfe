// vantor-rc SCRIPT OUTPUT.cpp: compiles a resource script (see
// CResourceScript.h) into a C++ source for the module's resource section.
#include "CResourceScript.h"
#include "CResourceWriter.h"

#include <platform/atomic_file.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

// Returns 2 for wrong usage and 1 when reading, compiling or writing fails.
int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: vantor-rc SCRIPT OUTPUT.cpp\n");
        return 2;
    }
    // Binary mode hands the script's line ends to Parse unchanged.
    std::ifstream input(argv[1], std::ios::binary);
    if (!input) {
        std::fprintf(stderr, "vantor-rc: cannot read %s\n", argv[1]);
        return 1;
    }
    std::stringstream text;
    text << input.rdbuf();
    vantor_rc::CResourceScript script;
    std::string error;
    if (!script.Parse(text.str(), argv[1], error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    // Reached only after the whole script has parsed, so a bad script leaves an existing output
    // file untouched.
    const std::string source = vantor_rc::SourceFor(vantor_rc::EncodeRecords(script.Resources()), "g_moduleResources");
    // Zero means success; another value is an error number that strerror can describe.
    if (const int failure = platform::files::WriteWholeFile(argv[2], source)) {
        std::fprintf(stderr, "vantor-rc: cannot write %s: %s\n", argv[2], std::strerror(failure));
        return 1;
    }
    return 0;
}
