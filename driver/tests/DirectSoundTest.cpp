// DirectSound on the card, as the speaker test player uses it, under the
// virtual clock: the device named in the enumeration, the extensible
// primary format accepted (six mask-routed buffers, each on exactly its
// speaker) or refused (four 3-D buffers around the listener), looping
// buffers filled through Lock, several at once, and buffers lost when the
// card restarts. What sounds is read from the output tap.
#include "DriverTestSupport.h"

#include <driver/EmbeddedDriver.h>
#include <dsound.h>
#include <platform/CWavFileReader.h>
#include <platform/clock.h>
#include <vantor_test/ScratchEnvironment.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

using namespace driver_test;

namespace {

constexpr DWORD SOUND_BYTES = 4410 * 2; // 100 ms of mono 16-bit at 44.1 kHz
// An arbitrary non-null value, not a real window. The tests only need a handle that is not null,
// as SetCooperativeLevel is expected to refuse a null one.
const HWND CHILD_WINDOW = reinterpret_cast<HWND>(0x1234);

// Carries the results out of the enumeration callback, which receives it through its context
// pointer.
struct tagFOUND {
    int nEntries = 0;
    bool bFirstHasNoGuid = false;
    GUID Guid = GUID_NULL;
    std::string strDescription;
};

BOOL CALLBACK Collect(LPGUID guid, LPCSTR description, LPCSTR, LPVOID context)
{
    auto* found = static_cast<tagFOUND*>(context);
    // The post-increment makes this true for the first call only, while still counting every
    // entry. A null GUID is legal here, so the match below tests the pointer before it is
    // dereferenced.
    if (found->nEntries++ == 0)
        found->bFirstHasNoGuid = guid == nullptr;
    // The last device whose description holds the name wins.
    if (guid && std::strstr(description, "Vantor Wave")) {
        found->Guid = *guid;
        found->strDescription = description;
    }
    // Returning TRUE keeps the enumeration going; FALSE would end it after the current device.
    return TRUE;
}

// Time stands still under the virtual clock, so sound is produced only as far as a test advances
// it. A test calls Start first, then creates buffers, plays, advances, and measures with
// OutputLevels. Interface pointers are raw and owned by the fixture, which lets them go in
// Release.
class DirectSoundTest : public ::testing::Test {
protected:
    void SetUp() override { platform::clock::UseVirtual(0); }
    void TearDown() override
    {
        // The order matters: the DirectSound objects go first, then the device handle, then the
        // driver they depend on. The real clock comes back last, so that later tests in this
        // process do not run on frozen time.
        Release();
        if (m_hDevice != INVALID_HANDLE_VALUE)
            CloseHandle(m_hDevice);
        driver::ResetEmbeddedDriver();
        platform::clock::UseReal();
    }

    void Start(bool bExtensible)
    {
        m_strTap = vantor_test::MakeScratchSubfolder("dsound") + "/out.wav";
        driver::CDriverConfig config = driver::CDriverConfig::Default();
        std::string error;
        // Options only fill the config object. They take effect through ConfigureEmbeddedDriver
        // below, so they have to be applied before it.
        ASSERT_TRUE(config.ApplyOption("OutputTap", m_strTap, &error)) << error;
        ASSERT_TRUE(config.ApplyOption("ExtensiblePrimary", bExtensible ? "1" : "0", &error)) << error;
        driver::ConfigureEmbeddedDriver(config, false);
        m_hDevice = OpenNtDevice();
        ASSERT_NE(m_hDevice, INVALID_HANDLE_VALUE);
        tagFOUND found;
        ASSERT_EQ(DirectSoundEnumerateA(Collect, &found), DS_OK);
        EXPECT_TRUE(found.bFirstHasNoGuid) << "the primary sound driver comes first, without a GUID";
        // Collect matches the name anywhere in the description, while this asks for the exact
        // text. It also fails when no device matched, since the string is then empty.
        ASSERT_EQ(found.strDescription, "Vantor Wave");
        ASSERT_EQ(DirectSoundCreate(&found.Guid, &m_pSound, nullptr), DS_OK);
        ASSERT_EQ(m_pSound->SetCooperativeLevel(CHILD_WINDOW, DSSCL_PRIORITY), DS_OK);
    }

