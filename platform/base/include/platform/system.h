// The system the platform pretends to be, and where it lives on the host.
//
// The system profile decides what GetVersionExA answers (and which paths of
// the programs run: the Windows 95 family lacks SetThreadLocale, for one).
// It comes from VANTOR_SYSTEM_PROFILE (xp, 2000, nt4, 95, 98, 98se, me;
// default xp) unless a test sets it.
//
// The system root (VANTOR_SYSTEM_ROOT, default $XDG_DATA_HOME/vantor/system)
// holds the Windows folder with System32 and the program folders. It is set
// up on first use: the folders are created and every file of the platform's
// module folder (system32/ beside libplatform_base.so) is linked into
// System32 once. A link that was deleted stays deleted, so a test can make a
// module absent.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform::system {

enum class SystemProfile { WindowsXp, Windows2000, WindowsNt4, Windows95, Windows98, Windows98Se, WindowsMe };

// The profile by its VANTOR_SYSTEM_PROFILE name (case-insensitive).
std::optional<SystemProfile> ProfileFromName(std::string_view name);
SystemProfile CurrentProfile();
void SetProfile(SystemProfile profile);
// Forgets a profile set by SetProfile and reads VANTOR_SYSTEM_PROFILE again.
void ResetProfile();
bool IsWindows95Family();

// Host folders of the system root, set up on first use.
const std::string& RootFolder();
std::string WindowsFolder();
std::string System32Folder();
// The platform's module folder (system32/ beside libplatform_base.so).
std::string ModuleSourceFolder();
// The user's runtime folder for the platform ($XDG_RUNTIME_DIR/vantor, or
// /tmp/vantor-<uid> without it), created with mode 0700; empty when it
// cannot be created or belongs to someone else.
std::string RuntimeFolder();

// Sets up a system root: creates its folders and links into System32 every
// file of `moduleSource` that was never linked there before. RootFolder does
// this once per process for the configured root.
void PrepareRoot(const std::string& root, const std::string& moduleSource);

} // namespace platform::system
