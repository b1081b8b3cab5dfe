// The card's Windows mixer through the platform's mixer API, over both
// transports: the device and its topology as the panel's wrapper walks it,
// and writes that reach the card's own state.
#include "DriverTestSupport.h"

#include <driver/EmbeddedDriver.h>
#include <mmsystem.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>
#include <string>

using namespace driver_test;

namespace {

// Runs each mixer test once per transport and compares what the mixer API reports with the card's
// state read through the device handle. StartCard comes first in every test, because it brings up
// the transport, opens the device and stores the card handle that later reads need. From there a
// test goes from a line type to a line id, from that to a control id, and hands the id to Details
// to read or write values. Accepted writes are checked through ReadHwInfo or ReadInstance, so a
// value remembered only by the mixer layer would not pass.
enum class ETransport { Embedded, Daemon };

class WaveMixerTest : public ::testing::TestWithParam<ETransport> {
protected:
    // The options go to StartCardOn, so a test can alter the card only before it is up. A null
    // daemon pointer means there is no separate process whose readiness needs checking.
    void StartCard(const std::vector<std::string>& options = {})
    {
        m_pDaemon = StartCardOn(GetParam() == ETransport::Daemon, options);
        if (m_pDaemon) {
            ASSERT_TRUE(m_pDaemon->IsReady());
        }
        m_hDevice = OpenNtDevice();
        ASSERT_NE(m_hDevice, INVALID_HANDLE_VALUE) << GetLastError();
        m_dwCard = EnumCards(m_hDevice).at(0);
        ASSERT_GE(mixerGetNumDevs(), 1u);
    }

    void TearDown() override
    {
        // The handle is still invalid when the start failed early. It is closed before the daemon
        // goes away, and the embedded driver is reset for both transports.
        if (m_hDevice != INVALID_HANDLE_VALUE)
            CloseHandle(m_hDevice);
        m_pDaemon.reset();
        driver::ResetEmbeddedDriver();
    }

    // This is mixer index 0 dressed as a handle. It is valid only together with
    // MIXER_OBJECTF_MIXER, which makes the API read the value as an index.
    HMIXEROBJ Mixer() const { return reinterpret_cast<HMIXEROBJ>(UINT_PTR{0}); }

    // Expects the line to exist and records a test failure otherwise. A test that wants the lookup
    // to fail has to call mixerGetLineInfoA itself, as the one without a digital line does.
    MIXERLINEA LineOfType(DWORD type)
    {
        MIXERLINEA line{};
        line.cbStruct = sizeof line;
        line.dwComponentType = type;
        EXPECT_EQ(mixerGetLineInfoA(Mixer(), &line, MIXER_OBJECTF_MIXER | MIXER_GETLINEINFOF_COMPONENTTYPE), 0u)
            << "type " << type;
        return line;
    }

    // Returns the API's result unchecked, so the caller decides whether a missing control matters.
    // The query fills one MIXERCONTROLA, and cbmxctrl is the size of that single entry.
    MMRESULT ControlOfType(DWORD lineId, DWORD type, MIXERCONTROLA* control)
    {
        MIXERLINECONTROLSA controls{};
        controls.cbStruct = sizeof controls;
        controls.dwLineID = lineId;
        controls.dwControlType = type;
        controls.cControls = 1;
        controls.cbmxctrl = sizeof *control;
        controls.pamxctrl = control;
        return mixerGetLineControlsA(Mixer(), &controls, MIXER_OBJECTF_MIXER | MIXER_GETLINECONTROLSF_ONEBYTYPE);
    }

    // The size is that of one item, not of the whole array. A stereo volume passes 2 channels, 0
    // items and 4 bytes for an array of 8 bytes; the five-way mux passes 1 channel, 5 items and 4
    // bytes for an array of 20.
    MMRESULT Details(DWORD control, DWORD channels, DWORD items, void* values, DWORD size, bool set,
                     DWORD query = MIXER_GETCONTROLDETAILSF_VALUE)
    {
        MIXERCONTROLDETAILS details{};
        details.cbStruct = sizeof details;
        details.dwControlID = control;
        details.cChannels = channels;
        details.cMultipleItems = items;
        details.cbDetails = size;
        details.paDetails = values;
        return set ? mixerSetControlDetails(Mixer(), &details, MIXER_OBJECTF_MIXER | query)
                   : mixerGetControlDetailsA(Mixer(), &details, MIXER_OBJECTF_MIXER | query);
    }

