// The Windows mixer wrapper on the simulated card's mixer: what it selects
// and writes must arrive in the card's own state.
#include <MixerLineTable.h>
#include <WinMixer.h>

#include <driver/CDriverConfig.h>
#include <driver/EmbeddedDriver.h>
#include <sndhw/SndHwRecords.h>

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// Channels of the card's tagHW_INFO that the line and mic strips drive.
constexpr int CHANNEL_LINE = 6;
constexpr int CHANNEL_MIC = 7;

// Each test calls StartCard itself rather than relying on a SetUp, because the driver's options
// differ between tests. Writes go in through m_mixer, and results are read back from m_pDriver, so
// a value cached in the wrapper cannot pass for one that reached the card.
class WinMixerTest : public ::testing::Test {
protected:
    // The options go over the default configuration before the driver is configured with it. The
    // return type is void because the ASSERT macros need it; a failing one leaves only this
    // function, not the calling test.
    void StartCard(const std::vector<std::pair<std::string, std::string>>& options = {})
    {
        driver::CDriverConfig config = driver::CDriverConfig::Default();
        for (const auto& [strName, strValue] : options) {
            std::string strError;
            ASSERT_TRUE(config.ApplyOption(strName, strValue, &strError)) << strError;
        }
        driver::ConfigureEmbeddedDriver(config, false);
        m_pDriver = driver::EmbeddedDriver();
        ASSERT_NE(m_pDriver, nullptr);
        ASSERT_TRUE(m_mixer.Open("vantor wave"));
        // Comes after Open, since the table is filled from the open mixer.
        m_lines.Fill(m_mixer);
    }
    void TearDown() override
    {
        // The mixer closes while the driver still exists, and the fixture gives up its own
        // reference before the driver is reset.
        m_mixer.Close();
        m_pDriver.reset();
        driver::ResetEmbeddedDriver();
    }

    // Returns a copy, so a test must call it again after a write to see the change.
    tagHW_INFO Hw() { return m_pDriver->HwInfo(0); }
    LONG RecordSource() { return m_pDriver->InstanceData(0).Vantor.lRecordSource; }

    std::shared_ptr<driver::CSimulatedDriver> m_pDriver;
    CWinMixer m_mixer;
    CMixerLineTable m_lines;
};

TEST_F(WinMixerTest, OpensTheCardsMixerByNameAndFindsEveryLine)
{
    StartCard();
    EXPECT_NE(m_mixer.GetHandle(), nullptr);
    // The id is kept to show that a failed Open leaves the mixer opened before in place.
    const UINT uMixer = m_mixer.GetMixerId();
    EXPECT_FALSE(m_mixer.Open("No such mixer"));
    EXPECT_EQ(m_mixer.GetMixerId(), uMixer);

    // A set drops duplicates: the five recording sources and the master leave five of the 11 ids
    // for the strips, so two lookups sharing an id would lower the size.
    std::set<DWORD> lines;
    for (int nStrip = 0; nStrip < CMixerLineTable::STRIP_COUNT; ++nStrip)
        lines.insert(m_lines.GetStripLine(nStrip));
    for (int nSource : {VANTOR_REC_CD, VANTOR_REC_LINE, VANTOR_REC_PHONO_MIC, VANTOR_REC_DIGITAL, VANTOR_REC_MIX})
        lines.insert(m_lines.GetRecordingLineId(nSource));
    lines.insert(m_lines.GetMasterLine());
    EXPECT_EQ(lines.size(), 11u) << "every line found, and each once";
    // A single lookup that failed would add NO_LINE as an element of its own and still give 11,
    // hence the separate check.
    EXPECT_EQ(lines.count(CWinMixer::NO_LINE), 0u);
    for (int nOther : {-1, 3, 6})
        EXPECT_EQ(m_lines.GetRecordingLineId(nOther), CWinMixer::NO_LINE) << nOther;
    EXPECT_EQ(m_lines.GetStripLine(CMixerLineTable::STRIP_COUNT), CWinMixer::NO_LINE);
    EXPECT_EQ(m_mixer.FindLine(MIXERLINE_COMPONENTTYPE_SRC_UNDEFINED), CWinMixer::NO_LINE);
}

