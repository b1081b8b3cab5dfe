// The speaker tool's parts on the embedded card under the virtual clock:
// a WAV file played on one speaker, and the recording of the six outputs
// holding it on exactly that one.
#include "COutputRecorder.h"
#include "CSpeakerPlayer.h"
#include "SpeakerNames.h"

#include <driver/EmbeddedDriver.h>
#include <platform/CWavFileReader.h>
#include <platform/clock.h>
#include <vantor_test/ScratchEnvironment.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

namespace {

void PutLe(std::string* out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out->push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// A stereo 16-bit file of a 441 Hz tone at half scale, 100 ms long.
std::string ToneFile()
{
    std::string data;
    // 4410 frames at 44100 Hz last 100 ms, and one sine period per 100 frames gives 441 Hz. Both
    // channels get the same value, so the player's mono mix keeps the level.
    for (int i = 0; i < 4410; ++i) {
        const auto value = static_cast<int16_t>(16384 * std::sin(2 * M_PI * i / 100.0));
        PutLe(&data, static_cast<uint16_t>(value), 2);
        PutLe(&data, static_cast<uint16_t>(value), 2);
    }
    std::string file = "RIFF";
    PutLe(&file, static_cast<uint32_t>(36 + data.size()), 4);
    file += "WAVEfmt ";
    PutLe(&file, 16, 4);
    PutLe(&file, 1, 2);
    PutLe(&file, 2, 2);
    PutLe(&file, 44100, 4);
    PutLe(&file, 44100 * 4, 4);
    PutLe(&file, 4, 2);
    PutLe(&file, 16, 2);
    file += "data";
    PutLe(&file, static_cast<uint32_t>(data.size()), 4);
    return file + data;
}

TEST(SpeakerTool, PlaysOnOneSpeakerAndRecordsAllSix)
{
    const std::string folder = vantor_test::MakeScratchSubfolder("speaker");
    std::ofstream(folder + "/tone.wav", std::ios::binary) << ToneFile();
    // nOutput is the speaker's place in the recorded six-channel frame. The lower-case "c" also
    // takes the name lookup through its case-blind path.
    const struct {
        const char* pszSpeaker;
        int nOutput;
    } CASES[] = {{"c", 2}, {"RR", 5}, {"FL", 0}};
    for (const auto& c : CASES) {
        SCOPED_TRACE(c.pszSpeaker);
        platform::clock::UseVirtual(0);
        driver::ConfigureEmbeddedDriver(driver::CDriverConfig::Default(), false);
        // The card is held open for the whole case. Opening its mixer starts it, and only then is
        // there a registry entry for the recorder to find.
        HANDLE card = CreateFileA("\\\\.\\VantorMixer0", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_WRITE, nullptr,
                                  OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(card, INVALID_HANDLE_VALUE) << "the card enters its wave device when it starts";
        std::string error;
        COutputRecorder recorder;
        // The recorder starts before the player, so the capture covers the sound from its
        // beginning.
        ASSERT_TRUE(recorder.Start("Vantor Wave", &error)) << error;
        CSpeakerPlayer player;
        ASSERT_TRUE(player.Start("Vantor Wave", folder + "/tone.wav", SpeakerMaskOf(c.pszSpeaker), &error)) << error;
        // Six steps of 50000 microseconds make 300 ms, three passes of the 100 ms tone. Polling
        // after each step collects the capture as it grows.
        for (int step = 0; step < 6; ++step) {
            platform::clock::Advance(50000);
            ASSERT_TRUE(recorder.Poll(&error)) << error;
        }
        player.Stop();
        const std::string out = folder + "/out-" + c.pszSpeaker + ".wav";
        ASSERT_TRUE(recorder.Finish(out, &error)) << error;

        CWavFileReader reader;
        ASSERT_EQ(reader.Open(out, &error), CWavFileReader::EOpenResult::Opened) << error;
        ASSERT_EQ(reader.Layout().format.nChannels, 6);
        std::vector<int16_t> samples(reader.Layout().dataBytes / 2);
        reader.Read(samples.data(), samples.size() * 2);
        // 300 ms at 48 kHz would be 14400 frames; the bound of 14000 leaves a little room.
        ASSERT_GE(samples.size(), 6u * 14000) << "300 ms at 48 kHz";
        for (int output = 0; output < 6; ++output) {
            double sum = 0;
            // Samples are interleaved, so every sixth one from the output's index belongs to that
            // output.
            for (size_t i = static_cast<size_t>(output); i < samples.size(); i += 6)
                sum += static_cast<double>(samples[i]) * samples[i];
            const double rms = std::sqrt(sum / (samples.size() / 6)) / 32768.0;
            // A sine with peak 0.5 has an RMS of 0.5 / sqrt(2), about 0.354. The other five
            // outputs must be silent within 0.01.
            EXPECT_NEAR(rms, output == c.nOutput ? 0.5 / std::sqrt(2.0) : 0.0, 0.01) << "output " << output;
        }
        // Card, driver and clock are put back so that the next speaker starts from the same state.
        CloseHandle(card);
        driver::ResetEmbeddedDriver();
        platform::clock::UseReal();
    }
}

TEST(SpeakerTool, SpeakerNames)
{
    // Literal bits, not the SPEAKER_ constants, so the table is checked against independent
    // values.
    EXPECT_EQ(SpeakerMaskOf("lfe"), 8u);
    EXPECT_EQ(SpeakerMaskOf("RL"), 16u);
    // A word that is no entry of the table must give 0.
    EXPECT_EQ(SpeakerMaskOf("rear"), 0u);
    EXPECT_EQ(SpeakerMaskOf(""), 0u);
}

} // namespace
