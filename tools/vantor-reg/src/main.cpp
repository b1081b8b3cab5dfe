// vantor-reg: exports, imports and deletes registry keys from the command
// line, for users and for tests.
#include "CRegExporter.h"
#include "CRegFileParser.h"
#include "CRegImporter.h"
#include "CRegKeyPath.h"
#include "RegText.h"

#include <platform/registry.h>
#include <shlwapi.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr int EXIT_FAILED = 1;
constexpr int EXIT_USAGE = 2;

const char* const USAGE_TEXT =
    "Usage: vantor-reg COMMAND [ARGUMENT]\n"
    "\n"
    "Reads and changes the registry of the Vantor platform\n"
    "(the database named by VANTOR_REGISTRY, else $XDG_CONFIG_HOME/vantor/registry.db).\n"
    "\n"
    "Commands:\n"
    "  export [KEY]   write KEY and everything below it to standard output as a\n"
    "                 .reg file (\"Windows Registry Editor Version 5.00\", UTF-8);\n"
    "                 without KEY the whole registry\n"
    "  import FILE    apply a .reg file (FILE - reads standard input); all of it\n"
    "                 or, at the first error, nothing\n"
    "  delete KEY     delete KEY with all its subkeys and values\n"
    "  --help         show this text\n"
    "\n"
    "KEY is a full key name such as HKEY_CURRENT_USER\\Software\\Korvane\n"
    "(HKLM, HKCU, HKU, HKCC and HKCR may stand for the root names).\n"
    "Exit status: 0 done, 1 failed, 2 wrong usage.\n";

// Returns the exit status so that main can end with "return Usage(...)". The text goes to stderr,
// which keeps a redirected export free of it.
int Usage(const char* pszProblem)
{
    std::fprintf(stderr, "vantor-reg: %s\n\n%s", pszProblem, USAGE_TEXT);
    return EXIT_USAGE;
}

int Failed(const std::string& strMessage)
{
    std::fprintf(stderr, "vantor-reg: %s\n", strMessage.c_str());
    return EXIT_FAILED;
}

// Command line text is taken as UTF-8, but registry names are in the active code page, so the
// conversion comes before the root name is looked up. The messages quote pszArgument as it was
// typed. On FALSE, pstrError is set and pPath is not to be used.
BOOL ParseKeyArgument(const char* pszArgument, CRegKeyPath* pPath, std::string* pstrError)
{
    std::string strAnsi;
    if (!Utf8ToAnsi(pszArgument, &strAnsi)) {
        *pstrError = std::string("the key name cannot be written in code page ") + std::to_string(GetACP());
        return FALSE;
    }
    if (!CRegKeyPath::Parse(strAnsi, pPath)) {
        *pstrError = std::string("not a key name: ") + pszArgument + " (it must start with a root such as HKEY_CURRENT_USER)";
        return FALSE;
    }
    return TRUE;
}

// Gathers the whole export in strOut and prints it only after the transaction succeeded, so a
// failure halfway leaves no partial file on standard output.
int Export(const char* pszKey)
{
    std::string strOut;
    CRegExporter exporter(strOut);
    exporter.WriteHeader();
    // One read transaction keeps the export consistent while others write.
    const LONG lResult = platform::registry::Transact([&]() -> LONG {
        if (!pszKey) {
            size_t cRoots = 0;
            const tagROOT_NAME* pRoots = CRegKeyPath::StoredRoots(&cRoots);
            for (size_t i = 0; i < cRoots; ++i) {
                // The empty path means the root itself, so each call covers one whole root. The
                // first error ends the walk.
                if (LONG lError = exporter.ExportKey(pRoots[i].hRoot, ""))
                    return lError;
            }
            return ERROR_SUCCESS;
        }
        CRegKeyPath path;
        std::string strError;
        // The callback can return only an error code, so the code is chosen to be one that
        // RegistryErrorText words as "invalid key path".
        if (!ParseKeyArgument(pszKey, &path, &strError))
            return ERROR_BAD_PATHNAME;
        return exporter.ExportKey(path.Root(), path.SubPath());
    });
    if (lResult != ERROR_SUCCESS)
        return Failed(std::string("cannot export ") + (pszKey ? pszKey : "the registry") + ": " +
                      RegistryErrorText(lResult));
    std::fwrite(strOut.data(), 1, strOut.size(), stdout);
    // fwrite may only fill the buffer. A full disk or a closed pipe can show up first at the
    // flush, so its result decides the exit status.
    return std::fflush(stdout) == 0 ? EXIT_SUCCESS : Failed("cannot write to standard output");
}

int Import(const char* pszFile)
{
    std::string strFile;
    if (std::strcmp(pszFile, "-") == 0) {
        strFile.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    } else {
        // Binary mode hands the bytes to the parser unchanged, which UTF-16 input depends on.
        std::ifstream file(pszFile, std::ios::binary);
        if (!file)
            return Failed(std::string("cannot read ") + pszFile + ": " + std::strerror(errno));
        strFile.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    std::vector<tagREG_OPERATION> vecOperations;
    std::string strError;
    // The parser sees the complete file before the registry is touched. Its message does not say
    // that nothing was imported, so that is added here; the message from Apply below already ends
    // with it.
    if (!CRegFileParser::Parse(strFile, &vecOperations, &strError))
        return Failed(std::string(pszFile) + ": " + strError + "; nothing was imported");
    if (!CRegImporter::Apply(vecOperations, &strError))
        return Failed(std::string(pszFile) + ": " + strError);
    return EXIT_SUCCESS;
}

int Delete(const char* pszKey)
{
    CRegKeyPath path;
    std::string strError;
    if (!ParseKeyArgument(pszKey, &path, &strError))
        return Failed(strError);
    // With an empty path the delete below would be aimed at the root and everything under it, so
    // "HKCU" and "HKCU\" are both refused.
    if (path.SubPath().empty())
        return Failed(std::string("a root key cannot be deleted: ") + pszKey);
    // Unlike a [-key] line in an imported file, a key that does not exist is a failure here and is
    // reported as "no such key or value".
    const DWORD dwResult = SHDeleteKeyA(path.Root(), path.SubPath().c_str());
    if (dwResult != ERROR_SUCCESS)
        return Failed(std::string("cannot delete ") + pszKey + ": " + RegistryErrorText(static_cast<LONG>(dwResult)));
    return EXIT_SUCCESS;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return Usage("a command is missing");
    const std::string strCommand = argv[1];
    if (strCommand == "--help" || strCommand == "-h") {
        std::fputs(USAGE_TEXT, stdout);
        return EXIT_SUCCESS;
    }
    // argc counts the program and the command too: 2 is a bare "export" for the whole registry, 3
    // is an export with KEY.
    if (strCommand == "export" && argc <= 3)
        return Export(argc == 3 ? argv[2] : nullptr);
    if (strCommand == "import" && argc == 3)
        return Import(argv[2]);
    if (strCommand == "delete" && argc == 3)
        return Delete(argv[2]);
    // A known command gets this far only with a wrong argument count, because the matching cases
    // returned above. This check must therefore stay below them and ahead of the unknown command
    // message.
    if (strCommand == "export" || strCommand == "import" || strCommand == "delete")
        return Usage(("wrong number of arguments for " + strCommand).c_str());
    return Usage(("unknown command: " + strCommand).c_str());
}
