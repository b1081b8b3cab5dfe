// The command line of vantor-reg, run as a user would run it.
#include <platform/registry.h>
#include <vantor_test/ScratchEnvironment.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

// posix_spawn takes the child's environment as an argument. Handing it this process's environ is
// how the VANTOR_REGISTRY value put in place by SetUp reaches the tool.
extern char** environ;

namespace {

struct tagRUN {
    // Stays -1 when the tool could not be started or was ended by a signal, which equals none of
    // the exit codes the tests expect (0, 1 and 2).
    int nExit = -1;
    std::string strOut;
    std::string strErr;
};

class VantorRegCommand : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The scratch folder has to exist before the variable names a file in it, and the close
        // comes last, so that nothing opened under an earlier path is used by the test.
        m_strFolder = vantor_test::MakeScratchSubfolder("vantor-reg");
        setenv("VANTOR_REGISTRY", (m_strFolder + "/registry.db").c_str(), 1);
        platform::registry::CloseDatabase();
    }
    void TearDown() override { platform::registry::CloseDatabase(); }

    static std::string Slurp(const std::string& strPath)
    {
        // A file that cannot be opened reads as an empty string, not as an error.
        std::ifstream file(strPath, std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }

    // Runs the tool without a shell; output goes through files.
    tagRUN Run(std::vector<std::string> vecArguments)
    {
        // The tool must see what this process wrote.
        platform::registry::CloseDatabase();
        // With files in place of pipes, Run can wait for the tool first and read afterwards; a
        // long output cannot block the child on a full pipe.
        const std::string strOut = m_strFolder + "/out", strErr = m_strFolder + "/err";
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The actions are carried out in the child, where 1 and 2 are its standard output and
        // error. O_TRUNC matters because each Run of a test uses the same two files.
        posix_spawn_file_actions_addopen(&actions, 1, strOut.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addopen(&actions, 2, strErr.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const std::string strProgram = std::string(VANTOR_BINARY_DIR) + "/bin/vantor-reg";
        vecArguments.insert(vecArguments.begin(), strProgram);
        std::vector<char*> vecArgv;
        // The loop is by reference because argv holds pointers into these very strings. The
        // program name therefore goes in before it, and vecArguments must not change until the
        // spawn is done.
        for (std::string& strArgument : vecArguments)
            vecArgv.push_back(strArgument.data());
        vecArgv.push_back(nullptr);
        pid_t pid = 0;
        tagRUN run;
        // posix_spawn returns an error number, 0 meaning success. After a failure there is no
        // child to wait for and nExit keeps its -1.
        if (posix_spawn(&pid, strProgram.c_str(), &actions, nullptr, vecArgv.data(), environ) == 0) {
            int nStatus = 0;
            waitpid(pid, &nStatus, 0);
            run.nExit = WIFEXITED(nStatus) ? WEXITSTATUS(nStatus) : -1;
        }
        posix_spawn_file_actions_destroy(&actions);
        run.strOut = Slurp(strOut);
        run.strErr = Slurp(strErr);
        return run;
    }

    std::string m_strFolder;
};

TEST_F(VantorRegCommand, ImportExportDeleteAndHelp)
{
    const std::string strFile = m_strFolder + "/panel.reg";
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // tool reads it. The text is already in the form export writes, with the full root name, the
    // parent key's own section and eight dword digits, because it is compared byte for byte below.
    std::ofstream(strFile) << "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Software\\Korvane]\n\n"
                              "[HKEY_CURRENT_USER\\Software\\Korvane\\Vantor]\n\"Language\"=dword:00000407\n\n";
    tagRUN run = Run({"import", strFile});
    ASSERT_EQ(run.nExit, 0) << run.strErr;
    run = Run({"export", "HKCU\\Software\\Korvane"});
    EXPECT_EQ(run.nExit, 0);
    EXPECT_EQ(run.strOut, Slurp(strFile));

    // Only the parent key is named; its subkey Vantor has to go with it, which the search for
    // "Korvane" in the full export confirms.
    EXPECT_EQ(Run({"delete", "HKEY_CURRENT_USER\\Software\\Korvane"}).nExit, 0);
    run = Run({"export", "HKCU\\Software\\Korvane"});
    EXPECT_EQ(run.nExit, 1);
    EXPECT_NE(run.strErr.find("no such key"), std::string::npos) << run.strErr;
    // The whole registry holds the roots and nothing of the deleted key.
    run = Run({"export"});
    EXPECT_EQ(run.nExit, 0);
    EXPECT_NE(run.strOut.find("[HKEY_LOCAL_MACHINE]\n"), std::string::npos);
    EXPECT_NE(run.strOut.find("[HKEY_CURRENT_USER\\Software]\n"), std::string::npos);
    EXPECT_EQ(run.strOut.find("Korvane"), std::string::npos);

    run = Run({"--help"});
    EXPECT_EQ(run.nExit, 0);
    // rfind from position 0 can match only at the very start, so this tests a prefix.
    EXPECT_EQ(run.strOut.rfind("Usage: vantor-reg", 0), 0u);
}

TEST_F(VantorRegCommand, MistakesAreToldAndChangeNothing)
{
    struct Case {
        std::vector<std::string> vecArguments;
        int nExit;
        const char* pszMessage;
    };
    const std::string strBad = m_strFolder + "/bad.reg";
    std::ofstream(strBad) << "Windows Registry Editor Version 5.00\n[HKCU\\Software\\Half]\n\"a\"=dword:1\n\"b\"=dword:x\n";
    // Exit code 2 goes with a command line that is wrong in itself, 1 with a well-formed command
    // that could not be carried out.
    const std::vector<Case> vecCases = {
        {{}, 2, "a command is missing"},
        {{"frobnicate"}, 2, "unknown command: frobnicate"},
        {{"import"}, 2, "wrong number of arguments for import"},
        {{"delete", "HKCU"}, 1, "a root key cannot be deleted"},
        {{"delete", "Software\\Korvane"}, 1, "not a key name"},
        {{"delete", "HKCU\\Software\\Absent"}, 1, "no such key"},
        {{"import", m_strFolder + "/absent.reg"}, 1, "cannot read"},
        {{"import", strBad}, 1, "line 4: dword: needs"},
    };
    for (const Case& c : vecCases) {
        const tagRUN run = Run(c.vecArguments);
        EXPECT_EQ(run.nExit, c.nExit) << c.pszMessage;
        EXPECT_NE(run.strErr.find(c.pszMessage), std::string::npos) << run.strErr;
    }
    HKEY hKey = nullptr;
    // Looks from this process after the tool has run: the key of the bad file must not exist,
    // although its first value was valid.
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Half", 0, KEY_READ, &hKey), ERROR_FILE_NOT_FOUND);
}

} // namespace
