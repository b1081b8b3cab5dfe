/*
 * Checks tick counts, sleeping and waiting on a virtual clock that starts at 0 microseconds, then
 * briefly on the real one.
 */
#include <platform/clock.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

struct VirtualClock : ::testing::Test {
    void SetUp() override { platform::clock::UseVirtual(0); }
    void TearDown() override { platform::clock::UseReal(); }
};

TEST_F(VirtualClock, MovesOnlyWhenAdvancedOrSlept)
{
    EXPECT_EQ(GetTickCount(), 0u);
    platform::clock::Advance(80'000);
    EXPECT_EQ(GetTickCount(), 80u);
    // Sleeping moves virtual time itself, with no other thread advancing it: 80,000 + 1,000,000
    // microseconds.
    Sleep(1000);
    EXPECT_EQ(platform::clock::NowMicroseconds(), 1'080'000u);
}

TEST_F(VirtualClock, TickCountWrapsLikeThePlatform)
{
    // 2^32 + 5 milliseconds: the 32-bit count keeps only the 5.
    platform::clock::UseVirtual((0x100000000ull + 5) * 1000);
    EXPECT_EQ(GetTickCount(), 5u);
    EXPECT_EQ(GetTickCount64(), 0x100000005ull);
}

TEST_F(VirtualClock, WaiterWakesWhenAnotherThreadAdvances)
{
    std::atomic<bool> woke{false};
    // The first argument is a virtual deadline, the second a limit in real time that keeps a lost
    // wake-up from hanging the test.
    std::thread waiter([&] { woke = platform::clock::WaitUntil(500'000, 5'000'000); });
    // One microsecond short of the deadline; the real pause below gives a premature wake-up time
    // to show.
    platform::clock::Advance(499'999);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(woke);
    platform::clock::Advance(1);
    waiter.join();
    EXPECT_TRUE(woke);
}

TEST_F(VirtualClock, WaitGivesUpAfterItsRealTimeout)
{
    // Nobody advances the clock, so the 10 ms real limit ends the wait with false.
    EXPECT_FALSE(platform::clock::WaitUntil(1'000'000, 10'000));
}

TEST(RealClock, AdvancesAndSleeps)
{
    const uint64_t before = platform::clock::NowMicroseconds();
    Sleep(20);
    EXPECT_GE(platform::clock::NowMicroseconds() - before, 20'000u);
    EXPECT_TRUE(platform::clock::WaitUntil(platform::clock::NowMicroseconds() + 5'000));
}

} // namespace