    // The player's start: the extensible primary format first, plain PCM
    // on a 3-D primary buffer when that is refused. True in extensible mode.
    bool InitPrimary()
    {
        // A primary buffer is described with size 0 and no format, as DirectSound requires; the
        // format is set afterwards with SetFormat.
        DSBUFFERDESC desc{sizeof desc, DSBCAPS_PRIMARYBUFFER, 0, 0, nullptr, GUID_NULL};
        EXPECT_EQ(m_pSound->CreateSoundBuffer(&desc, &m_pPrimary, nullptr), DS_OK);
        WAVEFORMATEXTENSIBLE extensible{};
        // Mono at 16 bits gives 2 bytes per frame and 44100 * 2 = 88200 bytes per second. The
        // final 22 is the number of bytes the extensible structure adds to the plain 18, for a
        // total of 40.
        extensible.Format = {WAVE_FORMAT_EXTENSIBLE, 1, 44100, 88200, 2, 16, 22};
        extensible.Samples.wValidBitsPerSample = 16;
        extensible.dwChannelMask = 1;
        extensible.SubFormat = KSDATAFORMAT_SUBTYPE_PCM;
        if (SUCCEEDED(m_pPrimary->SetFormat(&extensible.Format))) {
            WAVEFORMATEX back{};
            // Sized for the extensible structure. Only the plain leading part is copied out, which
            // is enough to check the format tag.
            BYTE bytes[40];
            EXPECT_EQ(m_pPrimary->GetFormat(reinterpret_cast<WAVEFORMATEX*>(bytes), sizeof bytes, nullptr), DS_OK);
            std::memcpy(&back, bytes, sizeof back);
            EXPECT_EQ(back.wFormatTag, WAVE_FORMAT_EXTENSIBLE);
            return true;
        }
        // The refused primary buffer has to be released before the pointer is reused for the
        // second one, or its reference would be lost.
        m_pPrimary->Release();
        // The 3-D flag is needed because the listener interface can be queried only from a primary
        // buffer created with it.
        desc.dwFlags = DSBCAPS_PRIMARYBUFFER | DSBCAPS_CTRL3D;
        EXPECT_EQ(m_pSound->CreateSoundBuffer(&desc, &m_pPrimary, nullptr), DS_OK);
        const WAVEFORMATEX pcm{WAVE_FORMAT_PCM, 1, 44100, 88200, 2, 16, 0};
        EXPECT_EQ(m_pPrimary->SetFormat(&pcm), DS_OK);
        BYTE bytes[40];
        EXPECT_EQ(m_pPrimary->GetFormat(reinterpret_cast<WAVEFORMATEX*>(bytes), sizeof bytes, nullptr), DS_OK);
        EXPECT_EQ(reinterpret_cast<WAVEFORMATEX*>(bytes)->wFormatTag, WAVE_FORMAT_PCM);
        return false;
    }

    // One buffer of the test tone, filled through Lock as the player does.
    IDirectSoundBuffer* ToneBuffer(DWORD flags, const WAVEFORMATEX* format)
    {
        // The description takes a non-const format pointer, hence the cast. A null result is
        // passed on to the caller, which has to check it before use.
        DSBUFFERDESC desc{sizeof desc, flags, SOUND_BYTES, 0, const_cast<WAVEFORMATEX*>(format), GUID_NULL};
        IDirectSoundBuffer* buffer = nullptr;
        EXPECT_EQ(m_pSound->CreateSoundBuffer(&desc, &buffer, nullptr), DS_OK);
        if (buffer)
            Fill(buffer);
        return buffer;
    }

