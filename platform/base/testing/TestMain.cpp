// Shared main of the test programs: points the registry, the system root and
// the runtime folder at a scratch folder before any test runs, and lets the
// card's device layer start no daemon (VANTOR_DEVICE_MODE=attach).
#include <vantor_test/ScratchEnvironment.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {
std::string g_scratch;
std::atomic<int> g_counter{0};
} // namespace

namespace vantor_test {

const std::string& ScratchFolder() { return g_scratch; }

std::string MakeScratchSubfolder(const std::string& stem)
{
    std::string folder = g_scratch + "/" + stem + "-" + std::to_string(++g_counter);
    std::filesystem::create_directories(folder);
    return folder;
}

} // namespace vantor_test

int main(int argc, char** argv)
{
    namespace fs = std::filesystem;
    std::string base = fs::temp_directory_path().string() + "/vantor-test-XXXXXX";
    if (!mkdtemp(base.data())) {
        perror("mkdtemp");
        return 2;
    }
    g_scratch = base;
    fs::create_directories(g_scratch + "/runtime");
    fs::permissions(g_scratch + "/runtime", fs::perms::owner_all, fs::perm_options::replace);
    setenv("VANTOR_REGISTRY", (g_scratch + "/registry.db").c_str(), 1);
    setenv("VANTOR_SYSTEM_ROOT", (g_scratch + "/system").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (g_scratch + "/runtime").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (g_scratch + "/config").c_str(), 1);
    unsetenv("DISPLAY");
    // A test that opens the card gets its own daemon or embedded card, never
    // one started behind its back that would outlive it.
    setenv("VANTOR_DEVICE_MODE", "attach", 0);

    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    if (!std::getenv("VANTOR_KEEP_SCRATCH")) {
        std::error_code ignored;
        fs::remove_all(g_scratch, ignored);
    }
    return result;
}
