// riaa-eq as a user runs it: a file in, an equalised file out, and a clear
// message for everything it cannot take.
#include <vantor_test/ScratchEnvironment.h>

#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// Handed to the child so that it runs with the same environment as the test, VANTOR_REGISTRY
// included.
extern char** environ;

namespace {

// An exitCode of -1 stands for a child that did not exit by itself, for example one ended by a
// signal.
struct Outcome {
    int exitCode;
    std::string errors;
};

// Runs riaa-eq with an argument vector (no shell) and collects its stderr.
Outcome RunTool(std::vector<std::string> arguments)
{
    const std::string program = std::string(VANTOR_BINARY_DIR) + "/bin/riaa-eq";
    arguments.insert(arguments.begin(), program);
    std::vector<char*> argv;
    // The pointers lead into the strings of arguments, so they are taken only after the insert,
    // which may move those strings.
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    int pipeEnds[2];
    EXPECT_EQ(pipe(pipeEnds), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's stderr becomes the write end of the pipe, and its copy of the read end is
    // closed.
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    pid_t pid = 0;
    EXPECT_EQ(posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must close its own write end, or the read loop would never see the end of the
    // stream.
    close(pipeEnds[1]);
    std::string errors;
    char buffer[512];
    // The pipe is drained before waitpid, since a child blocked on a full pipe would never exit.
    for (ssize_t got; (got = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        errors.append(buffer, static_cast<size_t>(got));
    close(pipeEnds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, errors};
}

// Writes a 44-byte header and then the samples as they are. The data is 16-bit whatever bits says,
// so other values only produce a header for the tool to refuse.
void WriteWave(const std::string& path, int channels, int rate, int bits, const std::vector<int16_t>& samples)
{
    // Writes the low byte first, as RIFF requires: 44100 (0xAC44) goes out as 44 AC.
    auto le = [](std::ofstream& out, uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out.put(static_cast<char>((value >> (8 * i)) & 0xFF));
    };
    std::ofstream out(path, std::ios::binary);
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    out << "RIFF";
    // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36, plus the data.
    le(out, 36 + dataBytes, 4);
    out << "WAVEfmt ";
    le(out, 16, 4);
    le(out, 1, 2);
    le(out, static_cast<uint32_t>(channels), 2);
    le(out, static_cast<uint32_t>(rate), 4);
    // Bytes per second, then bytes per frame: 44100 Hz stereo at 16 bits gives 176400 and 4.
    le(out, static_cast<uint32_t>(rate * channels * bits / 8), 4);
    le(out, static_cast<uint32_t>(channels * bits / 8), 2);
    le(out, static_cast<uint32_t>(bits), 2);
    out << "data";
    le(out, dataBytes, 4);
    out.write(reinterpret_cast<const char*>(samples.data()), static_cast<std::streamsize>(dataBytes));
}

// Gives interleaved stereo with the same value in both channels, so the result has two entries per
// frame.
std::vector<int16_t> Sine(double frequencyHz, int rate, size_t frames, double amplitude)
{
    std::vector<int16_t> samples(frames * 2);
    for (size_t n = 0; n < frames; ++n)
        samples[2 * n] = samples[2 * n + 1] =
            static_cast<int16_t>(std::lround(amplitude * std::sin(2 * M_PI * frequencyHz * static_cast<double>(n) / rate)));
    return samples;
}

// Measures a file's level against a sine of the given peak, with 0 dB meaning unchanged. It counts
// on a 44-byte header. A file without samples returns -1000, far outside what the tests accept.
double LevelDb(const std::string& path, double inputAmplitude)
{
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    if (bytes.size() <= 44)
        return -1000;
    std::vector<int16_t> samples((bytes.size() - 44) / 2);
    std::memcpy(samples.data(), bytes.data() + 44, samples.size() * 2);
    double sum = 0;
    // Only the second half is measured, which keeps the filter's settling at the start out of the
    // result.
    const size_t first = samples.size() / 2;
    for (size_t i = first; i < samples.size(); ++i)
        sum += static_cast<double>(samples[i]) * samples[i];
    const double rms = std::sqrt(sum / static_cast<double>(samples.size() - first));
    // A sine's RMS value is its peak divided by the square root of 2.
    return 20 * std::log10(rms / (inputAmplitude / std::sqrt(2.0)));
}

TEST(RiaaEqTool, EqualisesInEitherQuality)
{
    const std::string folder = vantor_test::MakeScratchSubfolder("riaa-eq");
    WriteWave(folder + "/in.wav", 2, 44100, 16, Sine(1000, 44100, 44100, 3000));
    Outcome high = RunTool({folder + "/in.wav", folder + "/high.wav"});
    ASSERT_EQ(high.exitCode, 0) << high.errors;
    // -2.65 dB takes a peak of 3000 to about 2211, and the low quality's -7.0 dB to about 1340.
    // The gap is far wider than the tolerance, so an ignored --quality would fail the test.
    EXPECT_NEAR(LevelDb(folder + "/high.wav", 3000), -2.65, 0.1);
    Outcome low = RunTool({"--quality", "low", folder + "/in.wav", folder + "/low.wav"});
    ASSERT_EQ(low.exitCode, 0) << low.errors;
    EXPECT_NEAR(LevelDb(folder + "/low.wav", 3000), -7.0, 0.1);
}

TEST(RiaaEqTool, SaysWhatItCannotTake)
{
    const std::string folder = vantor_test::MakeScratchSubfolder("riaa-eq-refusals");
    const std::vector<int16_t> samples = Sine(1000, 22050, 2000, 3000);
    WriteWave(folder + "/mono.wav", 1, 44100, 16, samples);
    WriteWave(folder + "/slow.wav", 2, 22050, 16, samples);
    WriteWave(folder + "/byte.wav", 2, 44100, 8, samples);
    std::ofstream(folder + "/text.wav") << "hello";
    struct Case {
        std::vector<std::string> arguments;
        int exitCode;
        const char* message;
    };
    // A refused file exits with 1 and a bad command line with 2. The "medium" case also names the
    // mono file but expects 2, because the arguments are judged before the file is opened.
    const Case cases[] = {
        {{folder + "/mono.wav", folder + "/out.wav"}, 1, "1 channel(s); riaa-eq takes 2 or 4"},
        {{folder + "/slow.wav", folder + "/out.wav"}, 1, "22050 Hz; riaa-eq takes 44100, 48000, 88200 or 96000 Hz"},
        {{folder + "/byte.wav", folder + "/out.wav"}, 1, "8-bit samples; riaa-eq takes 16-bit PCM"},
        {{folder + "/text.wav", folder + "/out.wav"}, 1, "not a RIFF WAVE file"},
        {{folder + "/absent.wav", folder + "/out.wav"}, 1, "cannot open"},
        {{"--quality", "medium", folder + "/mono.wav", folder + "/out.wav"}, 2, "--quality takes high or low"},
        {{folder + "/mono.wav"}, 2, "an input and an output file are needed"},
        {{"--loud", folder + "/a.wav", folder + "/b.wav"}, 2, "unknown option --loud"},
    };
    for (const Case& c : cases) {
        const Outcome outcome = RunTool(c.arguments);
        EXPECT_EQ(outcome.exitCode, c.exitCode) << outcome.errors;
        // Only part of the text is matched, since the messages also carry the program's name and
        // often a path.
        EXPECT_NE(outcome.errors.find(c.message), std::string::npos) << outcome.errors;
    }
    // The cases that name an output share this one, so a single check after the loop covers them.
    EXPECT_FALSE(std::ifstream(folder + "/out.wav").good()) << "nothing is written for a refused input";
}

// Size and modification time of the registry's files, which a run that
// commits nothing leaves as they were.
std::vector<std::pair<off_t, long>> RegistryFileStamps()
{
    const std::string database = std::getenv("VANTOR_REGISTRY");
    std::vector<std::pair<off_t, long>> stamps;
    // A commit can land in the "-wal" file while the database file stays the same, so both are
    // stamped.
    for (const std::string& path : {database, database + "-wal"}) {
        // A missing file is stamped (-1, 0), so one that appears between two calls also changes
        // the result.
        struct stat info {};
        if (stat(path.c_str(), &info) == 0)
            stamps.emplace_back(info.st_size, info.st_mtim.tv_sec * 1000000000L + info.st_mtim.tv_nsec);
        else
            stamps.emplace_back(-1, 0);
    }
    return stamps;
}

TEST(RiaaEqTool, RegistersTheFilterOnlyWhenItIsNotRegisteredYet)
{
    const std::string folder = vantor_test::MakeScratchSubfolder("riaa-eq-registration");
    WriteWave(folder + "/in.wav", 2, 48000, 16, Sine(1000, 48000, 4800, 3000));
    const Outcome first = RunTool({folder + "/in.wav", folder + "/first.wav"});
    ASSERT_EQ(first.exitCode, 0) << first.errors;
    const auto before = RegistryFileStamps();
    ASSERT_NE(before[0].first, -1) << "the first run registers the filter";
    const Outcome second = RunTool({folder + "/in.wav", folder + "/second.wav"});
    ASSERT_EQ(second.exitCode, 0) << second.errors;
    EXPECT_EQ(RegistryFileStamps(), before);
    // The whole files are compared, so the run that skips registration must give the same bytes as
    // the one that registered.
    std::ifstream a(folder + "/first.wav", std::ios::binary), b(folder + "/second.wav", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(a), {}), std::string(std::istreambuf_iterator<char>(b), {}));
}

TEST(RiaaEqTool, AFailedWriteLeavesNoOutputBehind)
{
    const std::string folder = vantor_test::MakeScratchSubfolder("riaa-eq-write-failure");
    // Ten seconds of stereo, 441000 frames of 4 bytes, make 1764000 bytes of data, well past the
    // limit of 262144.
    WriteWave(folder + "/in.wav", 2, 44100, 16, Sine(1000, 44100, 441000, 3000));
    // Registered first, so that only the output meets the limit below.
    ASSERT_EQ(RunTool({folder + "/in.wav", folder + "/whole.wav"}).exitCode, 0);

    // Files of the child stop growing at 256 KB: the writer's thread sees
    // its write fail part way through the 1.7 MB output.
    struct rlimit saved {};
    getrlimit(RLIMIT_FSIZE, &saved);
    struct rlimit limited = saved;
    // Only the soft limit is lowered, so the test can raise it again afterwards.
    limited.rlim_cur = 256 * 1024;
    // By default SIGXFSZ ends the process. An ignored signal stays ignored in a spawned child, so
    // the tool gets a failed write it can report.
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    const Outcome outcome = RunTool({folder + "/in.wav", folder + "/out.wav"});
    // The limit and handler are put back before the checks, so later tests write files without
    // them.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);

    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_NE(outcome.errors.find("out.wav was not written"), std::string::npos) << outcome.errors;
    // Listing the folder also catches a partial file left under some other name than out.wav.
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(name == "in.wav" || name == "whole.wav") << "left behind: " << name;
    }
}

} // namespace
