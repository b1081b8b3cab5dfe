/*
 * Splits a Windows-style command line into the program name and its arguments. The name is cut off
 * first under simpler quoting rules, and the offset where it ended tells the argument splitter
 * where to go on. The two steps must stay separate because a backslash before a quote is plain
 * text in the name but an escape in the arguments.
 */
#include <platform/command_line.h>

namespace platform {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

size_t SkipBlanks(std::string_view text, size_t at)
{
    while (at < text.size() && IsBlank(text[at]))
        ++at;
    return at;
}

} // namespace

tagPROGRAM_PART SplitProgramName(std::string_view commandLine)
{
    size_t at = SkipBlanks(commandLine, 0);
    std::string name;
    bool quoted = false;
    for (; at < commandLine.size(); ++at) {
        const char c = commandLine[at];
        // Quotes only switch blank handling and are dropped: "C:\My App\a.exe" -x gives C:\My
        // App\a.exe and offset 17.
        if (c == '"') {
            quoted = !quoted;
            continue;
        }
        if (IsBlank(c) && !quoted)
            break;
        name += c;
    }
    return {name, at};
}

std::vector<std::string> SplitArguments(std::string_view text)
{
    std::vector<std::string> arguments;
    size_t at = SkipBlanks(text, 0);
    while (at < text.size()) {
        std::string argument;
        bool quoted = false;
        while (at < text.size() && (quoted || !IsBlank(text[at]))) {
            size_t backslashes = 0;
            while (at < text.size() && text[at] == '\\') {
                ++backslashes;
                ++at;
            }
            if (at < text.size() && text[at] == '"') {
                // Before a quote, each pair of backslashes yields one, and an odd one left over
                // makes the quote literal: three backslashes and a quote give one backslash and a
                // quote.
                argument.append(backslashes / 2, '\\');
                if (backslashes % 2 == 1) {
                    argument += '"';
                } else if (quoted && at + 1 < text.size() && text[at + 1] == '"') {
                    // A doubled quote inside quotes is one literal quote, and the quoted part goes
                    // on.
                    argument += '"';
                    ++at;
                } else {
                    quoted = !quoted;
                }
                ++at;
                continue;
            }
            argument.append(backslashes, '\\');
            // Tested again because the backslash run may have ended at a blank or at the end of
            // the text.
            if (at < text.size() && (quoted || !IsBlank(text[at])))
                argument += text[at++];
        }
        // Also reached for a bare pair of quotes, which yields an empty argument.
        arguments.push_back(std::move(argument));
        at = SkipBlanks(text, at);
    }
    return arguments;
}

std::vector<std::string> SplitCommandLine(std::string_view commandLine)
{
    const tagPROGRAM_PART program = SplitProgramName(commandLine);
    if (program.name.empty() && program.argumentsAt >= commandLine.size())
        return {};
    std::vector<std::string> all{program.name};
    for (std::string& argument : SplitArguments(commandLine.substr(program.argumentsAt)))
        all.push_back(std::move(argument));
    return all;
}

} // namespace platform
