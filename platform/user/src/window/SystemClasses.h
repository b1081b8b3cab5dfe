// The platform's system classes: registered once, lazily, by the window
// library itself under its own module handle, before the first class lookup.
#pragma once

#include <windows.h>

namespace platform::user {

// The window library's own module handle: classes registered with it are
// system classes.
HINSTANCE SystemModule();

// Calls every system class's registrar, once per process. Safe to re-enter
// from a registrar (the nested call returns at once).
void EnsureSystemClasses();

} // namespace platform::user
