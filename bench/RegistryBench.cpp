// Registry cycles as the panel performs them (one CRegistryKey operation
// each): open-query-close and open-or-create-set-close, every set one
// committed transaction. Each benchmark starts on a fresh database; with
// Arg(1) a second process keeps writing other values of the same key
// meanwhile, and its own commit rate is reported too.
#include <platform/registry.h>
#include <windows.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const char* const BENCH_KEY = "Software\\Korvane\\Vantor\\Settings";

// Set by the SIGTERM handler in the forked writer. The parent has its own copy after the fork,
// which stays 0.
volatile sig_atomic_t g_bStop = 0;

// Opens the key and creates it only when opening fails, so on a fresh database the first call
// creates it and later calls take the shorter path. Returns ERROR_REGISTRY_IO_FAILED when neither
// works, otherwise the result of the set.
LONG OpenOrCreateSet(const char* pszValue, DWORD dwValue)
{
    HKEY hKey = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, BENCH_KEY, 0, KEY_ALL_ACCESS, &hKey) != ERROR_SUCCESS &&
        RegCreateKeyExA(HKEY_CURRENT_USER, BENCH_KEY, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &hKey, nullptr) !=
            ERROR_SUCCESS)
        return ERROR_REGISTRY_IO_FAILED;
    const LONG lResult =
        RegSetValueExA(hKey, pszValue, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dwValue), sizeof dwValue);
    RegCloseKey(hKey);
    return lResult;
}

// A fresh database, and optionally a second process writing to it.
class CBenchRegistry {
public:
    explicit CBenchRegistry(bool bOtherWriter)
    {
        char szFolder[] = "/tmp/vantor-registry-bench-XXXXXX";
        m_strFolder = mkdtemp(szFolder);
        // The variable is set before the database is closed, so that the next registry call opens
        // the new file and not one left over from an earlier run.
        setenv("VANTOR_REGISTRY", (m_strFolder + "/registry.db").c_str(), 1);
        platform::registry::CloseDatabase();
        // Creates the key and the value that BM_OpenQueryClose reads, before a second process
        // exists.
        OpenOrCreateSet("Language", 1031);
        if (!bOtherWriter)
            return;
        if (pipe(m_aPipe) != 0)
            std::abort();
        m_pidWriter = fork();
        if (m_pidWriter == 0) {
            // The handler only raises a flag, so the writer finishes the set in progress and can
            // still send its count.
            std::signal(SIGTERM, [](int) { g_bStop = 1; });
            close(m_aPipe[0]);
            uint64_t nWrites = 0;
            while (!g_bStop) {
                // Only successful sets are counted; a failed one is tried again with the same
                // number.
                if (OpenOrCreateSet("Other", static_cast<DWORD>(nWrites)) == ERROR_SUCCESS)
                    ++nWrites;
            }
            const ssize_t nWritten = write(m_aPipe[1], &nWrites, sizeof nWrites);
            // _exit skips the destructors and exit handlers inherited from the parent, which would
            // otherwise run a second time in the child.
            _exit(nWritten == sizeof nWrites ? 0 : 1);
        }
        // With the parent's write end closed, the read in StopWriter returns 0 instead of blocking
        // for good if the child ends without writing.
        close(m_aPipe[1]);
        m_started = std::chrono::steady_clock::now();
    }
    CBenchRegistry(const CBenchRegistry&) = delete;
    CBenchRegistry& operator=(const CBenchRegistry&) = delete;
    // This does not stop the writer. ReportOtherWriter has to run first, which is why both
    // benchmarks leave their loop with break on an error instead of returning.
    ~CBenchRegistry()
    {
        platform::registry::CloseDatabase();
        std::error_code ignored;
        std::filesystem::remove_all(m_strFolder, ignored);
    }

    // Stops the other writer; its commits per second.
    double StopWriter()
    {
        // Covers a registry without a writer, a failed fork and a second call.
        if (m_pidWriter <= 0)
            return 0;
        // The time is taken before the signal, so waiting for the child does not count. For
        // example, 3,000 commits in 1.5 seconds give 2,000 per second.
        const double dSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - m_started).count();
        kill(m_pidWriter, SIGTERM);
        uint64_t nWrites = 0;
        if (read(m_aPipe[0], &nWrites, sizeof nWrites) != sizeof nWrites)
            nWrites = 0;
        close(m_aPipe[0]);
        waitpid(m_pidWriter, nullptr, 0);
        m_pidWriter = 0;
        return static_cast<double>(nWrites) / dSeconds;
    }

private:
    std::string m_strFolder;
    int m_aPipe[2] = {-1, -1};
    pid_t m_pidWriter = 0;
    std::chrono::steady_clock::time_point m_started;
};

void ReportOtherWriter(benchmark::State& state, CBenchRegistry& registry)
{
    if (state.range(0))
        state.counters["other_process_writes_per_s"] = registry.StopWriter();
}

void BM_OpenQueryClose(benchmark::State& state)
{
    CBenchRegistry registry(state.range(0) != 0);
    for (auto _ : state) {
        HKEY hKey = nullptr;
        // cbValue is both input and output of the query, so it starts at the buffer size in each
        // round.
        DWORD dwValue = 0, cbValue = sizeof dwValue;
        if (RegOpenKeyExA(HKEY_CURRENT_USER, BENCH_KEY, 0, KEY_ALL_ACCESS, &hKey) != ERROR_SUCCESS ||
            RegQueryValueExA(hKey, "Language", nullptr, nullptr, reinterpret_cast<BYTE*>(&dwValue), &cbValue) !=
                ERROR_SUCCESS) {
            state.SkipWithError("query failed");
            break;
        }
        RegCloseKey(hKey);
        benchmark::DoNotOptimize(dwValue);
    }
    state.SetItemsProcessed(state.iterations());
    ReportOtherWriter(state, registry);
}
// Rates use wall-clock time, because time spent waiting for the disk or for the other writer would
// not show up as CPU time.
BENCHMARK(BM_OpenQueryClose)->ArgName("other_writer")->Arg(0)->Arg(1)->UseRealTime();

void BM_OpenOrCreateSetClose(benchmark::State& state)
{
    CBenchRegistry registry(state.range(0) != 0);
    DWORD dwValue = 0;
    for (auto _ : state) {
        // The value changes with every call, so no set writes what is already stored.
        if (OpenOrCreateSet("Language", ++dwValue) != ERROR_SUCCESS) {
            state.SkipWithError("set failed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
    ReportOtherWriter(state, registry);
}
BENCHMARK(BM_OpenOrCreateSetClose)->ArgName("other_writer")->Arg(0)->Arg(1)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
