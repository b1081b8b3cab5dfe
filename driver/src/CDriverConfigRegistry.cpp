// Reading the driver's settings from the registry's machine part.
#include <driver/CDriverConfig.h>

#include <windows.h>

#include <string>

namespace driver {

namespace {

// Order matters: Cards first, so per-card options apply to every card.
constexpr const char* OPTION_NAMES[] = {"Cards",           "Extension",       "ExternalRate", "DeviceName",
                                        "DigitalSourceLine", "WaveDriversHeld", "Signal",       "Fault",
                                        "OutputTap",       "ExtensiblePrimary",
                                        "HostOutput"};

// A string or a DWORD value as text; nullopt when the value is absent.
std::optional<std::string> ReadValue(HKEY key, const char* name, std::string* pstrError)
{
    DWORD type = 0;
    DWORD size = 0;
    // With no buffer the call reports just the type and size, which decide how the value is read.
    if (RegQueryValueExA(key, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
        return std::nullopt;
    if (type == REG_DWORD && size == sizeof(DWORD)) {
        DWORD value = 0;
        if (RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) != ERROR_SUCCESS)
            return std::nullopt;
        // ApplyOption takes text, so a DWORD of 1 becomes "1" and passes through the same checks
        // as a string.
        return std::to_string(value);
    }
    if ((type != REG_SZ && type != REG_EXPAND_SZ) || size > 64 * 1024) {
        *pstrError = std::string(name) + ": expected a string or a DWORD value";
        // The empty text is not a value: the caller sees *pstrError filled and stops before using
        // it.
        return std::string();
    }
    std::string text(size, '\0');
    if (RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(text.data()), &size) != ERROR_SUCCESS)
        return std::nullopt;
    // The value may have shrunk between the two calls. Stored strings usually carry their
    // terminating zero, which would otherwise stay in the text and spoil the parsing.
    text.resize(std::min<size_t>(size, text.size()));
    while (!text.empty() && text.back() == '\0')
        text.pop_back();
    return text;
}

} // namespace

std::optional<CDriverConfig> CDriverConfig::LoadFromRegistry(std::string* pstrError)
{
    CDriverConfig config = Default();
    HKEY key = nullptr;
    const std::string path = std::string(DRIVER_REGISTRY_KEY) + "\\Settings";
    // A missing Settings key is no error; the defaults apply.
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return config;
    std::string error;
    for (const char* name : OPTION_NAMES) {
        const auto value = ReadValue(key, name, &error);
        if (error.empty() && value && !config.ApplyOption(name, *value, &error)) {
            break;
        }
        if (!error.empty())
            break;
    }
    // The loop leaves by break and not by return so that the key is closed on errors too.
    RegCloseKey(key);
    if (!error.empty()) {
        if (pstrError)
            *pstrError = "HKEY_LOCAL_MACHINE\\" + path + ": " + error;
        // One bad value refuses the whole config, even though the values before it were applied to
        // the local copy.
        return std::nullopt;
    }
    return config;
}


} // namespace driver
