// WinExec and ShellExecuteA over CProgramStarter.
#include "ProgramStarter.h"

#include <platform/command_line.h>
#include <platform/path.h>
#include <platform/shell.h>
#include <shellapi.h>
#include <winbase.h>

#include <cctype>
#include <strings.h>
#include <sys/stat.h>

namespace {

using platform::CProgramStarter;

// Going through LONG sign-extends the value: with a 64-bit ULONG_PTR, 0x80000000 becomes
// 0xFFFFFFFF80000000, the form Win32 gives its predefined keys.
const HKEY ROOT_CLASSES = reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(static_cast<LONG>(0x80000000)));
const HKEY ROOT_MACHINE = reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(static_cast<LONG>(0x80000002)));
constexpr const char* APP_PATHS = "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\";
constexpr UINT_PTR SHELL_SUCCESS = 42; // any value above 32 means success

// The program is a host path that FindProgram has already found. The arguments leave out the
// program name, because Start supplies argv[0] itself.
struct tagCOMMAND {
    std::string hostProgram;
    std::vector<std::string> arguments;
};

// The program of a command line and its arguments. An unquoted program name
// with blanks is tried at each blank, shortest first, as the platform does
// ("\Program Files\x" is "\Program" with argument "Files\x" only when that
// program exists).
std::optional<tagCOMMAND> ParseCommand(std::string_view commandLine, DWORD& error)
{
    // The error is written only when no program is found, so callers set it to ERROR_SUCCESS
    // beforehand.
    const platform::tagPROGRAM_PART program = platform::SplitProgramName(commandLine);
    const size_t start = commandLine.find_first_not_of(" \t");
    const bool quoted = start != std::string_view::npos && commandLine[start] == '"';
    size_t end = program.argumentsAt;
    std::string name = program.name;
    while (true) {
        if (auto host = CProgramStarter::FindProgram(name))
            return tagCOMMAND{*host, platform::SplitArguments(commandLine.substr(end))};
        // Quotes fix where the name ends, so there is no longer candidate to try.
        if (quoted)
            break;
        const size_t next = commandLine.find_first_not_of(" \t", end);
        if (next == std::string_view::npos)
            break;
        // For "\Program Files\x /q" the second candidate starts at 0 and ends at the blank at 16,
        // giving "\Program Files\x" and leaving " /q" as arguments.
        end = commandLine.find_first_of(" \t", next);
        if (end == std::string_view::npos)
            end = commandLine.size();
        // A non-blank character was found above, so start is a real position here even though it
        // can be npos for a blank command line.
        name = std::string(commandLine.substr(start, end - start));
    }
    // The error describes the first, shortest candidate and not the last one tried.
    error = CProgramStarter::NotFoundError(program.name);
    return std::nullopt;
}

// Splits the association's command first and only then puts the document
// in place of %1, so a file name with quotes or blanks stays one argument.
std::optional<tagCOMMAND> AssociationCommand(const std::string& templateLine, const std::string& document,
                                             DWORD& error)
{
    auto command = ParseCommand(templateLine, error);
    if (!command)
        return std::nullopt;
    bool placed = false;
    for (std::string& argument : command->arguments) {
        for (const char* placeholder : {"%1", "%L", "%l"}) {
            for (size_t at; (at = argument.find(placeholder)) != std::string::npos;) {
                argument.replace(at, 2, document);
                placed = true;
            }
        }
    }
    // A command without a placeholder gets the document as its last argument.
    if (!placed)
        command->arguments.push_back(document);
    return command;
}

