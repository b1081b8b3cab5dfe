// The date and time the calendar calls (GetSystemTime, GetLocalTime) answer.
#pragma once

#include <cstdint>

namespace platform::calendar {

// Microseconds since 1970-01-01 00:00:00 UTC: the host's time on the real
// clock; the virtual epoch plus the virtual clock's time on the virtual one.
int64_t NowUnixMicroseconds();

// The date the virtual clock's zero stands for, in seconds since 1970
// (default 1117627200, 2005-06-01 12:00:00 UTC).
void SetVirtualEpoch(int64_t unixSeconds);

} // namespace platform::calendar