TEST_F(WinMixerTest, WithoutADigitalLineTheUndefinedSourceTakesItsPlace)
{
    StartCard({{"DigitalSourceLine", "0"}});
    EXPECT_EQ(m_mixer.FindLine(MIXERLINE_COMPONENTTYPE_SRC_DIGITAL), CWinMixer::NO_LINE);
    const DWORD dwUndefined = m_mixer.FindLine(MIXERLINE_COMPONENTTYPE_SRC_UNDEFINED);
    ASSERT_NE(dwUndefined, CWinMixer::NO_LINE);
    EXPECT_EQ(m_lines.GetStripLine(CMixerLineTable::STRIP_DIGITAL), dwUndefined);
    const DWORD dwRecording = m_lines.GetRecordingLineId(VANTOR_REC_DIGITAL);
    ASSERT_NE(dwRecording, CWinMixer::NO_LINE);
    // The recording side has to fall back in the same way as the playback strip above.
    EXPECT_EQ(dwRecording, m_mixer.FindRecordingSource(MIXERLINE_COMPONENTTYPE_SRC_UNDEFINED));
    ASSERT_TRUE(m_mixer.SelectRecordingLine(dwRecording));
    m_mixer.SetRecordingSource();
    EXPECT_EQ(RecordSource(), VANTOR_REC_DIGITAL);
}

TEST_F(WinMixerTest, VolumeAndMuteOfTheSelectedLineReachTheCard)
{
    StartCard();
    ASSERT_TRUE(m_mixer.SelectLine(m_lines.GetStripLine(CMixerLineTable::STRIP_LINE)));
    // A right value of -1 means the same as the left, so both sides read back as 40000.
    ASSERT_TRUE(m_mixer.SetVolume(40000, -1));
    DWORD dwLeft = 0, dwRight = 0;
    ASSERT_TRUE(m_mixer.GetVolume(&dwLeft, &dwRight));
    EXPECT_EQ(dwLeft, 40000u);
    EXPECT_EQ(dwRight, 40000u);
    const tagHW_INFO loud = Hw();
    // The index counts attenuation, so anything below full volume gives more than 0.
    EXPECT_GT(loud.aChannel[CHANNEL_LINE].lVolumeLeft, 0);
    EXPECT_EQ(loud.aChannel[CHANNEL_LINE].lVolumeLeft, loud.aChannel[CHANNEL_LINE].lVolumeRight);

    ASSERT_TRUE(m_mixer.SetVolume(1000, 65535));
    ASSERT_TRUE(m_mixer.GetVolume(&dwLeft, &dwRight));
    EXPECT_EQ(dwLeft, 1000u);
    EXPECT_EQ(dwRight, 65535u);
    // Out of range: refused before the mixer sees it.
    for (const auto& [nLeft, nRight] : {std::pair{70000, 0}, {-1, -1}, {0, 65536}, {0, -2}})
        EXPECT_FALSE(m_mixer.SetVolume(nLeft, nRight)) << nLeft << ", " << nRight;
    // -1 is accepted only for the right side, so {-1, -1} is refused too, and the 1000 set earlier
    // must still stand.
    ASSERT_TRUE(m_mixer.GetVolume(&dwLeft, &dwRight));
    EXPECT_EQ(dwLeft, 1000u);

    ASSERT_TRUE(m_mixer.SetMute(1));
    int nMute = 0;
    ASSERT_TRUE(m_mixer.GetMute(&nMute));
    EXPECT_EQ(nMute, 1);
    EXPECT_EQ(Hw().aChannel[CHANNEL_LINE].lMuteLeft, 1);
    EXPECT_EQ(Hw().aChannel[CHANNEL_MIC].lMuteLeft, 0) << "only the selected line";

    // A line that cannot be selected leaves the current one.
    const DWORD dwLine = m_mixer.GetCurrentLine();
    EXPECT_FALSE(m_mixer.SelectLine(CWinMixer::NO_LINE));
    EXPECT_EQ(m_mixer.GetCurrentLine(), dwLine);
    ASSERT_TRUE(m_mixer.SetMute(0));
    EXPECT_EQ(Hw().aChannel[CHANNEL_LINE].lMuteLeft, 0);
}

