#include <mfc/AfxEntry.h>

namespace {

// One argument, quoted when it has blanks or quotes: 2n backslashes before
// a quote stand for n, and 2n+1 for n and a literal quote.
void AppendQuoted(std::string& line, const std::string& argument)
{
    if (!argument.empty() && argument.find_first_of(" \t\"") == std::string::npos) {
        line += argument;
        return;
    }
    line += '"';
    size_t nBackslashes = 0;
    for (char ch : argument) {
        if (ch == '\\') {
            ++nBackslashes;
            continue;
        }
        if (ch == '"')
            line.append(nBackslashes * 2 + 1, '\\');
        else
            line.append(nBackslashes, '\\');
        nBackslashes = 0;
        line += ch;
    }
    // Backslashes before the closing quote are doubled.
    line.append(nBackslashes * 2, '\\');
    line += '"';
}

} // namespace

std::string AfxJoinArguments(int argc, const char* const* argv)
{
    std::string line;
    for (int i = 1; i < argc; ++i) {
        if (i > 1)
            line += ' ';
        AppendQuoted(line, argv[i]);
    }
    return line;
}
