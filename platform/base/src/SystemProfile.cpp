// GetVersionExA over the selectable system profiles.
#include <platform/system.h>
#include <platform/trace.h>
#include <winbase.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace {

using platform::system::SystemProfile;

struct tagPROFILE_INFO {
    const char* name;
    SystemProfile profile;
    DWORD platformId;
    DWORD major;
    DWORD minor;
    DWORD build;         // as the platform reports it: 95 family with major/minor in the high word
    const char* csdVersion;
    WORD servicePackMajor;
    // When FALSE, GetVersionExA takes only the plain OSVERSIONINFOA size for this profile.
    BOOL hasExtendedInfo; // OSVERSIONINFOEXA accepted
};

// The first row is also what InfoOf falls back to, so its place matters. The 95 family packs its
// build number: 0x040A08AE for "98se" is major 4, minor 0x0A = 10 and build 0x08AE = 2222.
constexpr tagPROFILE_INFO PROFILES[] = {
    {"xp", SystemProfile::WindowsXp, VER_PLATFORM_WIN32_NT, 5, 1, 2600, "Service Pack 2", 2, TRUE},
    {"2000", SystemProfile::Windows2000, VER_PLATFORM_WIN32_NT, 5, 0, 2195, "Service Pack 4", 4, TRUE},
    {"nt4", SystemProfile::WindowsNt4, VER_PLATFORM_WIN32_NT, 4, 0, 1381, "Service Pack 6", 6, TRUE},
    {"95", SystemProfile::Windows95, VER_PLATFORM_WIN32_WINDOWS, 4, 0, 0x040003B6, "", 0, FALSE},
    {"98", SystemProfile::Windows98, VER_PLATFORM_WIN32_WINDOWS, 4, 10, 0x040A07CE, "", 0, FALSE},
    {"98se", SystemProfile::Windows98Se, VER_PLATFORM_WIN32_WINDOWS, 4, 10, 0x040A08AE, " A", 0, FALSE},
    {"me", SystemProfile::WindowsMe, VER_PLATFORM_WIN32_WINDOWS, 4, 90, 0x045A0BB8, "", 0, FALSE},
};

// Means that no profile has been chosen yet; no SystemProfile enumerator may have this value.
constexpr int PROFILE_UNSET = -1;
std::atomic<int> g_selected{PROFILE_UNSET};

const tagPROFILE_INFO& InfoOf(SystemProfile profile)
{
    for (const tagPROFILE_INFO& info : PROFILES) {
        if (info.profile == profile)
            return info;
    }
    return PROFILES[0];
}

// An unset or empty variable gives XP without a word, an unknown name gives XP with a trace line.
// CurrentProfile caches the result, so the line is not repeated on every version query.
SystemProfile ProfileFromEnvironment()
{
    const char* name = std::getenv("VANTOR_SYSTEM_PROFILE");
    if (!name || !*name)
        return SystemProfile::WindowsXp;
    if (auto profile = platform::system::ProfileFromName(name))
        return *profile;
    platform::Trace(platform::TraceChannel::Api, "VANTOR_SYSTEM_PROFILE=%s is not a known profile; using xp", name);
    return SystemProfile::WindowsXp;
}

} // namespace

namespace platform::system {

std::optional<SystemProfile> ProfileFromName(std::string_view name)
{
    for (const tagPROFILE_INFO& info : PROFILES) {
        // The lengths are compared first because a string_view need not end in a null byte, and
        // because "98" would otherwise match the first two characters of "98se".
        if (name.size() == strlen(info.name) && strncasecmp(name.data(), info.name, name.size()) == 0)
            return info.profile;
    }
    return std::nullopt;
}

// The environment is read on the first call and the answer is kept. A later change of the variable
// has no effect until ResetProfile clears the cached value; SetProfile skips the environment
// altogether.
SystemProfile CurrentProfile()
{
    int selected = g_selected.load();
    if (selected == PROFILE_UNSET) {
        selected = static_cast<int>(ProfileFromEnvironment());
        g_selected.store(selected);
    }
    return static_cast<SystemProfile>(selected);
}

void SetProfile(SystemProfile profile) { g_selected.store(static_cast<int>(profile)); }

void ResetProfile() { g_selected.store(PROFILE_UNSET); }

bool IsWindows95Family() { return InfoOf(CurrentProfile()).platformId == VER_PLATFORM_WIN32_WINDOWS; }

} // namespace platform::system

// The caller must fill in dwOSVersionInfoSize beforehand: it is the only sign of which of the two
// structures the pointer leads to, and so of how much may be written.
extern "C" BOOL WINAPI GetVersionExA(LPOSVERSIONINFOA info)
{
    if (!info) {
        SetLastError(ERROR_NOACCESS);
        return FALSE;
    }
    const tagPROFILE_INFO& profile = InfoOf(platform::system::CurrentProfile());
    const DWORD size = info->dwOSVersionInfoSize;
    const bool extended = size == sizeof(OSVERSIONINFOEXA);
    // The plain size is accepted under every profile, the extended one only where the profile
    // allows it. On a refusal the structure is left untouched.
    if (size != sizeof(OSVERSIONINFOA) && !(extended && profile.hasExtendedInfo)) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    info->dwMajorVersion = profile.major;
    info->dwMinorVersion = profile.minor;
    info->dwBuildNumber = profile.build;
    info->dwPlatformId = profile.platformId;
    memset(info->szCSDVersion, 0, sizeof info->szCSDVersion);
    // One byte less than the field is copied into zeroed memory, so the text always ends in a null
    // byte.
    strncpy(info->szCSDVersion, profile.csdVersion, sizeof info->szCSDVersion - 1);
    if (extended) {
        // The extended structure begins with the same fields as the plain one, so the values
        // written above are already in place and only the tail is missing.
        auto* ex = reinterpret_cast<LPOSVERSIONINFOEXA>(info);
        ex->wServicePackMajor = profile.servicePackMajor;
        ex->wServicePackMinor = 0;
        ex->wSuiteMask = profile.profile == SystemProfile::WindowsXp ? VER_SUITE_SINGLEUSERTS : 0;
        ex->wProductType = VER_NT_WORKSTATION;
        ex->wReserved = 0;
    }
    return TRUE;
}
