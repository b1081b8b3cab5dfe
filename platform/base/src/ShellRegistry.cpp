/*
 * Reads the default value of a registry key as text. A reader installed with
 * SetRegistryDefaultReader answers first; without one, the registry functions are looked up among
 * the libraries already loaded in the process. The reader sits in a single slot shared by all
 * threads and guarded by its mutex.
 */
#include <platform/shell.h>

#include <dlfcn.h>
#include <mutex>
#include <vector>

namespace {

// The platform's registry calls, with their own signatures.
using RegOpenKeyExFunction = LONG (*)(HKEY, LPCSTR, DWORD, REGSAM, PHKEY);
using RegQueryValueExFunction = LONG (*)(HKEY, LPCSTR, LPDWORD, LPDWORD, LPBYTE, LPDWORD);
using RegCloseKeyFunction = LONG (*)(HKEY);

constexpr REGSAM KEY_QUERY_VALUE_ACCESS = 0x0001;
constexpr DWORD REG_SZ_TYPE = 1;
constexpr DWORD REG_EXPAND_SZ_TYPE = 2;
constexpr DWORD MAX_VALUE_BYTES = 4096;

template <typename Function>
Function Lookup(const char* name)
{
    // Yields null when no loaded library exports the name, so this code needs no registry library
    // at link time.
    return reinterpret_cast<Function>(dlsym(RTLD_DEFAULT, name));
}

std::optional<std::string> ReadFromLoadedRegistry(HKEY root, const std::string& subKey)
{
    const auto open = Lookup<RegOpenKeyExFunction>("RegOpenKeyExA");
    const auto query = Lookup<RegQueryValueExFunction>("RegQueryValueExA");
    const auto closeKey = Lookup<RegCloseKeyFunction>("RegCloseKey");
    if (!open || !query || !closeKey)
        return std::nullopt;
    HKEY key = nullptr;
    if (open(root, subKey.c_str(), 0, KEY_QUERY_VALUE_ACCESS, &key) != 0)
        return std::nullopt;
    std::vector<BYTE> data(MAX_VALUE_BYTES);
    DWORD type = 0;
    // One byte is held back for the terminator: at most 4095 bytes are read, and data[size] is
    // then at most data[4095].
    DWORD size = MAX_VALUE_BYTES - 1;
    const LONG result = query(key, nullptr, nullptr, &type, data.data(), &size);
    closeKey(key);
    if (result != 0 || (type != REG_SZ_TYPE && type != REG_EXPAND_SZ_TYPE) || size >= MAX_VALUE_BYTES)
        return std::nullopt;
    data[size] = 0;
    // Built from a C string, so a terminator counted in size does not end up in the result.
    return std::string(reinterpret_cast<const char*>(data.data()));
}

struct ReaderSlot {
    std::mutex mutex;
    platform::shell::RegistryDefaultReader reader;
};

ReaderSlot& Slot()
{
    static ReaderSlot slot;
    return slot;
}

} // namespace

namespace platform::shell {

void SetRegistryDefaultReader(RegistryDefaultReader reader)
{
    std::lock_guard lock(Slot().mutex);
    Slot().reader = std::move(reader);
}

std::optional<std::string> ReadRegistryDefault(HKEY root, const std::string& subKey)
{
    RegistryDefaultReader reader;
    {
        std::lock_guard lock(Slot().mutex);
        // Copied so that the reader runs without the lock; a reader that called
        // SetRegistryDefaultReader would otherwise deadlock.
        reader = Slot().reader;
    }
    return reader ? reader(root, subKey) : ReadFromLoadedRegistry(root, subKey);
}

} // namespace platform::shell
