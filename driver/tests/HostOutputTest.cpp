// The host output on ALSA's null device (no sound hardware needed): the
// card renders on its own, without requests, as time passes.
#include <driver/CSimulatedDriver.h>
#include <platform/CWavFileReader.h>
#include <platform/clock.h>
#include <vantor_test/ScratchEnvironment.h>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

uint64_t TapBytes(const std::string& path)
{
    CWavFileReader reader;
    std::string error;
    return reader.Open(path, &error) == CWavFileReader::EOpenResult::Opened ? reader.Layout().dataBytes : 0;
}

TEST(HostOutput, CardPlaysOnItsOwnWhileItSoundsOnTheHost)
{
    platform::clock::UseVirtual(0);
    const std::string tap = vantor_test::MakeScratchSubfolder("host") + "/out.wav";
    driver::CDriverConfig config = driver::CDriverConfig::Default();
    std::string error;
    ASSERT_TRUE(config.ApplyOption("HostOutput", "null", &error)) << error;
    ASSERT_TRUE(config.ApplyOption("OutputTap", tap, &error)) << error;
    auto card = std::make_unique<driver::CSimulatedDriver>(config, false);
    // 300 ms pass; nobody sends the card a request.
    platform::clock::Advance(300000);
    const uint64_t expected = 6u * 2 * 48000 * 3 / 10;
    for (int wait = 0; wait < 500 && TapBytes(tap) < expected; ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(TapBytes(tap), expected);
    card.reset();
    platform::clock::UseReal();
}

} // namespace
