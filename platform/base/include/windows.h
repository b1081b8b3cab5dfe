// Umbrella header of the platform stand-in: everything the system's code
// expects from <windows.h>, as far as the areas built into this tree go.
#pragma once

#include "windef.h"
#include "winerror.h"
#include "winbase.h"
#include "winnls.h"
#include "winver.h"
#include "shellapi.h"

#if __has_include(<winreg.h>)
#include <winreg.h>
#endif
#if __has_include(<wingdi.h>)
#include <wingdi.h>
#endif
#if __has_include(<winuser.h>)
#include <winuser.h>
#endif
#if __has_include(<winioctl.h>)
#include <winioctl.h>
#endif