    static void Fill(IDirectSoundBuffer* buffer)
    {
        // A lock can return two regions when it runs past the end of the buffer. This one starts
        // at 0 and covers the whole buffer, so the first region must hold everything.
        void *first = nullptr, *second = nullptr;
        DWORD firstBytes = 0, secondBytes = 0;
        ASSERT_EQ(buffer->Lock(0, SOUND_BYTES, &first, &firstBytes, &second, &secondBytes, 0), DS_OK);
        ASSERT_EQ(firstBytes, SOUND_BYTES) << "the whole buffer is the first region";
        auto* samples = static_cast<int16_t*>(first);
        // The amplitude 16384 is half of full scale and the period is 100 samples, or 441 Hz at
        // 44100. The RMS of such a sine is 0.5 / sqrt(2), about 0.354, which is the level the
        // tests look for.
        for (DWORD i = 0; i < SOUND_BYTES / 2; ++i)
            samples[i] = static_cast<int16_t>(16384 * std::sin(2 * M_PI * i / 100.0));
        ASSERT_EQ(buffer->Unlock(first, firstBytes, second, secondBytes), DS_OK);
    }

    // RMS of each of the six outputs over the tap's last `frames` frames.
    std::vector<double> OutputLevels(size_t frames)
    {
        ReadHwInfo(m_hDevice, EnumCards(m_hDevice)[0]); // renders up to now
        CWavFileReader reader;
        std::string error;
        EXPECT_EQ(reader.Open(m_strTap, &error), CWavFileReader::EOpenResult::Opened) << error;
        // The tap holds interleaved 16-bit samples for six outputs, so a frame is six consecutive
        // values and 12 bytes.
        std::vector<int16_t> samples(reader.Layout().dataBytes / 2);
        reader.Read(samples.data(), samples.size() * 2);
        std::vector<double> levels(6, 0.0);
        const size_t total = samples.size() / 6;
        // Picks the tail of the recording: with 12000 frames in the tap and 9600 wanted, measuring
        // starts at frame 2400. A shorter tap is measured from its start, which also avoids an
        // unsigned underflow.
        const size_t first = total > frames ? total - frames : 0;
        for (size_t frame = first; frame < total; ++frame) {
            for (size_t output = 0; output < 6; ++output)
                levels[output] += static_cast<double>(samples[frame * 6 + output]) * samples[frame * 6 + output];
        }
        // The divisor is at least 1, so an empty tap gives levels of 0 instead of a division by
        // zero. Dividing by 32768 puts the result on a scale where full scale is 1.0.
        for (double& level : levels)
            level = std::sqrt(level / std::max<size_t>(total - first, 1)) / 32768.0;
        return levels;
    }

    void Release()
    {
        // The loop variable is a reference, so the assignment clears the member itself. With each
        // pointer nulled after its release, calling this again does nothing.
        for (IDirectSoundBuffer*& buffer : m_apBuffers) {
            if (buffer)
                buffer->Release();
            buffer = nullptr;
        }
        if (m_pPrimary)
            m_pPrimary->Release();
        m_pPrimary = nullptr;
        if (m_pSound)
            m_pSound->Release();
        m_pSound = nullptr;
    }