    // The volume and mute control ids of the first line of a type.
    std::pair<DWORD, DWORD> VolumeAndMute(DWORD type)
    {
        const MIXERLINEA line = LineOfType(type);
        MIXERCONTROLA volume{}, mute{};
        EXPECT_EQ(ControlOfType(line.dwLineID, MIXERCONTROL_CONTROLTYPE_VOLUME, &volume), 0u);
        EXPECT_EQ(ControlOfType(line.dwLineID, MIXERCONTROL_CONTROLTYPE_MUTE, &mute), 0u);
        return {volume.dwControlID, mute.dwControlID};
    }

    MIXERCONTROLA RecordingMux()
    {
        MIXERLINEA recording{};
        recording.cbStruct = sizeof recording;
        // Destination 0 is the speakers and destination 1 the recording side, which owns the mux.
        recording.dwDestination = 1;
        EXPECT_EQ(mixerGetLineInfoA(Mixer(), &recording, MIXER_OBJECTF_MIXER | MIXER_GETLINEINFOF_DESTINATION), 0u);
        MIXERCONTROLA mux{};
        EXPECT_EQ(ControlOfType(recording.dwLineID, MIXERCONTROL_CONTROLTYPE_MUX, &mux), 0u);
        return mux;
    }

    std::unique_ptr<CDaemonProcess> m_pDaemon;
    HANDLE m_hDevice = INVALID_HANDLE_VALUE;
    DWORD m_dwCard = 0;
};

TEST_P(WaveMixerTest, DeviceIsFoundByNameAndOpenedByIndex)
{
    StartCard();
    MIXERCAPSA caps{};
    ASSERT_EQ(mixerGetDevCapsA(0, &caps, sizeof caps), 0u);
    std::string name = caps.szPname;
    // The comparison ignores case. The lambda takes an unsigned char because toupper is undefined
    // for negative char values.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::toupper(c); });
    EXPECT_NE(name.find("VANTOR WAVE"), std::string::npos) << caps.szPname;
    EXPECT_EQ(caps.cDestinations, 2u);

    // The panel passes the index with the "is a handle" flag: that must fail
    // without harm, and every query by index must work regardless.
    HMIXER handle = reinterpret_cast<HMIXER>(1);
    EXPECT_NE(mixerOpen(&handle, 0, 0, 0, MIXER_OBJECTF_HMIXER), 0u);
    // The handle was preset to 1, so null here shows that the failed open overwrote it.
    EXPECT_EQ(handle, nullptr);
    ASSERT_EQ(mixerOpen(&handle, 0, 0, 0, MIXER_OBJECTF_MIXER), 0u);
    MIXERLINEA speakers{};
    speakers.cbStruct = sizeof speakers;
    // No query flag is given, which means a lookup by destination; the zeroed dwDestination
    // selects the speakers.
    ASSERT_EQ(mixerGetLineInfoA(reinterpret_cast<HMIXEROBJ>(handle), &speakers, MIXER_OBJECTF_HMIXER), 0u);
    EXPECT_EQ(speakers.dwComponentType, MIXERLINE_COMPONENTTYPE_DST_SPEAKERS);
    EXPECT_EQ(mixerClose(handle), 0u);
    EXPECT_EQ(mixerClose(handle), static_cast<MMRESULT>(MMSYSERR_INVALHANDLE));
    EXPECT_EQ(mixerGetDevCapsA(7, &caps, sizeof caps), static_cast<MMRESULT>(MMSYSERR_BADDEVICEID));
}

TEST_P(WaveMixerTest, TopologyHasTheLinesThePanelLooksUp)
{
    StartCard();
    const MIXERLINEA speakers = LineOfType(MIXERLINE_COMPONENTTYPE_DST_SPEAKERS);
    EXPECT_EQ(speakers.dwDestination, 0u);
    EXPECT_EQ(speakers.cConnections, 5u);
    MIXERCONTROLA control{};
    EXPECT_EQ(ControlOfType(speakers.dwLineID, MIXERCONTROL_CONTROLTYPE_VOLUME, &control), 0u);
    EXPECT_EQ(ControlOfType(speakers.dwLineID, MIXERCONTROL_CONTROLTYPE_MUTE, &control), 0u);

    // The order matters: further down, SOURCES[source] is compared with the recording line of that
    // index. A new source has to be entered at its own position, and the fixed count of 5 adjusted
    // with it.
    const DWORD SOURCES[] = {MIXERLINE_COMPONENTTYPE_SRC_COMPACTDISC, MIXERLINE_COMPONENTTYPE_SRC_LINE,
                             MIXERLINE_COMPONENTTYPE_SRC_MICROPHONE, MIXERLINE_COMPONENTTYPE_SRC_DIGITAL,
                             MIXERLINE_COMPONENTTYPE_SRC_WAVEOUT};
    std::vector<std::string> recordingNames;
    for (DWORD type : SOURCES) {
        SCOPED_TRACE(type);
        const MIXERLINEA line = LineOfType(type);
        EXPECT_EQ(line.dwDestination, 0u) << "the playback side's line comes first";
        EXPECT_TRUE(line.fdwLine & MIXERLINE_LINEF_SOURCE);
        MIXERCONTROLA volume{}, mute{};
        ASSERT_EQ(ControlOfType(line.dwLineID, MIXERCONTROL_CONTROLTYPE_VOLUME, &volume), 0u);
        EXPECT_EQ(volume.Bounds.dwMinimum, 0u);
        EXPECT_EQ(volume.Bounds.dwMaximum, 65535u);
        // Volume has separate left and right values while mute has one value for all channels.
        // That is why the tests pass two channels for volume and one for mute.
        EXPECT_FALSE(volume.fdwControl & MIXERCONTROL_CONTROLF_UNIFORM);
        ASSERT_EQ(ControlOfType(line.dwLineID, MIXERCONTROL_CONTROLTYPE_MUTE, &mute), 0u);
        EXPECT_TRUE(mute.fdwControl & MIXERCONTROL_CONTROLF_UNIFORM);
    }

    MIXERLINEA recording{};
    recording.cbStruct = sizeof recording;
    recording.dwDestination = 1;
    ASSERT_EQ(mixerGetLineInfoA(Mixer(), &recording, MIXER_OBJECTF_MIXER | MIXER_GETLINEINFOF_DESTINATION), 0u);
    EXPECT_EQ(recording.dwComponentType, MIXERLINE_COMPONENTTYPE_DST_WAVEIN);
    for (DWORD source = 0; source < recording.cConnections; ++source) {
        MIXERLINEA line{};
        line.cbStruct = sizeof line;
        line.dwDestination = 1;
        // Source lines are numbered within their destination, so both indices are needed to pick a
        // line.
        line.dwSource = source;
        ASSERT_EQ(mixerGetLineInfoA(Mixer(), &line, MIXER_OBJECTF_MIXER | MIXER_GETLINEINFOF_SOURCE), 0u);
        EXPECT_EQ(line.dwComponentType, SOURCES[source]);
        recordingNames.push_back(line.szName);
    }
    MIXERCONTROLA mux{};
    ASSERT_EQ(ControlOfType(recording.dwLineID, MIXERCONTROL_CONTROLTYPE_MUX, &mux), 0u);
    ASSERT_EQ(mux.cMultipleItems, recording.cConnections);
    MIXERCONTROLDETAILS_LISTTEXTA texts[5]{};
    // The mux item texts must equal the recording line names in the same order, so that an item
    // number also identifies its source line.
    ASSERT_EQ(Details(mux.dwControlID, 1, 5, texts, sizeof texts[0], false, MIXER_GETCONTROLDETAILSF_LISTTEXT), 0u);
    for (size_t i = 0; i < 5; ++i)
        EXPECT_STREQ(texts[i].szName, recordingNames[i].c_str());
}

TEST_P(WaveMixerTest, WithoutDigitalLineTheUndefinedSourceStandsIn)
{
    StartCard({"DigitalSourceLine=0"});
    MIXERLINEA line{};
    line.cbStruct = sizeof line;
    line.dwComponentType = MIXERLINE_COMPONENTTYPE_SRC_DIGITAL;
    // The API is called directly because LineOfType would report the expected failure as a test
    // error.
    EXPECT_EQ(mixerGetLineInfoA(Mixer(), &line, MIXER_OBJECTF_MIXER | MIXER_GETLINEINFOF_COMPONENTTYPE),
              static_cast<MMRESULT>(MIXERR_INVALLINE));
    const MIXERLINEA undefined = LineOfType(MIXERLINE_COMPONENTTYPE_SRC_UNDEFINED);
    // Sources count from 0: CD, line and microphone take 0 to 2, so the undefined line sits where
    // the digital line would be.
    EXPECT_EQ(undefined.dwSource, 3u);
}

TEST_P(WaveMixerTest, EveryFaderPositionSurvivesTheDriver)
{
    StartCard();
    const auto [volume, mute] = VolumeAndMute(MIXERLINE_COMPONENTTYPE_SRC_LINE);
    // Starts below the smallest index, so the first position passes the comparison.
    LONG previousIndex = -1;
    for (int position = 0; position < 450; ++position) {
        // The fader has 450 steps of about 145.6 each: position 0 gives 65535, position 1 gives
        // 65389 and position 449 gives 145. The fraction is cut off before the write, so an exact
        // value can be expected back.
        const DWORD value = static_cast<DWORD>(65535.0 - position * 65535.0 / 450.0);
        DWORD both[2] = {value, value};
        ASSERT_EQ(Details(volume, 2, 0, both, sizeof(DWORD), true), 0u);
        DWORD back[2] = {};
        ASSERT_EQ(Details(volume, 2, 0, back, sizeof(DWORD), false), 0u);
        ASSERT_EQ(back[0], value) << "position " << position;
        ASSERT_EQ(back[1], value);
        // The card took it as a volume index, quieter as the fader goes down.
        const tagHW_INFO hw = ReadHwInfo(m_hDevice, m_dwCard);
        ASSERT_EQ(hw.aChannel[6].lVolumeLeft, hw.aChannel[6].lVolumeRight);
        // Neighbouring positions may share an index, since equality is allowed, yet the mixer must
        // still return the exact value written. The index therefore cannot be the only source of
        // the value read back.
        ASSERT_GE(hw.aChannel[6].lVolumeLeft, previousIndex);
        previousIndex = hw.aChannel[6].lVolumeLeft;
    }
    // Rules out a card whose index hardly moves, which the non-decreasing check alone would
    // accept.
    EXPECT_GT(previousIndex, 250);
    // Index 0 is full volume, so this channel has not been turned down.
    EXPECT_EQ(ReadHwInfo(m_hDevice, m_dwCard).aChannel[5].lVolumeLeft, 0) << "only the line moved";

    // A volume index set through the API shows in the mixer's volume.
    ASSERT_EQ(Send(m_hDevice, IOCTL_SNDHW_SET_VOLUME, MixerRequest(m_dwCard, 0x60003, 0)), 0u);
    DWORD back[2] = {};
    ASSERT_EQ(Details(volume, 2, 0, back, sizeof(DWORD), false), 0u);
    // The last fader position left 145 in the mixer. Reading 65535 shows that a change made past
    // the mixer replaces the remembered value, and that index 0 maps to the top of the range.
    EXPECT_EQ(back[0], 65535u);
}

TEST_P(WaveMixerTest, MutesMasterAndRecordSourceReachTheCard)
{
    StartCard();
    const auto [micVolume, micMute] = VolumeAndMute(MIXERLINE_COMPONENTTYPE_SRC_MICROPHONE);
    const auto [masterVolume, masterMute] = VolumeAndMute(MIXERLINE_COMPONENTTYPE_DST_SPEAKERS);
    LONG on = 1;
    ASSERT_EQ(Details(micMute, 1, 0, &on, sizeof on, true), 0u);
    ASSERT_EQ(Details(masterMute, 1, 0, &on, sizeof on, true), 0u);
    // Left and right get opposite ends of the range, so swapped channels would show. The index
    // runs the other way: 0 becomes the largest index and 65535 becomes index 0.
    DWORD master[2] = {0, 65535};
    ASSERT_EQ(Details(masterVolume, 2, 0, master, sizeof(DWORD), true), 0u);
    tagHW_INFO hw = ReadHwInfo(m_hDevice, m_dwCard);
    // The mute was written as one value and must arrive on both sides.
    EXPECT_EQ(hw.aChannel[7].lMuteLeft, 1);
    EXPECT_EQ(hw.aChannel[7].lMuteRight, 1);
    EXPECT_EQ(hw.lMasterMute, 1);
    EXPECT_EQ(hw.lMasterVolumeLeft, SNDHW_VOLUME_INDEX_MAX);
    EXPECT_EQ(hw.lMasterVolumeRight, 0);

    const MIXERCONTROLA mux = RecordingMux();
    // Items in source order: CD, line, mic, digital, wave = record sources 0, 1, 2, 4, 5.
    const LONG SOURCES[] = {VANTOR_REC_CD, VANTOR_REC_LINE, VANTOR_REC_PHONO_MIC, VANTOR_REC_DIGITAL, VANTOR_REC_MIX};
    for (DWORD item = 0; item < 5; ++item) {
        // A mux write carries one flag per item, with exactly one set. As the loop selects the
        // items in turn, reading back all five also proves that the former choice was cleared.
        LONG values[5] = {};
        values[item] = 1;
        ASSERT_EQ(Details(mux.dwControlID, 1, 5, values, sizeof(LONG), true), 0u);
        EXPECT_EQ(ReadInstance(m_hDevice, m_dwCard).Vantor.lRecordSource, SOURCES[item]);
        LONG back[5] = {};
        ASSERT_EQ(Details(mux.dwControlID, 1, 5, back, sizeof(LONG), false), 0u);
        for (DWORD i = 0; i < 5; ++i)
            EXPECT_EQ(back[i], i == item ? 1 : 0);
    }
}

TEST_P(WaveMixerTest, RefusedWritesChangeNothing)
{
    StartCard();
    const auto [volume, mute] = VolumeAndMute(MIXERLINE_COMPONENTTYPE_SRC_COMPACTDISC);
    const tagHW_INFO before = ReadHwInfo(m_hDevice, m_dwCard);
    // Only the left value is out of range. The right one is valid, so the write must be refused as
    // a whole and not applied by halves.
    DWORD tooLoud[2] = {70000, 1000};
    EXPECT_EQ(Details(volume, 2, 0, tooLoud, sizeof(DWORD), true), static_cast<MMRESULT>(MMSYSERR_INVALPARAM));
    // Three channels are too many for a stereo control, and two are too many for the uniform mute
    // below.
    DWORD three[3] = {1, 2, 3};
    EXPECT_EQ(Details(volume, 3, 0, three, sizeof(DWORD), true), static_cast<MMRESULT>(MMSYSERR_INVALPARAM));
    LONG two[2] = {1, 1};
    EXPECT_EQ(Details(mute, 2, 0, two, sizeof(LONG), true), static_cast<MMRESULT>(MMSYSERR_INVALPARAM));
    EXPECT_EQ(Details(999, 1, 0, two, sizeof(LONG), true), static_cast<MMRESULT>(MIXERR_INVALCONTROL));
    const MIXERCONTROLA mux = RecordingMux();
    // A selection with no item set is refused, since the mux needs one source.
    LONG none[5] = {};
    EXPECT_EQ(Details(mux.dwControlID, 1, 5, none, sizeof(LONG), true), static_cast<MMRESULT>(MMSYSERR_INVALPARAM));
    const tagHW_INFO after = ReadHwInfo(m_hDevice, m_dwCard);
    // Comparing the bytes also covers fields this test does not name. The structure must therefore
    // hold nothing that changes by itself between two reads.
    EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0);
    // No accepted write has touched the record source, so this is also its value after a start.
    EXPECT_EQ(ReadInstance(m_hDevice, m_dwCard).Vantor.lRecordSource, VANTOR_REC_MIX);
}

// The lambda supplies the suffix of each test name. A further transport needs a name of its own
// here, because names must be unique within the suite.
INSTANTIATE_TEST_SUITE_P(Transports, WaveMixerTest, ::testing::Values(ETransport::Embedded, ETransport::Daemon),
                         [](const auto& info) { return info.param == ETransport::Embedded ? "Embedded" : "Daemon"; });

} // namespace
