// The registry shared by processes: a writer killed in mid-batch, and two
// writers on the same keys.
#include "FreshRegistry.h"

#include <shlwapi.h>

#include <csignal>
#include <cstring>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using RegistryProcess = FreshRegistry;

constexpr DWORD PAYLOAD_BYTES = 16 * 1024; // spans several database pages

std::string Payload(DWORD dwIndex)
{
    std::string strPayload(PAYLOAD_BYTES, '\0');
    for (DWORD i = 0; i < PAYLOAD_BYTES; ++i)
        strPayload[i] = static_cast<char>((dwIndex * 131 + i * 7) & 0xFF);
    return strPayload;
}

std::string KeyPath(const char* pszFolder, DWORD dwIndex)
{
    return std::string("Software\\") + pszFolder + "\\Key" + std::to_string(dwIndex);
}

// Runs fnChild in a child process that ends with _exit(its result).
template <typename Function>
pid_t Spawn(Function fnChild)
{
    const pid_t pid = fork();
    if (pid == 0)
        _exit(fnChild());
    return pid;
}

int ExitCode(pid_t pid)
{
    int nStatus = 0;
    waitpid(pid, &nStatus, 0);
    return WIFEXITED(nStatus) ? WEXITSTATUS(nStatus) : 128 + WTERMSIG(nStatus);
}

TEST_F(RegistryProcess, KilledWriterLeavesEveryCommittedValueWholeAndNoPartialOne)
{
    int aPipe[2];
    ASSERT_EQ(pipe(aPipe), 0);
    const pid_t pidWriter = Spawn([&] {
        close(aPipe[0]);
        for (DWORD i = 0;; ++i) {
            HKEY hKey = nullptr;
            if (RegCreateKeyExA(HKEY_CURRENT_USER, KeyPath("Crash", i).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                                nullptr, &hKey, nullptr) != ERROR_SUCCESS)
                return 1;
            const std::string strPayload = Payload(i);
            if (SetBytes(hKey, "Payload", REG_BINARY, strPayload) != ERROR_SUCCESS)
                return 2;
            RegCloseKey(hKey);
            // Acknowledged only once the call has returned: committed.
            if (write(aPipe[1], &i, sizeof i) != sizeof i)
                return 3;
        }
    });
    close(aPipe[1]);
    DWORD dwAcknowledged = 0, dwLast = 0;
    while (dwAcknowledged < 150 && read(aPipe[0], &dwLast, sizeof dwLast) == sizeof dwLast)
        ++dwAcknowledged;
    kill(pidWriter, SIGKILL);
    EXPECT_EQ(ExitCode(pidWriter), 128 + SIGKILL);
    while (read(aPipe[0], &dwLast, sizeof dwLast) == sizeof dwLast)
        ++dwAcknowledged; // written before the kill landed
    close(aPipe[0]);
    ASSERT_GE(dwAcknowledged, 150u);

    platform::registry::CloseDatabase();
    HKEY hCrash = nullptr;
    ASSERT_EQ(Open(HKEY_CURRENT_USER, "Software\\Crash", KEY_READ, &hCrash), ERROR_SUCCESS);
    DWORD cKeys = 0;
    ASSERT_EQ(RegQueryInfoKeyA(hCrash, nullptr, nullptr, nullptr, &cKeys, nullptr, nullptr, nullptr, nullptr, nullptr,
                               nullptr, nullptr),
              ERROR_SUCCESS);
    RegCloseKey(hCrash);
    // Every acknowledged write is there; the one in flight is there whole
    // or not at all (its key may exist without the value).
    EXPECT_GE(cKeys, dwAcknowledged);
    EXPECT_LE(cKeys, dwAcknowledged + 1);
    std::vector<BYTE> vecBuffer(PAYLOAD_BYTES + 16);
    for (DWORD i = 0; i < cKeys; ++i) {
        HKEY hKey = nullptr;
        ASSERT_EQ(Open(HKEY_CURRENT_USER, KeyPath("Crash", i).c_str(), KEY_READ, &hKey), ERROR_SUCCESS) << i;
        DWORD dwType = 0, cbData = static_cast<DWORD>(vecBuffer.size());
        const LONG lResult = RegQueryValueExA(hKey, "Payload", nullptr, &dwType, vecBuffer.data(), &cbData);
        RegCloseKey(hKey);
        if (i >= dwAcknowledged && lResult == ERROR_FILE_NOT_FOUND)
            continue;
        ASSERT_EQ(lResult, ERROR_SUCCESS) << i;
        ASSERT_EQ(cbData, PAYLOAD_BYTES) << i;
        ASSERT_EQ(std::memcmp(vecBuffer.data(), Payload(i).data(), PAYLOAD_BYTES), 0) << i;
    }
}

