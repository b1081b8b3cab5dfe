// The framework's core header: its strings (and, as the framework grows
// here, its other base classes).
#pragma once

#include <windows.h>

#include <afxstr.h>
