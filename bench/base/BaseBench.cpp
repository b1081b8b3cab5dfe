// Figures for the platform base calls the panel makes in bulk: a dialog's
// texts come from a language file one lookup at a time, the About page reads
// version resources, and start-up splits command lines.
#include <platform/command_line.h>
#include <platform/module.h>
#include <platform/path.h>
#include <windows.h>
#include <winver.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

std::string g_folder;

// A language file of the panel's size: 400 texts in [Strings], installed
// a day ago (a file modified in the last seconds is read again on each
// lookup, whatever its stamps say).
std::string LanguageFile()
{
    const std::string path = g_folder + "/German.lng";
    {
        std::ofstream out(path, std::ios::binary);
        out << "[Strings]\r\n";
        for (int id = 100; id < 500; ++id)
            out << id << "=Text number " << id << " of the language file, long enough to be typical\r\n";
    }
    std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now() - std::chrono::hours(24));
    return platform::path::FromHost(path);
}

void BM_ProfileLookup(benchmark::State& state)
{
    const std::string file = LanguageFile();
    char buffer[512];
    int id = 100;
    for (auto _ : state) {
        const std::string key = std::to_string(id);
        benchmark::DoNotOptimize(GetPrivateProfileStringA("Strings", key.c_str(), "", buffer, sizeof buffer, file.c_str()));
        id = id == 499 ? 100 : id + 1;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ProfileLookup);

void BM_ProfileWrite(benchmark::State& state)
{
    const std::string file = LanguageFile();
    int value = 0;
    for (auto _ : state) {
        const std::string text = std::to_string(++value);
        benchmark::DoNotOptimize(WritePrivateProfileStringA("Strings", "250", text.c_str(), file.c_str()));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ProfileWrite);

void BM_VersionInfo(benchmark::State& state)
{
    const std::string self = platform::path::FromHost(platform::module::ProgramPath());
    std::vector<uint8_t> block(4096);
    for (auto _ : state) {
        DWORD handle = 0;
        const DWORD size = GetFileVersionInfoSizeA(self.c_str(), &handle);
        GetFileVersionInfoA(self.c_str(), 0, size, block.data());
        void* fixed = nullptr;
        UINT length = 0;
        benchmark::DoNotOptimize(VerQueryValueA(block.data(), "\\", &fixed, &length));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_VersionInfo);

void BM_SplitCommandLine(benchmark::State& state)
{
    const std::string line = "\"\\Program Files\\Vantor\\AsioVantorCpl.exe\" -VANTOR \"a b\" c\\\\\\\"d -MIN";
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::SplitCommandLine(line));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SplitCommandLine);

} // namespace

int main(int argc, char** argv)
{
    char folder[] = "/tmp/vantor-bench-XXXXXX";
    if (!mkdtemp(folder))
        return 1;
    g_folder = folder;
    setenv("VANTOR_SYSTEM_ROOT", (g_folder + "/system").c_str(), 1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ignored;
    std::filesystem::remove_all(g_folder, ignored);
    return 0;
}
