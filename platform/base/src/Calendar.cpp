// GetSystemTime, GetLocalTime and GetSystemTimeAsFileTime on the platform clock.
#include <platform/calendar.h>
#include <platform/clock.h>
#include <winbase.h>

#include <atomic>
#include <ctime>
#include <sys/time.h>

namespace {

// The date that virtual time 0 stands for until SetVirtualEpoch changes it.
constexpr int64_t DEFAULT_VIRTUAL_EPOCH = 1117627200; // 2005-06-01 12:00:00 UTC
// Seconds from 1601-01-01 (the file-time origin) to 1970-01-01.
constexpr int64_t FILETIME_TO_UNIX_SECONDS = 11644473600;

// Atomic because it is read and set without a lock.
std::atomic<int64_t> g_virtualEpoch{DEFAULT_VIRTUAL_EPOCH};

void Fill(LPSYSTEMTIME out, const tm& parts, int64_t microseconds)
{
    // tm counts years from 1900 and months from 0, so 105 and 5 become 2005 and 6. The weekday
    // needs no shift: both sides start with Sunday as 0.
    out->wYear = static_cast<WORD>(parts.tm_year + 1900);
    out->wMonth = static_cast<WORD>(parts.tm_mon + 1);
    out->wDayOfWeek = static_cast<WORD>(parts.tm_wday);
    out->wDay = static_cast<WORD>(parts.tm_mday);
    out->wHour = static_cast<WORD>(parts.tm_hour);
    out->wMinute = static_cast<WORD>(parts.tm_min);
    out->wSecond = static_cast<WORD>(parts.tm_sec);
    // Keeps the part below one second and cuts it to milliseconds: 1234567 microseconds give 234.
    out->wMilliseconds = static_cast<WORD>((microseconds % 1000000) / 1000);
}

template <typename Convert>
void FillNow(LPSYSTEMTIME out, Convert convert)
{
    if (!out)
        return;
    // Read once, so the seconds and the milliseconds belong to the same instant.
    const int64_t now = platform::calendar::NowUnixMicroseconds();
    const time_t seconds = static_cast<time_t>(now / 1000000);
    tm parts{};
    convert(&seconds, &parts);
    Fill(out, parts, now);
}

} // namespace

namespace platform::calendar {

int64_t NowUnixMicroseconds()
{
    // In virtual mode the date moves only with the virtual clock: at the default epoch, a clock of
    // 1500000 gives 12:00:01.5.
    if (clock::IsVirtual())
        return g_virtualEpoch.load() * 1000000 + static_cast<int64_t>(clock::NowMicroseconds());
    timeval now{};
    gettimeofday(&now, nullptr);
    return static_cast<int64_t>(now.tv_sec) * 1000000 + now.tv_usec;
}

// Shifts the date only. Tick counts stay as they are, and neither waiters nor change listeners are
// told.
void SetVirtualEpoch(int64_t unixSeconds) { g_virtualEpoch.store(unixSeconds); }

} // namespace platform::calendar

extern "C" void WINAPI GetSystemTime(LPSYSTEMTIME time) { FillNow(time, gmtime_r); }

extern "C" void WINAPI GetLocalTime(LPSYSTEMTIME time) { FillNow(time, localtime_r); }

extern "C" void WINAPI GetSystemTimeAsFileTime(LPFILETIME time)
{
    if (!time)
        return;
    // File times count 100-nanosecond steps, ten to a microsecond. The start of 1970 comes out as
    // 116444736000000000.
    const uint64_t intervals = static_cast<uint64_t>(platform::calendar::NowUnixMicroseconds() * 10 +
                                                     FILETIME_TO_UNIX_SECONDS * 10000000);
    time->dwLowDateTime = static_cast<DWORD>(intervals);
    time->dwHighDateTime = static_cast<DWORD>(intervals >> 32);
}
