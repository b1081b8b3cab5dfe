// The daemon under load and in trouble: many clients at once, a peer of
// another user, malformed frames, a daemon that dies or stops answering
// mid-request, and a restarted daemon.
#include "DriverTestSupport.h"

#include <driver/EmbeddedDriver.h>
#include <platform/device_protocol.h>
#include <vantor_test/ScratchEnvironment.h>

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <cerrno>
#include <cstring>
#include <random>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace driver_test;

namespace {

// Runs a real daemon process for each test and talks to it two ways: through the device calls a
// program uses, and through raw socket connections that can send frames by hand. A test builds its
// own CDaemonProcess and goes on only once IsReady holds; then it may kill, pause or signal the
// process while handles stay open. Outcomes are judged by the status of a call, by card state read
// back and by the daemon's log, which is polled because the daemon works on its own schedule. The
// device timeout is an environment variable shared by the whole test process, so it is removed
// after each test.
class DaemonTest : public ::testing::Test {
protected:
    // Tests run in attach mode: every open below reaches the test's daemon,
    // and none is started behind its back.
    void TearDown() override { unsetenv("VANTOR_DEVICE_TIMEOUT_MS"); }

    // A raw connection to the daemon's socket (for frames no client sends).
    static int ConnectRaw(const CDaemonProcess& daemon, bool nonBlocking = false)
    {
        const std::string path = daemon.RuntimeFolder() + "/vantor/vantormixer0.sock";
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // The address starts zeroed and one byte is held back, so the path stays terminated even
        // if it had to be cut.
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        // With a full accept queue, a blocking connect waits for room while a non-blocking one
        // fails at once. The test that fills the queue depends on that.
        const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | (nonBlocking ? SOCK_NONBLOCK : 0), 0);
        if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
            close(fd);
            return -1;
        }
        // A daemon that never replies makes recv fail after five seconds instead of hanging the
        // test. The caller owns the returned descriptor and must close it.
        timeval timeout{5, 0};
        setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
        return fd;
    }
};