// "http://...", "mailto:..." (but not "C:\..."): a scheme of two or more
// characters before the colon.
bool IsUrl(std::string_view target)
{
    // A colon at 1 is a drive letter, as in "C:\x", and a colon at 0 has no scheme. What follows
    // the colon is not examined.
    const size_t colon = target.find(':');
    if (colon == std::string_view::npos || colon < 2 || !isalpha(static_cast<unsigned char>(target[0])))
        return false;
    for (size_t i = 1; i < colon; ++i) {
        const char c = target[i];
        if (!isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.')
            return false;
    }
    return true;
}

HINSTANCE ShellResult(UINT_PTR code) { return reinterpret_cast<HINSTANCE>(code); }

// ERROR_NO_ASSOCIATION has no case here and would become ERROR_BAD_FORMAT, so ShellExecuteA maps
// it before calling. Success needs its own value because ERROR_SUCCESS is 0, which a caller would
// read as a failure.
HINSTANCE ShellResultOf(DWORD error)
{
    switch (error) {
    case ERROR_SUCCESS:
        return ShellResult(SHELL_SUCCESS);
    case ERROR_FILE_NOT_FOUND:
        return ShellResult(SE_ERR_FNF);
    case ERROR_PATH_NOT_FOUND:
        return ShellResult(SE_ERR_PNF);
    case ERROR_ACCESS_DENIED:
        return ShellResult(SE_ERR_ACCESSDENIED);
    case ERROR_NOT_ENOUGH_MEMORY:
        return ShellResult(SE_ERR_OOM);
    default:
        return ShellResult(ERROR_BAD_FORMAT);
    }
}

// URLs, folders and documents without a file type go to the desktop's
// opener.
DWORD HandToDesktop(const std::string& target)
{
    const auto opener = CProgramStarter::FindOnHostPath("xdg-open");
    if (!opener)
        return ERROR_NO_ASSOCIATION;
    // The target travels as a single argument, so blanks or shell characters in it have no special
    // meaning. Success means that the opener started, not that it could show the target.
    return CProgramStarter::Start(*opener, {target});
}

bool IsFolder(const std::string& hostPath)
{
    struct stat info;
    return stat(hostPath.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::optional<std::string> FileTypeCommand(const std::string& hostPath)
{
    const std::string_view fileName = platform::path::FileName(hostPath);
    // The last dot counts, so "a.tar.gz" is looked up as ".gz". A name whose only dot comes first,
    // such as ".profile", has no file type.
    const size_t dot = fileName.rfind('.');
    if (dot == std::string_view::npos || dot == 0)
        return std::nullopt;
    // The lookup takes two steps: the extension's default value names a type, and the type's key
    // holds the command. A missing or empty type ends it with nullopt.
    const auto type = platform::shell::ReadRegistryDefault(ROOT_CLASSES, std::string(fileName.substr(dot)));
    if (!type || type->empty())
        return std::nullopt;
    return platform::shell::ReadRegistryDefault(ROOT_CLASSES, *type + "\\shell\\open\\command");
}

// "open" on a file: a program runs with the parameters, a document runs its
// file type's command or goes to the desktop.
DWORD OpenFile(const std::string& file, const std::string& parameters, const std::string& hostFolder)
{
    std::string hostPath;
    // Only a bare name is searched for, first by FindProgram and then under App Paths. FindProgram
    // does not ask for execute permission, so it finds a bare document name too.
    const bool bareName = file.find_first_of("\\/") == std::string::npos;
    if (!bareName && file[0] != '\\' && file[0] != '/' && !hostFolder.empty())
        hostPath = platform::path::ResolveHost(platform::path::FromHost(hostFolder) + "\\" + file);
    else if (!bareName)
        hostPath = platform::path::ResolveHost(file);
    else if (auto found = CProgramStarter::FindProgram(file, hostFolder))
        hostPath = *found;
    else if (auto registered = platform::shell::ReadRegistryDefault(ROOT_MACHINE, APP_PATHS + file))
        hostPath = platform::path::ResolveHost(*registered);
    else
        return ERROR_FILE_NOT_FOUND;

    if (IsFolder(hostPath))
        return HandToDesktop(hostPath);
    struct stat info;
    // Paths that did not come from FindProgram have only been resolved so far, so this is where a
    // missing file shows.
    if (stat(hostPath.c_str(), &info) != 0)
        return CProgramStarter::NotFoundError(platform::path::FromHost(hostPath));
    // Execute permission, not the extension, tells a program from a document, and it is tested
    // before any file type is looked up. The parameters go to a program only; a document's command
    // does not receive them.
    if (CProgramStarter::IsExecutableFile(hostPath))
        return CProgramStarter::Start(hostPath, platform::SplitArguments(parameters), hostFolder);
    if (const auto commandLine = FileTypeCommand(hostPath)) {
        DWORD error = ERROR_SUCCESS;
        const auto command = AssociationCommand(*commandLine, hostPath, error);
        // Without a command, the error is the one ParseCommand stored for the association's
        // program.
        return command ? CProgramStarter::Start(command->hostProgram, command->arguments, hostFolder) : error;
    }
    return HandToDesktop(hostPath);
}

} // namespace

extern "C" UINT WINAPI WinExec(LPCSTR commandLine, UINT)
{
    if (!commandLine) {
        return ERROR_FILE_NOT_FOUND;
    }
    DWORD error = ERROR_SUCCESS;
    const auto command = ParseCommand(commandLine, error);
    // No folder is passed, so the child starts in the current folder.
    if (command)
        error = CProgramStarter::Start(command->hostProgram, command->arguments);
    // WinExec callers take values above 31 as success. Errors without a case of their own, such as
    // ERROR_ACCESS_DENIED, are reported as ERROR_BAD_FORMAT.
    switch (error) {
    case ERROR_SUCCESS:
        return 33;
    case ERROR_NOT_ENOUGH_MEMORY:
        return 0;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return error;
    default:
        return ERROR_BAD_FORMAT;
    }
}

extern "C" HINSTANCE WINAPI ShellExecuteA(HWND, LPCSTR verb, LPCSTR file, LPCSTR parameters, LPCSTR directory, INT)
{
    // A null or empty verb counts as "open"; other verbs are refused before the file is looked at.
    if (verb && *verb && strcasecmp(verb, "open") != 0)
        return ShellResult(SE_ERR_NOASSOC);
    if (!file || !*file)
        return ShellResult(SE_ERR_FNF);
    // URLs are handled before the directory is checked, so the directory and the parameters play
    // no part for them.
    if (IsUrl(file)) {
        const DWORD error = HandToDesktop(file);
        return error == ERROR_NO_ASSOCIATION ? ShellResult(SE_ERR_NOASSOC) : ShellResultOf(error);
    }
    std::string hostFolder;
    if (directory && *directory) {
        hostFolder = platform::path::ResolveHost(directory);
        // A bad directory is reported here as a missing path, before anything is searched or
        // started.
        if (!IsFolder(hostFolder))
            return ShellResult(SE_ERR_PNF);
    }
    const DWORD error = OpenFile(file, parameters ? parameters : "", hostFolder);
    return error == ERROR_NO_ASSOCIATION ? ShellResult(SE_ERR_NOASSOC) : ShellResultOf(error);
}
