/*
 * Checks semaphores: sharing by name inside one process and between processes, counting and its
 * limits, and waits that end by release or by timeout. SemaphoreHolder plays the other process: it
 * starts the helper, which creates the semaphore and reports the error code of that creation
 * through a pipe. Its constructor reads that report before it returns, so a test can rely on the
 * name being held from then on. Killing the helper shows that a name does not outlive its last
 * holder.
 */
#include <platform/clock.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// POSIX leaves this declaration to the program; the helper is started with the same environment as
// the test.
extern char** environ;

namespace {

// The helper process holding a named semaphore; it lets go when killed.
class SemaphoreHolder {
public:
    explicit SemaphoreHolder(const std::string& name)
    {
        int toChild[2], fromChild[2];
        EXPECT_EQ(pipe(toChild), 0);
        EXPECT_EQ(pipe(fromChild), 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The child gets its pipe ends as standard input and output, and the ends that belong to
        // the parent are closed in it.
        posix_spawn_file_actions_adddup2(&actions, toChild[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, fromChild[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, toChild[1]);
        posix_spawn_file_actions_addclose(&actions, fromChild[0]);
        const char* argv[] = {BASE_TEST_HELPER, "hold-semaphore", name.c_str(), nullptr};
        EXPECT_EQ(posix_spawn(&m_pid, BASE_TEST_HELPER, &actions, nullptr, const_cast<char**>(argv), environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        close(toChild[0]);
        // As long as the parent kept this write end open, the read below could not see end of file
        // and would hang if the helper died without a report.
        close(fromChild[1]);
        m_stdin = toChild[1];
        char line[32] = {};
        // Reads single bytes up to the line break, at most 31, so that the zero-filled last byte
        // still ends the string.
        for (size_t at = 0; at < sizeof line - 1 && read(fromChild[0], line + at, 1) == 1 && line[at] != '\n'; ++at) {
        }
        close(fromChild[0]);
        // stoul stops at the line break left in the buffer, and throws if the helper sent no
        // number.
        m_createError = std::stoul(line);
    }
    ~SemaphoreHolder()
    {
        Kill();
        close(m_stdin);
    }
    // Waiting for the child reaps it and makes sure it has ended before the test goes on. The pid
    // is then set to -1 so that the destructor can call this again; without the check at the top,
    // kill(-1) would signal every process the user may signal.
    void Kill()
    {
        if (m_pid <= 0)
            return;
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }
    unsigned long m_createError = 0;

private:
    pid_t m_pid = -1;
    // The write end of the helper's standard input, kept open until destruction so that the helper
    // does not see end of file before that.
    int m_stdin = -1;
};

// Names are visible to other processes, so the process id keeps test runs going on at the same
// time apart.
std::string UniqueName(const char* stem) { return std::string(stem) + " " + std::to_string(getpid()); }

TEST(NamedSemaphore, SeenByOtherProcessesUntilItsHolderDies)
{
    const std::string name = UniqueName("Vantor ControlPanel");
    SemaphoreHolder holder(name);
    ASSERT_EQ(holder.m_createError, static_cast<unsigned long>(ERROR_SUCCESS)) << "first creator";

    HANDLE second = CreateSemaphoreA(nullptr, 0, 1, name.c_str());
    ASSERT_NE(second, nullptr);
    // Creating an existing name succeeds as well; only the last error tells the two apart, so it
    // is read before any other call.
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    // An open handle here would keep the name alive and spoil the check made after the holder's
    // death.
    EXPECT_TRUE(CloseHandle(second));

    holder.Kill();
    HANDLE afterDeath = CreateSemaphoreA(nullptr, 0, 1, name.c_str());
    ASSERT_NE(afterDeath, nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS)) << "the name died with its holder";

    // While this process holds it, another process sees it.
    SemaphoreHolder late(name);
    EXPECT_EQ(late.m_createError, static_cast<unsigned long>(ERROR_ALREADY_EXISTS));
    EXPECT_TRUE(CloseHandle(afterDeath));
}

TEST(NamedSemaphore, SameProcessSharesTheObjectUntilTheLastHandleCloses)
{
    const std::string name = UniqueName("Local\\shared");
    HANDLE first = CreateSemaphoreA(nullptr, 0, 2, name.c_str());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
    HANDLE second = CreateSemaphoreA(nullptr, 0, 2, name.c_str());
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    EXPECT_NE(second, first);

    // The count is raised through one handle and taken through the other, which works only if both
    // lead to the same object.
    ASSERT_TRUE(ReleaseSemaphore(first, 1, nullptr));
    EXPECT_EQ(WaitForSingleObject(second, 0), static_cast<DWORD>(WAIT_OBJECT_0)) << "one object behind both";

    EXPECT_TRUE(CloseHandle(first));
    EXPECT_TRUE(CloseHandle(second));
    HANDLE again = CreateSemaphoreA(nullptr, 0, 2, name.c_str());
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_TRUE(CloseHandle(again));
}

TEST(Semaphore, CountsAndRefusals)
{
    // The maximum must be at least 1 and the initial count must lie between 0 and the maximum.
    struct {
        LONG initial, maximum;
    } const invalid[] = {{0, 0}, {-1, 1}, {2, 1}};
    for (const auto& c : invalid) {
        SetLastError(0);
        EXPECT_EQ(CreateSemaphoreA(nullptr, c.initial, c.maximum, nullptr), nullptr);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    }

    // The count starts at 1 of 2. The first release makes it 2 and reports the 1 before it; the
    // second would pass the maximum and is refused. Two waits then take the count to 0, and the
    // third, with a timeout of 0, gives up at once.
    HANDLE semaphore = CreateSemaphoreA(nullptr, 1, 2, nullptr);
    ASSERT_NE(semaphore, nullptr);
    LONG previous = -1;
    ASSERT_TRUE(ReleaseSemaphore(semaphore, 1, &previous));
    EXPECT_EQ(previous, 1);
    EXPECT_FALSE(ReleaseSemaphore(semaphore, 1, &previous));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_TOO_MANY_POSTS));
    EXPECT_EQ(WaitForSingleObject(semaphore, 0), static_cast<DWORD>(WAIT_OBJECT_0));
    EXPECT_EQ(WaitForSingleObject(semaphore, 0), static_cast<DWORD>(WAIT_OBJECT_0));
    EXPECT_EQ(WaitForSingleObject(semaphore, 0), static_cast<DWORD>(WAIT_TIMEOUT));
    EXPECT_TRUE(CloseHandle(semaphore));
    EXPECT_EQ(WaitForSingleObject(semaphore, 0), WAIT_FAILED);
    EXPECT_FALSE(ReleaseSemaphore(semaphore, 1, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST(Semaphore, WaitsEndOnReleaseOrOnThePlatformClock)
{
    HANDLE semaphore = CreateSemaphoreA(nullptr, 0, 1, nullptr);
    DWORD result = 0;
    // It does not matter whether the wait or the release comes first, since a released count stays
    // until it is taken. The result may be read only after the join.
    std::thread waiter([&] { result = WaitForSingleObject(semaphore, INFINITE); });
    ASSERT_TRUE(ReleaseSemaphore(semaphore, 1, nullptr));
    waiter.join();
    EXPECT_EQ(result, static_cast<DWORD>(WAIT_OBJECT_0));

    // On the virtual clock a timeout passes only as the clock is moved.
    platform::clock::UseVirtual();
    std::atomic<bool> done{false};
    std::thread timed([&] {
        result = WaitForSingleObject(semaphore, 80);
        done = true;
    });
    // The clock moves in steps of 10 ms, so the 80 ms need at least eight. The waiter may start
    // its wait after some steps have passed, so the loop runs until it reports back, and the time
    // reached is checked only as a lower bound.
    while (!done) {
        platform::clock::Advance(10'000);
        std::this_thread::yield();
    }
    timed.join();
    EXPECT_EQ(result, static_cast<DWORD>(WAIT_TIMEOUT));
    EXPECT_GE(platform::clock::NowMicroseconds(), 80'000u);
    // The clock setting is shared by the process; left virtual, it would stall timed waits in
    // later tests.
    platform::clock::UseReal();
    EXPECT_TRUE(CloseHandle(semaphore));
}

} // namespace