// Twenty clients each write a fader side of their own, so its final value is predictable. The
// other twelve compete for one surround record, where only wholeness can be checked, not which
// write came last.
TEST_F(DaemonTest, ConcurrentClientsLeaveTheCardConsistent)
{
    CDaemonProcess daemon({});
    ASSERT_TRUE(daemon.IsReady()) << daemon.Log();
    constexpr int CLIENTS = 32;
    constexpr int ROUNDS = 150;
    std::atomic<int> failures{0};
    std::atomic<int> torn{0};
    // Needs no lock: each thread writes only its own element, and the main thread reads them after
    // the joins.
    LONG lastVolume[20] = {};
    std::vector<std::thread> clients;
    for (int t = 0; t < CLIENTS; ++t) {
        clients.emplace_back([&, t] {
            HANDLE device = OpenNtDevice();
            if (device == INVALID_HANDLE_VALUE) {
                ++failures;
                return;
            }
            const DWORD card = EnumCards(device).at(0);
            // Seeding with the client number gives each client the same sequence of values on
            // every run.
            std::mt19937 random(static_cast<unsigned>(t));
            for (int round = 0; round < ROUNDS; ++round) {
                if (t < 20) {
                    // Each of these clients owns one fader side.
                    const DWORD channel = FaderSideChannel(t);
                    // The remainder keeps the volume within 0 to 288.
                    const LONG volume = static_cast<LONG>(random() % 289);
                    if (Send(device, IOCTL_SNDHW_SET_VOLUME, MixerRequest(card, channel, static_cast<DWORD>(volume))) != 0)
                        ++failures;
                    // Stored whatever the status was, since a failed send has already been counted
                    // and fails the test.
                    lastVolume[t] = volume;
                    if (ReadHwInfo(device, card).lMasterMute > 1)
                        ++torn;
                    continue;
                }
                // The others write whole surround records of one value and
                // check that every record read back is whole too.
                tagSURROUND_MIXER record{};
                // One level from -1439 to 0 fills all six words. If one client applies -300 while
                // another applies -900, a mixed record shows up as words that differ.
                const LONG level = -static_cast<LONG>(random() % 1440);
                for (LONG* word : {&record.lFrontLeft, &record.lFrontRight, &record.lRearLeft, &record.lRearRight,
                                   &record.lCentre, &record.lLfe})
                    *word = level;
                // Even rounds apply a record and odd rounds read one back.
                record.lOperation = round % 2 ? SURROUND_OP_READ : SURROUND_OP_APPLY;
                tagCUSTOM_REQUEST request = CustomRequest(CUST_VANTOR_SURROUND_MIX, card);
                std::memcpy(request.abParam, &record, sizeof record);
                // The record is input and output at once: its copy travels in the request, and the
                // reply overwrites the original, which is then compared word by word.
                if (Send(device, IOCTL_SNDHW_CUSTOM, request, &record, sizeof record) != 0)
                    ++failures;
                const LONG first = record.lFrontLeft;
                for (LONG word : {record.lFrontRight, record.lRearLeft, record.lRearRight, record.lCentre, record.lLfe}) {
                    if (word != first)
                        ++torn;
                }
                LONG meters[22];
                const tagMIXER_REQUEST peaks = MixerRequest(card);
                // Only the status counts here; the meter call adds a different kind of request to
                // the load.
                if (Ioctl(device, IOCTL_SNDHW_GET_PEAK_METERS, &peaks, sizeof peaks, meters, sizeof meters) != 0)
                    ++failures;
            }
            CloseHandle(device);
        });
    }
    for (std::thread& client : clients)
        client.join();
    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(torn.load(), 0);
    // Read after every client has finished, so each side must hold the value from its client's
    // last round.
    const tagHW_INFO info = ReadFirstCardHwInfo();
    for (int t = 0; t < 20; ++t)
        EXPECT_EQ(FaderSideVolume(info, t), lastVolume[t]) << "client " << t;
}

TEST_F(DaemonTest, PeerOfAnotherUserIsRefused)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to run a client under another user id";
    CDaemonProcess daemon({});
    ASSERT_TRUE(daemon.IsReady()) << daemon.Log();
    // Open the way to the socket for the other user, so only the daemon's
    // own check can stop it.
    const std::string socketPath = daemon.RuntimeFolder() + "/vantor/vantormixer0.sock";
    // Walks up from the socket's folder to the scratch folder, making each level passable. With a
    // scratch folder /tmp/s and a runtime folder /tmp/s/run, it changes /tmp/s/run/vantor,
    // /tmp/s/run and /tmp/s, then stops because /tmp is shorter than the scratch path.
    for (std::string folder = daemon.RuntimeFolder() + "/vantor"; folder.size() >= vantor_test::ScratchFolder().size();
         folder = folder.substr(0, folder.rfind('/')))
        chmod(folder.c_str(), 0755);
    // Connecting to a Unix socket needs write permission on it.
    chmod(socketPath.c_str(), 0666);

    const pid_t child = fork();
    if (child == 0) {
        // The group goes first, because after setuid the process no longer has the right to change
        // it. The different exit codes tell which step failed, and _exit keeps the child from
        // running the parent's cleanup.
        if (setgid(65534) != 0 || setuid(65534) != 0)
            _exit(3);
        const int fd = ConnectRaw(daemon);
        if (fd < 0)
            _exit(4);
        const char* name = SNDHW_DEVICE_NAME_NT;
        const platform::device::tagDEVICE_FRAME_HEADER open{platform::device::FRAME_MAGIC,
                                                           platform::device::FRAME_OPEN, 1, 0,
                                                           static_cast<DWORD>(std::strlen(name)), 0};
        // The daemon may already have closed the connection; without MSG_NOSIGNAL the write would
        // then kill the child with SIGPIPE.
        send(fd, &open, sizeof open, MSG_NOSIGNAL);
        send(fd, name, std::strlen(name), MSG_NOSIGNAL);
        char reply[16];
        // Closed (or reset) without an answer: refused.
        const ssize_t got = recv(fd, reply, sizeof reply, 0);
        // A plain close reads as 0 bytes, and a close with the frame still unread can read as
        // ECONNRESET. A reply, or the receive timeout, ends as 5.
        _exit(got == 0 || (got < 0 && errno == ECONNRESET) ? 0 : 5);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(daemon.WaitForLog("refused: peer uid 65534"));

    // Its own user is still served.
    HANDLE device = OpenNtDevice();
    EXPECT_NE(device, INVALID_HANDLE_VALUE);
    CloseHandle(device);
}