    HANDLE m_hDevice = INVALID_HANDLE_VALUE;
    std::string m_strTap;
    IDirectSound* m_pSound = nullptr;
    IDirectSoundBuffer* m_pPrimary = nullptr;
    IDirectSoundBuffer* m_apBuffers[6] = {};
};

TEST_F(DirectSoundTest, ExtensibleBuffersEachSoundOnTheirSpeaker)
{
    Start(true);
    ASSERT_TRUE(InitPrimary());
    // Each mask has one speaker bit set, and bit i is expected on output i: 1 is front left on
    // output 0, 32 is rear right on output 5.
    const DWORD MASKS[6] = {1, 2, 4, 8, 16, 32};
    for (int i = 0; i < 6; ++i) {
        WAVEFORMATEXTENSIBLE format{};
        format.Format = {WAVE_FORMAT_EXTENSIBLE, 1, 44100, 88200, 2, 16, 22};
        format.Samples.wValidBitsPerSample = 16;
        format.dwChannelMask = MASKS[i];
        format.SubFormat = KSDATAFORMAT_SUBTYPE_PCM;
        m_apBuffers[i] = ToneBuffer(DSBCAPS_LOCSOFTWARE | DSBCAPS_STICKYFOCUS, &format.Format);
        ASSERT_TRUE(m_apBuffers[i]);
    }
    const double tone = 0.5 / std::sqrt(2.0);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(m_apBuffers[i]->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
        DWORD status = 0;
        ASSERT_EQ(m_apBuffers[i]->GetStatus(&status), DS_OK);
        EXPECT_EQ(status, static_cast<DWORD>(DSBSTATUS_PLAYING | DSBSTATUS_LOOPING));
        platform::clock::Advance(250000); // past the end of the buffer: it loops
        // Earlier speakers are still in the tap file, so only its last 9600 frames are measured.
        const std::vector<double> levels = OutputLevels(9600);
        for (int output = 0; output < 6; ++output)
            EXPECT_NEAR(levels[output], output == i ? tone : 0.0, 0.01) << "output " << output;
        // Stopping keeps one tone from sounding in the next round. A stopped DirectSound buffer
        // keeps its position, so rewinding takes a separate call.
        ASSERT_EQ(m_apBuffers[i]->Stop(), DS_OK);
        ASSERT_EQ(m_apBuffers[i]->SetCurrentPosition(0), DS_OK);
        // Starts at 1 so that the 0 checked below must have been written by the call.
        DWORD play = 1;
        ASSERT_EQ(m_apBuffers[i]->GetCurrentPosition(&play, nullptr), DS_OK);
        EXPECT_EQ(play, 0u);
    }
    // Front left and rear right together; stopping one leaves the other.
    ASSERT_EQ(m_apBuffers[0]->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    ASSERT_EQ(m_apBuffers[5]->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    platform::clock::Advance(200000);
    std::vector<double> levels = OutputLevels(9600);
    EXPECT_NEAR(levels[0], tone, 0.01);
    EXPECT_NEAR(levels[5], tone, 0.01);
    ASSERT_EQ(m_apBuffers[0]->Stop(), DS_OK);
    // Time moves on after the stop so that the measured frames come from after it. Output 0 is
    // then compared with exactly 0.0, without a tolerance, since a stopped buffer must leave
    // nothing behind.
    platform::clock::Advance(200000);
    levels = OutputLevels(9600);
    EXPECT_EQ(levels[0], 0.0);
    EXPECT_NEAR(levels[5], tone, 0.01);
}

TEST_F(DirectSoundTest, RefusedExtensibleFormatFallsBackToThreeDCorners)
{
    Start(false);
    // With the extensible format refused, InitPrimary has left a primary buffer with 3-D control,
    // which the listener query below relies on.
    ASSERT_FALSE(InitPrimary());
    IDirectSound3DListener* listener = nullptr;
    ASSERT_EQ(m_pPrimary->QueryInterface(IID_IDirectSound3DListener, reinterpret_cast<void**>(&listener)), S_OK);
    ASSERT_EQ(listener->SetPosition(0, 0, 0, DS3D_IMMEDIATE), DS_OK);
    listener->Release();
    struct tagCORNER {
        float x, z;
        int nOutput;
    };
    // Positive x is to the right and positive z to the front, with the listener at the origin. So
    // {-1, 1} is front left on output 0 and {1, -1} rear right on output 5. Outputs 2 and 3 belong
    // to no corner and must stay silent in each round.
    const tagCORNER CORNERS[4] = {{-1, 1, 0}, {1, 1, 1}, {-1, -1, 4}, {1, -1, 5}};
    const WAVEFORMATEX mono{WAVE_FORMAT_PCM, 1, 44100, 88200, 2, 16, 0};
    for (int i = 0; i < 4; ++i) {
        m_apBuffers[i] = ToneBuffer(DSBCAPS_STATIC | DSBCAPS_CTRL3D | DSBCAPS_STICKYFOCUS | DSBCAPS_MUTE3DATMAXDISTANCE,
                                    &mono);
        ASSERT_TRUE(m_apBuffers[i]);
        IDirectSound3DBuffer* placed = nullptr;
        ASSERT_EQ(m_apBuffers[i]->QueryInterface(IID_IDirectSound3DBuffer, reinterpret_cast<void**>(&placed)), S_OK);
        // DS3D_IMMEDIATE applies a setting at once; a deferred one would wait for the listener to
        // commit it.
        EXPECT_EQ(placed->SetPosition(CORNERS[i].x, 0, CORNERS[i].z, DS3D_IMMEDIATE), DS_OK);
        EXPECT_EQ(placed->SetMode(DS3DMODE_NORMAL, DS3D_IMMEDIATE), DS_OK);
        // Each corner lies sqrt(2), about 1.41, from the listener while both distances are 1.0.
        // The levels checked below still expect the full tone.
        EXPECT_EQ(placed->SetMaxDistance(1.0f, DS3D_IMMEDIATE), DS_OK);
        EXPECT_EQ(placed->SetMinDistance(1.0f, DS3D_IMMEDIATE), DS_OK);
        // This drops only the reference added by QueryInterface. The buffer lives on through
        // m_apBuffers.
        placed->Release();
    }
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(m_apBuffers[i]->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
        platform::clock::Advance(200000);
        const std::vector<double> levels = OutputLevels(9600);
        for (int output = 0; output < 6; ++output)
            EXPECT_NEAR(levels[output], output == CORNERS[i].nOutput ? 0.5 / std::sqrt(2.0) : 0.0, 0.01)
                << "output " << output;
        ASSERT_EQ(m_apBuffers[i]->Stop(), DS_OK);
    }
}

TEST_F(DirectSoundTest, BuffersAreLostWhenTheCardRestartsAndRestoreBringsThemBack)
{
    Start(true);
    InitPrimary();
    const WAVEFORMATEX mono{WAVE_FORMAT_PCM, 1, 44100, 88200, 2, 16, 0};
    m_apBuffers[0] = ToneBuffer(DSBCAPS_LOCSOFTWARE, &mono);
    ASSERT_TRUE(m_apBuffers[0]);
    driver::EmbeddedDriver()->Restart();
    DWORD status = 0;
    // Asking for the status of a lost buffer still succeeds and reports the loss as a flag,
    // whereas Play fails with an error of its own.
    ASSERT_EQ(m_apBuffers[0]->GetStatus(&status), DS_OK);
    EXPECT_EQ(status, static_cast<DWORD>(DSBSTATUS_BUFFERLOST));
    EXPECT_EQ(m_apBuffers[0]->Play(0, 0, DSBPLAY_LOOPING), DSERR_BUFFERLOST);
    ASSERT_EQ(m_apBuffers[0]->Restore(), DS_OK);
    // Restore brings back the buffer memory but not its contents, so the tone has to be written
    // again before playing.
    Fill(m_apBuffers[0]);
    ASSERT_EQ(m_apBuffers[0]->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    platform::clock::Advance(200000);
    const std::vector<double> levels = OutputLevels(9600);
    EXPECT_NEAR(levels[0], 0.5 / std::sqrt(2.0), 0.01) << "mono without a mask: both front speakers";
    EXPECT_NEAR(levels[1], 0.5 / std::sqrt(2.0), 0.01);
}

TEST_F(DirectSoundTest, SpeakerConfigurationIsKeptAndBadCallsAreRefused)
{
    Start(true);
    for (DWORD config : {DSSPEAKER_STEREO, DSSPEAKER_QUAD, DSSPEAKER_5POINT1}) {
        ASSERT_EQ(m_pSound->SetSpeakerConfig(config), DS_OK);
        DWORD back = 0;
        ASSERT_EQ(m_pSound->GetSpeakerConfig(&back), DS_OK);
        EXPECT_EQ(back, config);
    }
    EXPECT_EQ(m_pSound->SetSpeakerConfig(0), DSERR_INVALIDPARAM);
    // Quad is accepted alone in the loop above, so the refusal here comes from the extra value in
    // the bits from 16 up.
    EXPECT_EQ(m_pSound->SetSpeakerConfig(DSSPEAKER_QUAD | (5u << 16)), DSERR_INVALIDPARAM);
    EXPECT_EQ(m_pSound->SetCooperativeLevel(nullptr, DSSCL_PRIORITY), DSERR_INVALIDPARAM);

    const WAVEFORMATEX stereo{WAVE_FORMAT_PCM, 2, 44100, 176400, 4, 16, 0};
    // Equal to the stereo format except for the block alignment: two channels of 2 bytes need 4,
    // not 3.
    const WAVEFORMATEX badAlign{WAVE_FORMAT_PCM, 2, 44100, 176400, 3, 16, 0};
    IDirectSoundBuffer* buffer = nullptr;
    // The stereo format is valid, as the last creation in this test shows, so the 3-D flag alone
    // causes the refusal.
    DSBUFFERDESC desc{sizeof desc, DSBCAPS_CTRL3D, 4000, 0, const_cast<WAVEFORMATEX*>(&stereo), GUID_NULL};
    EXPECT_EQ(m_pSound->CreateSoundBuffer(&desc, &buffer, nullptr), DSERR_INVALIDPARAM) << "3-D sounds are mono";
    desc = {sizeof desc, 0, 4000, 0, const_cast<WAVEFORMATEX*>(&badAlign), GUID_NULL};
    EXPECT_EQ(m_pSound->CreateSoundBuffer(&desc, &buffer, nullptr), DSERR_BADFORMAT);
    // Same size and format as the creation that succeeds below; only the volume control flag
    // differs.
    desc = {sizeof desc, DSBCAPS_CTRLVOLUME, 4000, 0, const_cast<WAVEFORMATEX*>(&stereo), GUID_NULL};
    EXPECT_EQ(m_pSound->CreateSoundBuffer(&desc, &buffer, nullptr), DSERR_CONTROLUNAVAIL);
    desc = {sizeof desc, 0, 4000, 0, const_cast<WAVEFORMATEX*>(&stereo), GUID_NULL};
    ASSERT_EQ(m_pSound->CreateSoundBuffer(&desc, &buffer, nullptr), DS_OK);
    void *first = nullptr, *second = nullptr;
    DWORD firstBytes = 0, secondBytes = 0;
    // The region runs from 3000 to 5000 in a buffer of 4000 bytes: 1000 bytes up to the end, then
    // 1000 from the start.
    ASSERT_EQ(buffer->Lock(3000, 2000, &first, &firstBytes, &second, &secondBytes, 0), DS_OK);
    EXPECT_EQ(firstBytes, 1000u) << "a region past the end wraps to the start";
    EXPECT_NE(second, nullptr);
    EXPECT_EQ(secondBytes, 1000u);
    // A size larger than the one locked is refused and leaves the lock in place, so the correct
    // call after it still succeeds.
    EXPECT_EQ(buffer->Unlock(first, firstBytes + 1, second, secondBytes), DSERR_INVALIDPARAM);
    EXPECT_EQ(buffer->Unlock(first, firstBytes, second, secondBytes), DS_OK);
    // Wrapping does not make a region longer than the buffer valid: 5000 exceeds 4000 even from
    // offset 0.
    EXPECT_EQ(buffer->Lock(0, 5000, &first, &firstBytes, nullptr, nullptr, 0), DSERR_INVALIDPARAM);
    // Positions run from 0 to 3999, so the buffer size itself is the first one out of range.
    EXPECT_EQ(buffer->SetCurrentPosition(4000), DSERR_INVALIDPARAM);
    // This buffer is held in a local variable and not in m_apBuffers, so the fixture would not
    // release it.
    buffer->Release();
}

} // namespace
