#include <gtest/gtest.h>

#include <cstdlib>
#include <dlfcn.h>
#include <thread>

namespace {

TEST(CRuntimeRandom, GivesThePlatformsSequence)
{
    // Seed 1 is also where a thread starts.
    std::thread([] {
        EXPECT_EQ(rand(), 41);
        EXPECT_EQ(rand(), 18467);
    }).join();
    srand(1);
    for (int expected : {41, 18467, 6334, 26500, 19169})
        EXPECT_EQ(rand(), expected);
    srand(0);
    EXPECT_EQ(rand(), 38);
    EXPECT_EQ(rand(), 7719);
    // The seed is an unsigned 32-bit value: the square of a time wraps.
    const unsigned int now = 1734567890u;
    srand(now * now);
    const int first = rand();
    srand(now * now);
    EXPECT_EQ(rand(), first);
    for (int i = 0; i < 1000; ++i) {
        const int value = rand();
        ASSERT_GE(value, 0);
        ASSERT_LE(value, 32767);
    }
}

TEST(CRuntimeRandom, LeavesTheHostLibrariesTheirOwn)
{
    // The process-wide rand (what any host library calls) is not ours.
    auto hostRand = reinterpret_cast<int (*)()>(dlsym(RTLD_DEFAULT, "rand"));
    ASSERT_NE(hostRand, nullptr);
    EXPECT_NE(reinterpret_cast<void*>(hostRand), reinterpret_cast<void*>(&rand));
}

} // namespace