TEST_F(DaemonTest, MalformedFramesAreAnsweredAndLoggedWhileOthersAreServed)
{
    CDaemonProcess daemon({});
    ASSERT_TRUE(daemon.IsReady()) << daemon.Log();
    // Opened before the bad frames and used again after them, to show that they cost other clients
    // nothing.
    HANDLE device = OpenNtDevice();
    ASSERT_NE(device, INVALID_HANDLE_VALUE);
    using namespace platform::device;
    // Each header breaks one rule, and the log text beside it shows that the daemon refused it for
    // that rule and not another.
    struct tagCASE {
        const char* pszWhat;
        tagDEVICE_FRAME_HEADER Header;
        const char* pszLog;
    } cases[] = {
        {"bad magic", {0x12345678, FRAME_OPEN, 1, 0, 4, 0}, "bad frame magic"},
        {"unknown kind", {FRAME_MAGIC, 7, 1, 0, 0, 0}, "unknown frame kind"},
        {"oversized input", {FRAME_MAGIC, FRAME_CONTROL, 1, IOCTL_SNDHW_GET_HW_INFO, MAX_FRAME_INPUT + 1, 0}, "out of bounds"},
        {"request before open", {FRAME_MAGIC, FRAME_CONTROL, 1, IOCTL_SNDHW_GET_VERSION, 0, 12}, "before the device was opened"},
    };
    for (const tagCASE& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        const int fd = ConnectRaw(daemon);
        ASSERT_GE(fd, 0);
        // Only the header is sent, even where it announces input, so the daemon has to refuse
        // without waiting for the rest.
        send(fd, &c.Header, sizeof c.Header, MSG_NOSIGNAL);
        tagDEVICE_REPLY_HEADER reply{};
        EXPECT_EQ(recv(fd, &reply, sizeof reply, MSG_WAITALL), static_cast<ssize_t>(sizeof reply));
        EXPECT_EQ(reply.dwMagic, REPLY_MAGIC);
        EXPECT_EQ(reply.dwStatus, static_cast<DWORD>(ERROR_INVALID_PARAMETER));
        char more;
        // End of stream gives 0, whereas a connection left open would run into the receive timeout
        // and give -1.
        EXPECT_EQ(recv(fd, &more, 1, 0), 0) << "the connection is closed after the answer";
        close(fd);
        EXPECT_TRUE(daemon.WaitForLog(c.pszLog));
    }
    // A frame cut short by the peer is logged.
    const int fd = ConnectRaw(daemon);
    // Announces 12 bytes of name, but only 6 follow before the close.
    const tagDEVICE_FRAME_HEADER open{FRAME_MAGIC, FRAME_OPEN, 1, 0, 12, 0};
    send(fd, &open, sizeof open, MSG_NOSIGNAL);
    send(fd, "Vantor", 6, MSG_NOSIGNAL);
    close(fd);
    EXPECT_TRUE(daemon.WaitForLog("truncated frame"));
    // The client that behaved was never disturbed.
    VERSION_INFO_STRUC version{};
    EXPECT_EQ(Ioctl(device, IOCTL_SNDHW_GET_VERSION, nullptr, 0, &version, sizeof version), 0u);
    CloseHandle(device);
}

