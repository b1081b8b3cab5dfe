/*
 * Writes one numbered subkey per card under the media class key, where the multimedia system looks
 * for wave devices. Publish walks the numbers upwards, passes over subkeys that IsOurs does not
 * recognise, gives free or own ones to the entries through WriteEntry, and has DeleteTree remove
 * own subkeys it meets after the last entry. The Service value ties the steps together: WriteEntry
 * sets it, and the next start recognises the subkey by it.
 */
#include "CWaveDeviceRegistry.h"

#include <platform/wave_driver.h>
#include <windows.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <vector>

namespace driver {

namespace {

// Marks the subkeys this driver owns among the media class's devices.
constexpr const char* SERVICE_VALUE = "Service";
constexpr const char* SERVICE_NAME = "vantor_wave";
constexpr DWORD PCI_VENDOR = 0x1412;
constexpr DWORD PCI_DEVICE = 0x1712;

// Writes a value unless it holds these bytes already: every start of the
// driver publishes its devices, and a start must not write the registry.
bool SetValue(HKEY key, const char* name, DWORD type, const void* data, DWORD size)
{
    // One byte more than the new value, so the buffer is not empty even for size 0. A longer held
    // value fails the query or the size test and is then overwritten.
    std::vector<BYTE> held(size + 1);
    DWORD heldType = 0;
    DWORD heldSize = size + 1;
    if (RegQueryValueExA(key, name, nullptr, &heldType, held.data(), &heldSize) == ERROR_SUCCESS && heldType == type &&
        heldSize == size && std::memcmp(held.data(), data, size) == 0)
        return true;
    return RegSetValueExA(key, name, 0, type, static_cast<const BYTE*>(data), size) == ERROR_SUCCESS;
}

bool SetString(HKEY key, const char* name, const std::string& value, DWORD type = REG_SZ)
{
    return SetValue(key, name, type, value.c_str(), static_cast<DWORD>(value.size() + 1));
}

bool SetDword(HKEY key, const char* name, DWORD value) { return SetValue(key, name, REG_DWORD, &value, sizeof value); }

bool IsOurs(HKEY classKey, const char* subkey)
{
    HKEY key = nullptr;
    if (RegOpenKeyExA(classKey, subkey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    char service[32] = {};
    // The query is offered one byte less than the array has, so the last zero stays and strcmp
    // finds an end even if the stored string lacks a terminator.
    DWORD size = sizeof service - 1;
    DWORD type = 0;
    const bool ours = RegQueryValueExA(key, SERVICE_VALUE, nullptr, &type, reinterpret_cast<BYTE*>(service), &size) ==
                          ERROR_SUCCESS &&
                      type == REG_SZ && std::strcmp(service, SERVICE_NAME) == 0;
    RegCloseKey(key);
    return ours;
}

// Children go first, because RegDeleteKeyA does not remove a key that still has subkeys.
bool DeleteTree(HKEY parent, const std::string& path)
{
    HKEY key = nullptr;
    if (RegOpenKeyExA(parent, path.c_str(), 0, KEY_ALL_ACCESS, &key) == ERROR_SUCCESS) {
        char child[256];
        // Asks for child 0 each time, because a deletion moves the remaining ones down. A child
        // that cannot be deleted ends the loop, which would otherwise meet it again without end.
        for (;;) {
            DWORD size = sizeof child;
            if (RegEnumKeyExA(key, 0, child, &size, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
                break;
            if (!DeleteTree(key, child))
                break;
        }
        RegCloseKey(key);
    }
    return RegDeleteKeyA(parent, path.c_str()) == ERROR_SUCCESS;
}

bool WriteEntry(HKEY classKey, const char* subkey, const tagWAVE_DEVICE_ENTRY& entry)
{
    HKEY key = nullptr;
    if (RegCreateKeyExA(classKey, subkey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) != ERROR_SUCCESS)
        return false;
    char ids[160];
    // Two strings and the empty string that ends the list.
    const int first = std::snprintf(ids, sizeof ids, "PCI\\VEN_%04X&DEV_%04X&SUBSYS_%04X%04X&REV_02", PCI_VENDOR,
                                    PCI_DEVICE, entry.dwSubsystemId & 0xFFFF, PCI_VENDOR);
    // The second string starts right after the first one's terminator. The first has 44 characters
    // and the second 21, so length is 44 + 1 + 21 + 1 = 67, and the list takes 68 bytes with its
    // closing zero.
    const int second = std::snprintf(ids + first + 1, sizeof ids - first - 1, "PCI\\VEN_%04X&DEV_%04X", PCI_VENDOR,
                                     PCI_DEVICE);
    const size_t length = static_cast<size_t>(first + 1 + second + 1);
    ids[length] = '\0';
    bool ok = SetString(key, WAVE_REGISTRY_DRIVER_DESC, entry.strFriendlyName) &&
              SetValue(key, WAVE_REGISTRY_HARDWARE_ID, REG_MULTI_SZ, ids, static_cast<DWORD>(length + 1)) &&
              SetString(key, WAVE_REGISTRY_DEVICE, entry.strDevicePath) &&
              SetDword(key, WAVE_REGISTRY_INSTANCE, entry.dwInstance) && SetString(key, SERVICE_VALUE, SERVICE_NAME);
    // The driver's installation gives DirectSound's acceleration a default;
    // a value the user's programs wrote since stays as it is.
    HKEY defaults = nullptr;
    if (ok && RegCreateKeyExA(key, "DirectSound\\Mixer Defaults", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &defaults,
                              nullptr) == ERROR_SUCCESS) {
        // Querying without a buffer only asks whether the value exists.
        if (RegQueryValueExA(defaults, "Acceleration", nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            ok = SetDword(defaults, "Acceleration", 0);
        RegCloseKey(defaults);
    }
    RegCloseKey(key);
    return ok;
}

} // namespace

std::string CWaveDeviceRegistry::FriendlyNameOf(ECardModel model)
{
    std::string name = ModelName(model);
    // An empty name has no first letter to raise. The cast to unsigned char is needed because
    // toupper is undefined for negative char values.
    if (!name.empty())
        name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    return name + " Wave";
}

bool CWaveDeviceRegistry::Publish(const std::vector<tagWAVE_DEVICE_ENTRY>& entries)
{
    HKEY classKey = nullptr;
    if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, WAVE_REGISTRY_CLASS_KEY, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                        &classKey, nullptr) != ERROR_SUCCESS)
        return false;
    bool ok = true;
    // Our entries take the first free or own numbers, in card order.
    size_t next = 0;
    for (DWORD number = 0; number < 10000; ++number) {
        char subkey[8];
        std::snprintf(subkey, sizeof subkey, "%04u", number);
        HKEY probe = nullptr;
        const bool exists = RegOpenKeyExA(classKey, subkey, 0, KEY_READ, &probe) == ERROR_SUCCESS;
        if (probe)
            RegCloseKey(probe);
        const bool ours = exists && IsOurs(classKey, subkey);
        // With 0000 foreign, 0001 own and 0002 free, two cards get 0001 and 0002.
        if (exists && !ours)
            continue;
        if (next < entries.size()) {
            // WriteEntry stands before ok, so one failure does not keep the following cards from
            // being written; the result still ends up false.
            ok = WriteEntry(classKey, subkey, entries[next++]) && ok;
            continue;
        }
        if (!exists)
            break;
        ok = DeleteTree(classKey, subkey) && ok;
    }
    RegCloseKey(classKey);
    return ok;
}

} // namespace driver