TEST_F(WinMixerTest, ControlsNamedByIdWorkWithoutASelection)
{
    StartCard();
    DWORD dwVolume = 0, dwMute = 0;
    // Besides the line, FindLine hands out the ids of its volume and mute controls, which later
    // calls can name without SelectLine.
    ASSERT_NE(m_mixer.FindLine(MIXERLINE_COMPONENTTYPE_DST_SPEAKERS, &dwVolume, &dwMute), CWinMixer::NO_LINE);
    EXPECT_NE(dwVolume, dwMute);
    ASSERT_TRUE(m_mixer.SetMute(1, dwMute));
    EXPECT_EQ(Hw().lMasterMute, 1);
    ASSERT_TRUE(m_mixer.SetVolume(65535, 0, dwVolume));
    // The card keeps attenuation indices: full volume is index 0.
    EXPECT_EQ(Hw().lMasterVolumeLeft, 0);
    EXPECT_EQ(Hw().lMasterVolumeRight, SNDHW_VOLUME_INDEX_MAX);

    // Nothing selected: the current-line forms fail and touch nothing.
    int nMute = 7;
    // 7 is a marker: a failing call that wrote to its output would replace it.
    DWORD dwLeft = 7;
    EXPECT_FALSE(m_mixer.GetMute(&nMute));
    EXPECT_EQ(nMute, 7);
    EXPECT_FALSE(m_mixer.GetVolume(&dwLeft, NULL));
    EXPECT_EQ(dwLeft, 7u);
    EXPECT_FALSE(m_mixer.SetMute(0));
    EXPECT_FALSE(m_mixer.SetVolume(0));
    // Still 1 from the call by id, so the failed SetMute(0) did not fall back to the master.
    EXPECT_EQ(Hw().lMasterMute, 1);
}

TEST_F(WinMixerTest, RecordSourceIsTheSelectedLinesMultiplexerItem)
{
    StartCard();
    EXPECT_EQ(m_mixer.SetRecordingSource(0), -1) << "no recording line selected yet";
    ASSERT_EQ(RecordSource(), VANTOR_REC_MIX);

    const DWORD dwMic = m_lines.GetRecordingLineId(VANTOR_REC_PHONO_MIC);
    ASSERT_TRUE(m_mixer.SelectRecordingLine(dwMic));
    EXPECT_EQ(m_mixer.GetRecordingLine(), dwMic);
    EXPECT_NE(m_mixer.GetRecordingVolumeControl(), 0u);
    // -1 asks for the selected line's own item, and the result is the item that was active before.
    // Traced through this test: 4 (mix), then 2 (mic), then 0 (CD); a failure gives -1.
    EXPECT_EQ(m_mixer.SetRecordingSource(-1), 4) << "the wave (mix) item was selected before";
    EXPECT_EQ(RecordSource(), VANTOR_REC_PHONO_MIC);

    // An item past the multiplexer selects nothing, which the card refuses.
    EXPECT_EQ(m_mixer.SetRecordingSource(5), -1);
    EXPECT_EQ(RecordSource(), VANTOR_REC_PHONO_MIC);

    EXPECT_FALSE(m_mixer.SelectRecordingLine(CWinMixer::NO_LINE));
    EXPECT_EQ(m_mixer.GetRecordingLine(), dwMic);
    // The answer 2 is the mic's item, which shows that the refused item 5 did not disturb the
    // multiplexer.
    EXPECT_EQ(m_mixer.SetRecordingSource(0), 2);
    EXPECT_EQ(RecordSource(), VANTOR_REC_CD);
    // Choosing item 0 by number left the selected line alone, so -1 leads back to the mic.
    EXPECT_EQ(m_mixer.SetRecordingSource(-1), 0);
    EXPECT_EQ(RecordSource(), VANTOR_REC_PHONO_MIC);
}

} // namespace