// Two processes create, write, delete and recreate the same keys at once,
// starting on a file that neither has opened yet.
// Neither may see a failure, and the database ends sound: every value whole
// and from one writer, every key where the last writer left it.
TEST_F(RegistryProcess, TwoWritersOnTheSameKeysLeaveAConsistentDatabase)
{
    constexpr DWORD ROUNDS = 300;
    constexpr DWORD KEYS = 8;
    auto writer = [](DWORD dwWriter) {
        return [dwWriter] {
            for (DWORD dwRound = 0; dwRound < ROUNDS; ++dwRound) {
                const DWORD dwKey = (dwRound * 3 + dwWriter) % KEYS;
                HKEY hKey = nullptr;
                if (RegCreateKeyExA(HKEY_CURRENT_USER, KeyPath("Shared", dwKey).c_str(), 0, nullptr, 0,
                                    KEY_ALL_ACCESS, nullptr, &hKey, nullptr) != ERROR_SUCCESS)
                    return 1;
                const std::string strPayload = Payload(dwWriter * 1000 + dwRound);
                const LONG lPayload = SetBytes(hKey, "Payload", REG_BINARY, strPayload);
                const DWORD dwStamp = dwWriter * 1000 + dwRound;
                const LONG lStamp = SetDword(hKey, "Stamp", dwStamp);
                RegCloseKey(hKey);
                // The other writer may have deleted the key in between.
                for (LONG lResult : {lPayload, lStamp})
                    if (lResult != ERROR_SUCCESS && lResult != ERROR_KEY_DELETED)
                        return 2;
                if (dwRound % 10 == 9) {
                    const DWORD dwDeleted = SHDeleteKeyA(HKEY_CURRENT_USER, KeyPath("Shared", dwKey).c_str());
                    if (dwDeleted != ERROR_SUCCESS && dwDeleted != ERROR_FILE_NOT_FOUND)
                        return 3;
                }
            }
            return 0;
        };
    };
    const pid_t pidFirst = Spawn(writer(1));
    const pid_t pidSecond = Spawn(writer(2));
    EXPECT_EQ(ExitCode(pidFirst), 0);
    EXPECT_EQ(ExitCode(pidSecond), 0);

    platform::registry::CloseDatabase();
    std::vector<BYTE> vecBuffer(PAYLOAD_BYTES);
    for (DWORD dwKey = 0; dwKey < KEYS; ++dwKey) {
        SCOPED_TRACE(dwKey);
        HKEY hKey = nullptr;
        const LONG lOpen = Open(HKEY_CURRENT_USER, KeyPath("Shared", dwKey).c_str(), KEY_READ, &hKey);
        if (lOpen == ERROR_FILE_NOT_FOUND)
            continue;
        ASSERT_EQ(lOpen, ERROR_SUCCESS);
        DWORD cValues = 0, cSubKeys = 0;
        ASSERT_EQ(RegQueryInfoKeyA(hKey, nullptr, nullptr, nullptr, &cSubKeys, nullptr, nullptr, &cValues, nullptr,
                                   nullptr, nullptr, nullptr),
                  ERROR_SUCCESS);
        EXPECT_EQ(cSubKeys, 0u);
        EXPECT_LE(cValues, 2u);
        DWORD cbData = PAYLOAD_BYTES;
        if (RegQueryValueExA(hKey, "Payload", nullptr, nullptr, vecBuffer.data(), &cbData) == ERROR_SUCCESS) {
            ASSERT_EQ(cbData, PAYLOAD_BYTES);
            // Whole, and one of the writers' payloads.
            bool bKnown = false;
            for (DWORD dwWriter : {1u, 2u})
                for (DWORD dwRound = 0; dwRound < ROUNDS && !bKnown; ++dwRound)
                    bKnown = std::memcmp(vecBuffer.data(), Payload(dwWriter * 1000 + dwRound).data(), PAYLOAD_BYTES) == 0;
            EXPECT_TRUE(bKnown);
        }
        RegCloseKey(hKey);
    }
    // Both writers' rows sit under one "Shared" key, never two.
    HKEY hSoftware = nullptr;
    ASSERT_EQ(Open(HKEY_CURRENT_USER, "Software", KEY_READ, &hSoftware), ERROR_SUCCESS);
    DWORD cSubKeys = 0;
    ASSERT_EQ(RegQueryInfoKeyA(hSoftware, nullptr, nullptr, nullptr, &cSubKeys, nullptr, nullptr, nullptr, nullptr,
                               nullptr, nullptr, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(cSubKeys, 1u);
    RegCloseKey(hSoftware);
}

} // namespace
