// The range coordinates are held in.
#pragma once

#include <windef.h>

namespace platform::gdi {

// Coordinates are held within +-2^30 (more than the platform's own range),
// so sums and differences of two of them never overflow.
inline LONG ClampCoordinate(LONGLONG value)
{
    constexpr LONGLONG LIMIT = LONGLONG(1) << 30;
    return static_cast<LONG>(value < -LIMIT ? -LIMIT : value > LIMIT ? LIMIT : value);
}

} // namespace platform::gdi
