/*
 * Saves and loads a card's state as the raw bytes of tagCARD_STATE in a registry value, with one
 * key per card index. Load accepts the bytes only when type, size and format all match, so a new
 * struct layout of the same size needs a new CARD_STATE_FORMAT.
 */
#include "CCardStateStore.h"

#include <windows.h>

#include <cstdio>

namespace driver {

namespace {

std::string CardKeyPath(int index)
{
    char path[128];
    std::snprintf(path, sizeof path, "%s\\Card%d", DRIVER_REGISTRY_KEY, index);
    return path;
}

constexpr const char* STATE_VALUE = "State";

} // namespace

std::optional<tagCARD_STATE> CCardStateStore::Load(int index)
{
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, CardKeyPath(index).c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return std::nullopt;
    tagCARD_STATE state{};
    DWORD type = 0;
    // On input this is the room available, on return the bytes stored: a longer value fails with
    // ERROR_MORE_DATA, a shorter one at the size test.
    DWORD size = sizeof state;
    const LONG result = RegQueryValueExA(key, STATE_VALUE, nullptr, &type, reinterpret_cast<BYTE*>(&state), &size);
    RegCloseKey(key);
    if (result != ERROR_SUCCESS || type != REG_BINARY || size != sizeof state || state.dwFormat != CARD_STATE_FORMAT)
        return std::nullopt;
    return state;
}

bool CCardStateStore::Save(int index, const tagCARD_STATE& state)
{
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, CardKeyPath(index).c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                        KEY_WRITE, nullptr, &key, nullptr) != ERROR_SUCCESS)
        return false;
    const LONG result = RegSetValueExA(key, STATE_VALUE, 0, REG_BINARY, reinterpret_cast<const BYTE*>(&state),
                                       sizeof state);
    RegCloseKey(key);
    return result == ERROR_SUCCESS;
}


} // namespace driver