TEST_F(DaemonTest, DaemonKilledMidRequestFailsTheRequestAndTheHandleComesBack)
{
    // The fault holds the hardware info request inside the daemon, so that the kill is sure to
    // land between request and answer.
    CDaemonProcess daemon({"--Fault=IOCTL_SNDHW_GET_HW_INFO=stall:60000"});
    ASSERT_TRUE(daemon.IsReady()) << daemon.Log();
    HANDLE device = OpenNtDevice();
    ASSERT_NE(device, INVALID_HANDLE_VALUE);
    const DWORD card = EnumCards(device).at(0);
    DWORD status = 0;
    std::thread client([&] {
        tagHW_INFO info{};
        status = Send(device, IOCTL_SNDHW_GET_HW_INFO, MixerRequest(card), &info, sizeof info);
    });
    // Killing before the request has arrived would test a failed connection instead of a lost
    // answer.
    ASSERT_TRUE(daemon.WaitForLog("stalling request"));
    daemon.Kill();
    // The join must come before status is read, as the client thread writes it.
    client.join();
    EXPECT_EQ(status, static_cast<DWORD>(ERROR_BROKEN_PIPE)) << "the daemon may have acted on it: no retry";
    // While nothing serves the name, requests fail with the documented
    // error (after bounded retries), they never hang.
    VERSION_INFO_STRUC version{};
    EXPECT_EQ(Ioctl(device, IOCTL_SNDHW_GET_VERSION, nullptr, 0, &version, sizeof version),
              static_cast<DWORD>(ERROR_DEVICE_NOT_CONNECTED));
    // Asked twice to show that one failed request does not change how the handle reports the
    // outage.
    EXPECT_EQ(Ioctl(device, IOCTL_SNDHW_GET_VERSION, nullptr, 0, &version, sizeof version),
              static_cast<DWORD>(ERROR_DEVICE_NOT_CONNECTED));
    // Back: the same handle reaches the new daemon on its next request.
    daemon.Start();
    ASSERT_TRUE(daemon.IsReady()) << daemon.Log();
    EXPECT_EQ(Ioctl(device, IOCTL_SNDHW_GET_VERSION, nullptr, 0, &version, sizeof version), 0u);
    // Shows that the reply data arrived too, not just a good status.
    EXPECT_EQ(version.dwBuild, 2600u);
    CloseHandle(device);
}

TEST_F(DaemonTest, DaemonThatStopsAnsweringTimesOut)
{
    setenv("VANTOR_DEVICE_TIMEOUT_MS", "200", 1);
    CDaemonProcess daemon({});
    ASSERT_TRUE(daemon.IsReady()) << daemon.Log();
    HANDLE device = OpenNtDevice();
    ASSERT_NE(device, INVALID_HANDLE_VALUE);
    // A paused process keeps its connections open, so the request meets silence, not a broken
    // pipe.
    daemon.Pause();
    VERSION_INFO_STRUC version{};
    EXPECT_EQ(Ioctl(device, IOCTL_SNDHW_GET_VERSION, nullptr, 0, &version, sizeof version),
              static_cast<DWORD>(ERROR_SEM_TIMEOUT));
    daemon.Resume();
    CloseHandle(device);
}

TEST_F(DaemonTest, OpeningAStoppedDaemonFailsInBoundedTime)
{
    setenv("VANTOR_DEVICE_TIMEOUT_MS", "200", 1);
    CDaemonProcess daemon({});
    ASSERT_TRUE(daemon.IsReady()) << daemon.Log();
    daemon.Pause();
    // The kernel completes the connection from the listen queue even though the daemon is stopped,
    // so the open gets as far as waiting for a reply.
    EXPECT_EQ(OpenNtDevice(), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SEM_TIMEOUT)) << "connected, but no answer to the open";
    // Fill the queue of connections it does not accept: the open must not block.
    std::vector<int> waiting;
    // The count is only an upper limit; the loop normally ends at the first connection the full
    // queue turns away.
    for (int i = 0; i < 1000; ++i) {
        const int fd = ConnectRaw(daemon, true);
        if (fd < 0)
            break;
        waiting.push_back(fd);
    }
    EXPECT_EQ(OpenNtDevice(), INVALID_HANDLE_VALUE);
    // A different error from the one above: here the open cannot even connect.
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_BUSY));
    for (int fd : waiting)
        close(fd);
    daemon.Resume();
}

