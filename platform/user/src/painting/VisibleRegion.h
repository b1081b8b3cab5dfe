// The part of the screen a window may draw on: its rectangle, cut to every
// ancestor's client area, less the siblings above it and above each
// ancestor, and (when asked) less its own children.
#pragma once

#include "window/CWindow.h"

namespace platform::user {

enum class ERegionArea { Client, Window };

// A new region in screen coordinates; empty when the window is hidden,
// minimised or inside the window LockWindowUpdate holds.
HRGN ComputeVisibleRegion(const CWindow& window, ERegionArea area, bool clipChildren, HWND lockedWindow);

} // namespace platform::user
