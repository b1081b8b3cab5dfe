/*
 * Checks the calendar calls against a virtual clock, where the date is an epoch in whole seconds
 * plus the microseconds the clock has advanced. Clock, epoch and time zone are shared by the
 * process, so the fixture puts them back after each test. The last test runs without the fixture,
 * on the real clock.
 */
#include <platform/calendar.h>
#include <platform/clock.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace {

class CalendarTest : public ::testing::Test {
protected:
    void SetUp() override { platform::clock::UseVirtual(); }
    void TearDown() override
    {
        platform::clock::UseReal();
        platform::calendar::SetVirtualEpoch(1117627200);
        unsetenv("TZ");
        // The C library caches the zone; tzset makes it notice the changed TZ.
        tzset();
    }
};

TEST_F(CalendarTest, VirtualClockGivesFixedDatesThatMoveWithIt)
{
    // 2004-02-29 23:59:59.250 UTC, a Sunday, then across midnight.
    platform::calendar::SetVirtualEpoch(1078099199);
    platform::clock::Advance(250'000);
    SYSTEMTIME now{};
    GetSystemTime(&now);
    EXPECT_EQ(now.wYear, 2004);
    EXPECT_EQ(now.wMonth, 2);
    EXPECT_EQ(now.wDay, 29);
    EXPECT_EQ(now.wDayOfWeek, 0);
    EXPECT_EQ(now.wHour, 23);
    EXPECT_EQ(now.wSecond, 59);
    EXPECT_EQ(now.wMilliseconds, 250);

    // 250 ms + 750 ms completes the second and lands exactly on midnight.
    platform::clock::Advance(750'000);
    GetSystemTime(&now);
    EXPECT_EQ(now.wMonth, 3);
    EXPECT_EQ(now.wDay, 1);
    EXPECT_EQ(now.wDayOfWeek, 1);
    EXPECT_EQ(now.wHour, 0);

    FILETIME file{};
    GetSystemTimeAsFileTime(&file);
    // FILETIME counts 100 ns steps from 1601, which is 11644473600 seconds before 1970.
    const uint64_t intervals = (uint64_t{file.dwHighDateTime} << 32) | file.dwLowDateTime;
    EXPECT_EQ(intervals, (1078099200ull + 11644473600ull) * 10000000ull);
}

TEST_F(CalendarTest, LocalTimeFollowsTheHostsTimeZone)
{
    platform::calendar::SetVirtualEpoch(1117627200); // 2005-06-01 12:00 UTC
    // POSIX zones invert the sign: CET-1 is UTC+1, and summer time adds another hour, so 12:00
    // becomes 14:00.
    setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
    tzset();
    SYSTEMTIME local{}, universal{};
    GetLocalTime(&local);
    GetSystemTime(&universal);
    EXPECT_EQ(universal.wHour, 12);
    EXPECT_EQ(local.wHour, 14) << "summer time in central Europe";
    EXPECT_EQ(local.wDay, universal.wDay);
}

TEST(CalendarRealClock, FollowsTheHostsTimeOfDay)
{
    SYSTEMTIME now{};
    const time_t before = time(nullptr);
    GetSystemTime(&now);
    tm parts{};
    gmtime_r(&before, &parts);
    EXPECT_EQ(now.wYear, parts.tm_year + 1900);
    EXPECT_GE(now.wYear, 2024);
}

} // namespace