TEST_F(DaemonTest, LaterOpenFindsRestartedDaemon)
{
    CDaemonProcess daemon({});
    ASSERT_TRUE(daemon.IsReady()) << daemon.Log();
    HANDLE device = OpenNtDevice();
    ASSERT_NE(device, INVALID_HANDLE_VALUE);
    daemon.Kill();
    // Nothing answers while it is down (the stale socket is not a daemon).
    EXPECT_EQ(OpenNtDevice(), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    daemon.Start();
    ASSERT_TRUE(daemon.IsReady()) << daemon.Log();
    // The handle from before the kill is still open, and must not get in the way of a new one.
    HANDLE again = OpenNtDevice();
    ASSERT_NE(again, INVALID_HANDLE_VALUE);
    EXPECT_EQ(EnumCards(again).size(), 1u);
    CloseHandle(again);
    CloseHandle(device);
}

TEST_F(DaemonTest, SigtermStopsCleanlyAndRemovesTheSocket)
{
    CDaemonProcess daemon({});
    ASSERT_TRUE(daemon.IsReady()) << daemon.Log();
    const std::string socketPath = daemon.RuntimeFolder() + "/vantor/vantormixer0.sock";
    struct stat info{};
    ASSERT_EQ(stat(socketPath.c_str(), &info), 0);
    // Only the owner may read or write the socket.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    HANDLE device = OpenNtDevice(); // a connected client does not hold the stop up
    daemon.Stop();
    EXPECT_NE(daemon.Log().find("stopped"), std::string::npos) << daemon.Log();
    EXPECT_NE(stat(socketPath.c_str(), &info), 0);
    CloseHandle(device);
}

TEST_F(DaemonTest, SighupRestartsTheCard)
{
    CDaemonProcess daemon({});
    ASSERT_TRUE(daemon.IsReady()) << daemon.Log();
    HANDLE device = OpenNtDevice();
    ASSERT_NE(device, INVALID_HANDLE_VALUE);
    const DWORD card = EnumCards(device).at(0);
    ASSERT_EQ(Send(device, IOCTL_SNDHW_CUSTOM, CustomRequest(CUST_VANTOR_SENSAURA_STEREO, card, 1)), 0u);
    // The request leaves the flag at 0 while a restarted card shows 1, so the read after the
    // signal can tell a restart from a card left as it was.
    EXPECT_EQ(ReadInstance(device, card).Vantor.bSensauraStereo, 0);
    kill(daemon.Pid(), SIGHUP);
    // The signal is handled at some later moment; reading before this log line could still see the
    // old card.
    ASSERT_TRUE(daemon.WaitForLog("card restarted"));
    EXPECT_EQ(ReadInstance(device, card).Vantor.bSensauraStereo, 1);
    CloseHandle(device);
}

TEST_F(DaemonTest, SecondDaemonOnTheSameNameDoesNotStart)
{
    CDaemonProcess first({});
    ASSERT_TRUE(first.IsReady()) << first.Log();
    const std::string path = std::string(VANTOR_BINARY_DIR) + "/bin/vantor-driverd --no-persist 2>/dev/null";
    // The call returns once the command has ended, and a nonzero result means the second daemon
    // gave up.
    EXPECT_NE(std::system(path.c_str()), 0);
    HANDLE device = OpenNtDevice();
    EXPECT_NE(device, INVALID_HANDLE_VALUE) << "the first daemon still serves";
    CloseHandle(device);
}

} // namespace
