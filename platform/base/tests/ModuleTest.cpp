/*
 * Loads copies of a small probe module to check the search order, name matching, reference
 * counting and error codes of the module calls. The fixture places the copies and removes them
 * after each test, and the probe's exported counter shows whether a load really started afresh.
 * Paths cross between two forms: files are placed by host path, while the module calls report the
 * platform's form, so expected values go through FromHost. The remaining tests need no probe and
 * look at the running program and a library it was linked with.
 */
#include <platform/module.h>
#include <platform/path.h>
#include <platform/system.h>
#include <windows.h>

#include <vantor_test/ScratchEnvironment.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using ProbeFunction = int (*)();

// Null if the module does not export the function. The pointer is valid only while the module
// stays loaded.
ProbeFunction ProbeOf(HMODULE module)
{
    return reinterpret_cast<ProbeFunction>(reinterpret_cast<void*>(GetProcAddress(module, "ProbeConstructions")));
}

// Copies of the probe module under a name unique to this test process
// (tests of one program run as separate processes, possibly in parallel).
class ModuleTest : public ::testing::Test {
protected:
    // Copies may lie in the program folder, which outlives the test run, so they are removed one
    // by one. Removal errors are ignored so that cleanup cannot fail a test.
    void TearDown() override
    {
        std::error_code ignored;
        for (const fs::path& copy : m_copies)
            fs::remove(copy, ignored);
    }

    // Returns the host path and records the copy for TearDown. If the copy fails, copy_file throws
    // and the test fails there.
    std::string PlaceProbe(const std::string& folder, const std::string& fileName)
    {
        const fs::path target = fs::path(folder) / fileName;
        fs::copy_file(BASE_PROBE_MODULE, target, fs::copy_options::overwrite_existing);
        m_copies.push_back(target);
        return target.string();
    }

    // For example "Order-4711.ax" in process 4711. Needed for folders that parallel test processes
    // share; a scratch subfolder is unique already.
    static std::string UniqueName(const char* stem, const char* extension)
    {
        return std::string(stem) + "-" + std::to_string(getpid()) + extension;
    }

    // An unknown module has length 0 and gives an empty string.
    static std::string FileNameOf(HMODULE module)
    {
        char path[MAX_PATH];
        const DWORD length = GetModuleFileNameA(module, path, sizeof path);
        return std::string(path, length);
    }

    std::vector<fs::path> m_copies;
};

TEST_F(ModuleTest, ProgramFolderComesBeforeTheSystemFolder)
{
    const std::string name = UniqueName("Order", ".ax");
    PlaceProbe(platform::system::System32Folder(), name);
    // Both copies have the same name and contents, so only the reported path can tell which one
    // was loaded.
    const std::string inProgramFolder = PlaceProbe(platform::module::ProgramFolder(), name);

    // A bare name without a folder is what starts the search.
    HMODULE module = LoadLibraryA(name.c_str());
    ASSERT_NE(module, nullptr) << GetLastError();
    EXPECT_EQ(FileNameOf(module), platform::path::FromHost(inProgramFolder));
    EXPECT_TRUE(FreeLibrary(module));
}

TEST_F(ModuleTest, SystemFolderNamesWithoutCaseAndDefaultExtension)
{
    const std::string stem = "Sys-" + std::to_string(getpid());
    const std::string inSystem = PlaceProbe(platform::system::System32Folder(), stem + ".dll");

    // File names compare without case; no extension means ".dll".
    std::string upper = stem;
    // toupper is defined only for unsigned char values and EOF, hence the inner cast.
    for (char& c : upper)
        c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    HMODULE module = LoadLibraryA(upper.c_str());
    ASSERT_NE(module, nullptr) << GetLastError();
    EXPECT_EQ(FileNameOf(module), platform::path::FromHost(inSystem));
    // GetModuleHandleA adds no reference, so the single FreeLibrary below balances the load.
    EXPECT_EQ(GetModuleHandleA((stem + ".DLL").c_str()), module);
    EXPECT_TRUE(FreeLibrary(module));
}

