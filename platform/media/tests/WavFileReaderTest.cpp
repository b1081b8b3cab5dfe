/*
 * Runs CWavFileReader over small WAVE files built in memory and written to a scratch folder. A
 * table gives each file's bytes and whether it should open; files that open are checked for layout
 * and read to the end, and the others must give NotPcmWave with an error text. A path that does
 * not exist is checked last, because it must give a different result, Unreadable.
 */
#include "WavTestFiles.h"

#include <platform/CWavFileReader.h>
#include <vantor_test/ScratchEnvironment.h>

#include <gtest/gtest.h>

namespace {

using namespace media_test;

TEST(WavFileReader, ReadsPcmLayoutsAndRefusesTheRest)
{
    const std::string folder = vantor_test::MakeScratchSubfolder("wav");
    // Starts from the 16-byte PCM body and turns it into the extensible form: the tag becomes
    // 0xFFFE, low byte first, and 24 bytes follow. cbSize is 22 because it counts what comes after
    // itself: 2 + 4 + 16.
    std::string extensible = PcmFormat(4, 48000, 16);
    extensible[0] = static_cast<char>(0xFE);
    extensible[1] = static_cast<char>(0xFF);
    PutLe(&extensible, 22, 2); // cbSize
    PutLe(&extensible, 16, 2); // valid bits
    PutLe(&extensible, 0x33, 4); // channel mask
    // The explicit length of 16 matters: without it the string would end at the first zero byte.
    extensible += std::string("\x01\x00\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 16);
    std::string floatFormat = PcmFormat(2, 44100, 32);
    // Changing the low byte of the tag from 1 to 3 makes it IEEE float; the rest stays a valid
    // layout.
    floatFormat[0] = 3;

    struct Case {
        const char* name;
        std::string bytes;
        bool opens;
        uint64_t dataBytes;
        int channels;
    };
    // Four frames at stereo 16-bit, 4 bytes each; in the four-channel case the same 16 bytes are
    // two frames.
    const std::string fourFrames(16, '\x01');
    // dataBytes is what can really be read in whole frames. A claim of 1000 bytes with 16 present
    // gives 16, and 18 bytes at 4 per frame also give 16, dropping the last two.
    const Case cases[] = {
        {"plain", Riff(Chunk("fmt ", PcmFormat(2, 44100, 16)) + Chunk("data", fourFrames)), true, 16, 2},
        {"other chunks first, odd sized",
         Riff(Chunk("LIST", "abc") + Chunk("fmt ", PcmFormat(2, 44100, 16)) + Chunk("data", fourFrames)), true, 16, 2},
        {"extensible pcm", Riff(Chunk("fmt ", extensible) + Chunk("data", fourFrames)), true, 16, 4},
        {"data longer than the file", Riff(Chunk("fmt ", PcmFormat(2, 44100, 16)) + Chunk("data", fourFrames, 1000)), true, 16, 2},
        {"partial last frame", Riff(Chunk("fmt ", PcmFormat(2, 44100, 16)) + Chunk("data", std::string(18, '\x01'))), true, 16, 2},
        {"not riff", "RIFX" + Riff("").substr(4), false, 0, 0},
        {"no format", Riff(Chunk("data", fourFrames)), false, 0, 0},
        {"no data", Riff(Chunk("fmt ", PcmFormat(2, 44100, 16))), false, 0, 0},
        {"float samples", Riff(Chunk("fmt ", floatFormat) + Chunk("data", fourFrames)), false, 0, 0},
        {"no channels", Riff(Chunk("fmt ", PcmFormat(0, 44100, 16)) + Chunk("data", fourFrames)), false, 0, 0},
        {"short format", Riff(Chunk("fmt ", PcmFormat(2, 44100, 16).substr(0, 10)) + Chunk("data", fourFrames)), false, 0, 0},
        {"empty", "", false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder + "/case.wav";
        WriteFile(path, c.bytes);
        CWavFileReader reader;
        std::string error;
        const auto result = reader.Open(path, &error);
        ASSERT_EQ(result == CWavFileReader::EOpenResult::Opened, c.opens) << error;
        if (!c.opens) {
            EXPECT_EQ(result, CWavFileReader::EOpenResult::NotPcmWave);
            EXPECT_FALSE(error.empty());
            continue;
        }
        EXPECT_EQ(reader.Layout().dataBytes, c.dataBytes);
        EXPECT_EQ(reader.Layout().format.nChannels, c.channels);
        std::string data(64, '\0');
        // The buffer is larger than any case's data, so the first read must stop at dataBytes,
        // even where a partial frame follows in the file, and the next must return 0.
        EXPECT_EQ(reader.Read(data.data(), data.size()), static_cast<long>(c.dataBytes));
        EXPECT_EQ(reader.Read(data.data(), data.size()), 0);
    }
    CWavFileReader reader;
    std::string error;
    EXPECT_EQ(reader.Open(folder + "/absent.wav", &error), CWavFileReader::EOpenResult::Unreadable);
}

} // namespace