TEST_F(ModuleTest, LoadingTwiceCountsReferences)
{
    const std::string folder = vantor_test::MakeScratchSubfolder("modules");
    const std::string path = platform::path::FromHost(PlaceProbe(folder, "Counted.ax"));

    HMODULE first = LoadLibraryA(path.c_str());
    ASSERT_NE(first, nullptr);
    ProbeFunction constructions = ProbeOf(first);
    ASSERT_NE(constructions, nullptr);
    // One construction per load is the baseline for the reload check below.
    EXPECT_EQ(constructions(), 1);

    HMODULE second = LoadLibraryA(path.c_str());
    // The same path yields the same handle, now with two references.
    EXPECT_EQ(second, first);
    // Drops one of two references; the handle stays valid under both names, first and second.
    EXPECT_TRUE(FreeLibrary(first));
    EXPECT_EQ(GetModuleHandleA("counted.AX"), first) << "one reference left: still loaded";
    EXPECT_TRUE(FreeLibrary(second));

    SetLastError(0);
    EXPECT_EQ(GetModuleHandleA("Counted.ax"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
    EXPECT_FALSE(FreeLibrary(first)) << "no reference left to drop";

    // Loaded afresh: the module's statics start over.
    HMODULE third = LoadLibraryA(path.c_str());
    ASSERT_NE(third, nullptr);
    // The function must be looked up again, because the old pointer died with the unloaded module.
    constructions = ProbeOf(third);
    // A count of 2 would mean that the old image had stayed in memory.
    EXPECT_EQ(constructions(), 1);
    EXPECT_TRUE(FreeLibrary(third));
}

TEST_F(ModuleTest, FailuresSetThePlatformsErrors)
{
    const std::string folder = vantor_test::MakeScratchSubfolder("broken");
    const std::string notAModule = folder + "/Broken.ax";
    // The file exists but is plain text, which separates a bad format from a missing module.
    FILE* file = fopen(notAModule.c_str(), "w");
    ASSERT_NE(file, nullptr);
    fputs("not an executable", file);
    fclose(file);

    // The last row names a module that exists but cannot have its imports resolved, so it reports
    // a missing procedure, not a missing module.
    struct {
        std::string name;
        DWORD error;
    } const cases[] = {
        {"Missing-Module.ax", ERROR_MOD_NOT_FOUND},
        {platform::path::FromHost(folder) + "\\Absent.ax", ERROR_MOD_NOT_FOUND},
        {platform::path::FromHost(notAModule), ERROR_BAD_EXE_FORMAT},
        {platform::path::FromHost(BASE_MISSING_IMPORT_MODULE), ERROR_PROC_NOT_FOUND},
    };
    for (const auto& c : cases) {
        // Cleared for each row, so the error checked below cannot be left over from the row
        // before.
        SetLastError(0);
        EXPECT_EQ(LoadLibraryA(c.name.c_str()), nullptr) << c.name;
        EXPECT_EQ(GetLastError(), c.error) << c.name;
    }

    const std::string probe = PlaceProbe(folder, "Probe.ax");
    HMODULE module = LoadLibraryA(probe.c_str());
    ASSERT_NE(module, nullptr);
    SetLastError(0);
    EXPECT_EQ(GetProcAddress(module, "DllRegisterServer"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
    // A small integer in place of the name is how Windows passes an ordinal; it must be recognised
    // before it is read as a string.
    EXPECT_EQ(GetProcAddress(module, reinterpret_cast<LPCSTR>(1)), nullptr) << "ordinals do not exist";
    EXPECT_TRUE(FreeLibrary(module));

    char path[MAX_PATH];
    // The handle went stale with the FreeLibrary above, so both lookups must refuse it.
    EXPECT_EQ(GetModuleFileNameA(module, path, sizeof path), 0u) << "unloaded handle";
    EXPECT_EQ(GetProcAddress(module, "ProbeConstructions"), nullptr);
}

TEST(ModuleFileName, RunningProgramAndTruncation)
{
    // Presented as the platform's program file: with ".exe".
    const std::string expected = platform::path::FromHost(platform::module::ProgramPath()) + ".exe";
    // Fatal checks, because front() and the substr calls below rely on a non-empty path.
    ASSERT_GT(expected.size(), 4u);
    ASSERT_EQ(expected.front(), '\\');
    EXPECT_EQ(platform::path::ResolveHost(expected), platform::module::ProgramPath()) << "and names the program";
    // The graph log beside the program: the three characters after the last dot.
    EXPECT_EQ(platform::path::FileName(expected.substr(0, expected.rfind('.') + 1) + "log"),
              std::string(platform::path::FileName(platform::module::ProgramPath())) + ".log");

    char path[MAX_PATH];
    // The returned length leaves out the terminator.
    EXPECT_EQ(GetModuleFileNameA(nullptr, path, sizeof path), expected.size());
    EXPECT_EQ(path, expected);
    // A null name means the running program, which must also be found under its ".exe" name.
    EXPECT_EQ(GetModuleHandleA(nullptr), GetModuleHandleA(std::string(platform::path::FileName(expected)).c_str()));

    // A buffer one short: cut to size - 1, terminated, result = size.
    const DWORD shortSize = static_cast<DWORD>(expected.size());
    // Four spare bytes filled with 'x' make a write past the stated size visible.
    std::string buffer(shortSize + 4, 'x');
    SetLastError(0);
    // A path of 20 characters needs 21 bytes; given 20, the call stores 19 and the terminator and
    // returns 20.
    EXPECT_EQ(GetModuleFileNameA(nullptr, buffer.data(), shortSize), shortSize);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(std::string(buffer.c_str()), expected.substr(0, shortSize - 1));
    EXPECT_EQ(buffer[shortSize], 'x') << "nothing written past the buffer";
}

TEST(ModuleHandle, FindsLibrariesTheProgramWasLinkedWith)
{
    // This library was loaded at program start, not by LoadLibraryA. The lookup takes no
    // reference, so nothing is freed here.
    HMODULE base = GetModuleHandleA("libplatform_base.so");
    ASSERT_NE(base, nullptr);
    char path[MAX_PATH];
    ASSERT_GT(GetModuleFileNameA(base, path, sizeof path), 0u);
    EXPECT_EQ(platform::path::FileName(path), "libplatform_base.so");
    EXPECT_NE(GetProcAddress(base, "GetTickCount"), nullptr);
}

} // namespace
