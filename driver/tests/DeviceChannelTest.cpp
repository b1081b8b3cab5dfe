// What the callers of the driver rely on, over both transports: the card
// embedded in this process and the card in a vantor-driverd.
#include "DriverTestSupport.h"

#include <driver/EmbeddedDriver.h>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <set>
#include <thread>

using namespace driver_test;

namespace {

// The suite at the end of the file is instantiated with both values, so each TEST_P body runs
// twice. Where the transports differ in what is expected, a test picks the value with GetParam().
enum class ETransport { Embedded, Daemon };

// SetUp is not overridden, because the options differ between tests: a test must call StartCard
// before it touches m_hDevice or m_dwCard. A test that needs several cards in turn calls StartCard
// and TearDown in pairs.
class DeviceChannelTest : public ::testing::TestWithParam<ETransport> {
protected:
    // Starts the card with these settings on the transport under test (the
    // embedded card is used only when configured; tests attach otherwise).
    void StartCard(const std::vector<std::string>& options)
    {
        // The pointer stays null when no daemon process was started, which is why readiness is
        // checked only when it is set.
        m_pDaemon = StartCardOn(GetParam() == ETransport::Daemon, options);
        // An ASSERT in a helper returns from the helper alone. The calling test body goes on, so a
        // failed start is followed by failures of the requests after it.
        if (m_pDaemon) {
            ASSERT_TRUE(m_pDaemon->IsReady()) << m_pDaemon->Log();
        }
        m_hDevice = OpenNtDevice();
        ASSERT_NE(m_hDevice, INVALID_HANDLE_VALUE) << GetLastError();
        const auto cards = EnumCards(m_hDevice);
        ASSERT_FALSE(cards.empty());
        // Card handles are values the driver hands out, so tests take the first one from the
        // enumeration instead of assuming a number.
        m_dwCard = cards[0];
    }

    void TearDown() override
    {
        // This can run twice for one test, once from a loop in the body and once from gtest.
        // Resetting the handle and the pointer makes the second run harmless. The handle is closed
        // first, while the daemon that serves it is still running.
        if (m_hDevice != INVALID_HANDLE_VALUE)
            CloseHandle(m_hDevice);
        m_hDevice = INVALID_HANDLE_VALUE;
        m_pDaemon.reset();
        driver::ResetEmbeddedDriver();
    }

    // Both records, for "nothing changed" comparisons.
    std::vector<BYTE> Snapshot()
    {
        // Both records are read through the driver and joined byte by byte, so a change in any
        // field shows up without listing the fields. It needs a started card, and two snapshots
        // compare equal only if both were read from the same card state.
        const tagHW_INFO info = ReadHwInfo(m_hDevice, m_dwCard);
        const tagCUST_HW_INSTANCE_DATA data = ReadInstance(m_hDevice, m_dwCard);
        std::vector<BYTE> bytes(sizeof info + sizeof data);
        std::memcpy(bytes.data(), &info, sizeof info);
        std::memcpy(bytes.data() + sizeof info, &data, sizeof data);
        return bytes;
    }

    std::unique_ptr<CDaemonProcess> m_pDaemon;
    HANDLE m_hDevice = INVALID_HANDLE_VALUE;
    DWORD m_dwCard = 0;
};

TEST_P(DeviceChannelTest, EnumerationAnswersCountAndNonZeroHandles)
{
    // Six cards are configured although the reply has room for four handles, so the count and the
    // number of handles differ on purpose.
    StartCard({"Cards=vantor,corvex,dorvex,tervex,lumen,pavo"});
    tagENUM_CARDS_REPLY reply{};
    DWORD returned = 0;
    ASSERT_EQ(Ioctl(m_hDevice, IOCTL_SNDHW_ENUM_CARDS, nullptr, 0, &reply, sizeof reply, &returned), 0u);
    EXPECT_EQ(returned, sizeof reply);
    EXPECT_EQ(reply.nCards, 6); // more cards than handles: the caller keeps four
    for (DWORD handle : reply.adwCardHandle)
        EXPECT_NE(handle, 0u);
    // A set drops duplicates, so a size of four proves that the four handles differ from each
    // other.
    EXPECT_EQ(std::set<DWORD>(std::begin(reply.adwCardHandle), std::end(reply.adwCardHandle)).size(), 4u);
}

TEST_P(DeviceChannelTest, SubsystemIdentifierNamesTheModel)
{
    StartCard({"Cards=vantor,corvex"});
    const auto cards = EnumCards(m_hDevice);
    ASSERT_EQ(cards.size(), 2u);
    // The order follows the Cards option: the first handle belongs to the first name, the second
    // to the second.
    const DWORD expected[] = {VANTOR_SUBSYSTEM_ID, CORVEX_SUBSYSTEM_ID};
    for (size_t i = 0; i < cards.size(); ++i) {
        DWORD id = 0;
        ASSERT_EQ(Send(m_hDevice, IOCTL_SNDHW_CUSTOM, CustomRequest(CUST_GET_SUBSYSTEM_ID, cards[i]), &id, sizeof id), 0u);
        EXPECT_EQ(id, expected[i]);
    }
}

TEST_P(DeviceChannelTest, RecordsReflectEveryAcceptedRequest)
{
    StartCard({});
    // The target packs the channel in the high word and the sides in the low word: 1 is left, 2 is
    // right, 3 is both. So 0x60001 is channel 6 left, 0x70002 is channel 7 right, and 0xA0003 is
    // channel 10 on both sides, which the record keeps in its master volume fields.
    ASSERT_EQ(Send(m_hDevice, IOCTL_SNDHW_SET_VOLUME, MixerRequest(m_dwCard, 0x60001, 40)), 0u);
    ASSERT_EQ(Send(m_hDevice, IOCTL_SNDHW_SET_VOLUME, MixerRequest(m_dwCard, 0xA0003, 12)), 0u);
    ASSERT_EQ(Send(m_hDevice, IOCTL_SNDHW_SET_MUTE, MixerRequest(m_dwCard, 0x70002, 1)), 0u);
    ASSERT_EQ(Send(m_hDevice, IOCTL_SNDHW_SET_PAN, MixerRequest(m_dwCard, 0x50003, 30)), 0u);
    // Here the target is a plain index without side bits: output 4 gets source 2, read back below
    // from alOutputSource[4].
    ASSERT_EQ(Send(m_hDevice, IOCTL_SNDHW_SET_OUTPUT_SRC, MixerRequest(m_dwCard, 4, 2)), 0u);
    // One rate request has to show in three places: lSampleRate of the hardware record, and
    // lInternalRate and lCurrentRate of the instance record.
    ASSERT_EQ(Send(m_hDevice, IOCTL_SNDHW_SET_SAMPLE_RATE, MixerRequest(m_dwCard, 0, 44100)), 0u);
    ASSERT_EQ(Send(m_hDevice, IOCTL_SNDHW_SET_BUF_LATENCY, MixerRequest(m_dwCard, 0, 16)), 0u);
    ASSERT_EQ(Send(m_hDevice, IOCTL_SNDHW_CUSTOM, CustomRequest(CUST_SET_RATE_LOCKED, m_dwCard, 1)), 0u);
    ASSERT_EQ(Send(m_hDevice, IOCTL_SNDHW_CUSTOM, CustomRequest(CUST_VANTOR_LINE_IN_SOURCE, m_dwCard, 4)), 0u);
    ASSERT_EQ(Send(m_hDevice, IOCTL_SNDHW_CUSTOM, CustomRequest(CUST_VANTOR_SOURCE_POS_2D, m_dwCard, 0x120034)), 0u);
    // The first parameter is the input index and the second its volume. The card started without
    // options accepts this function and keeps the value in its Vantor block, unlike
    // CUST_PAVO_ROUTE, which the refusal test expects it to reject.
    ASSERT_EQ(Send(m_hDevice, IOCTL_SNDHW_CUSTOM, CustomRequest(CUST_CORVEX_CODEC_IN_VOLUME, m_dwCard, 3, 120)), 0u);
    // The two values hold three bytes equal to 1, and three status flags are expected to be set
    // afterwards.
    ASSERT_EQ(Send(m_hDevice, IOCTL_SNDHW_CUSTOM, CustomRequest(CUST_SET_SPDIF_STATUS, m_dwCard, 0x01000100, 1)), 0u);
    tagCUSTOM_REQUEST mixerInfo = CustomRequest(CUST_SET_DIGITAL_MIXER_INFO, m_dwCard);
    mixerInfo.abParam[1] = 1; // display post-fader values
    // The entries start at byte 4 and take 12 bytes each, and the gang flag is byte 4 of its
    // entry. For channel 6 that gives 4 + 72 + 4 = byte 80.
    mixerInfo.abParam[4 + 12 * 6 + 4] = 1; // stereo gang of channel 6
    ASSERT_EQ(Send(m_hDevice, IOCTL_SNDHW_CUSTOM, mixerInfo), 0u);

    const tagHW_INFO info = ReadHwInfo(m_hDevice, m_dwCard);
    EXPECT_EQ(info.aChannel[6].lVolumeLeft, 40);
    // A request for one side must leave the other at its starting value, here 0. The mute of
    // channel 7 is checked in the same way with the sides swapped.
    EXPECT_EQ(info.aChannel[6].lVolumeRight, 0);
    EXPECT_EQ(info.lMasterVolumeLeft, 12);
    EXPECT_EQ(info.lMasterVolumeRight, 12);
    EXPECT_EQ(info.aChannel[7].lMuteRight, 1);
    EXPECT_EQ(info.aChannel[7].lMuteLeft, 0);
    EXPECT_EQ(info.aChannel[5].lPanLeft, 30);
    EXPECT_EQ(info.aChannel[5].lPanRight, 30);
    EXPECT_EQ(info.alOutputSource[4], 2);
    EXPECT_EQ(info.lSampleRate, 44100);
    EXPECT_EQ(info.lBufLatency, 16);
    const tagCUST_HW_INSTANCE_DATA data = ReadInstance(m_hDevice, m_dwCard);
    EXPECT_EQ(data.lRateLocked, 1);
    EXPECT_EQ(data.lInternalRate, 44100);
    EXPECT_EQ(data.lCurrentRate, 44100);
    EXPECT_EQ(data.Vantor.lLineInSource, 4);
    EXPECT_EQ(data.Vantor.dwSourcePos2D, 0x120034u);
    EXPECT_EQ(data.Vantor.alCodecInVolume[3], 120);
    EXPECT_EQ(data.SpdifStatus.bNonAudio, 1);
    EXPECT_EQ(data.SpdifStatus.bCopyright, 1);
    EXPECT_EQ(data.SpdifStatus.bOriginal, 1);
    EXPECT_EQ(data.DigitalMixer.bDisplayPostValues, 1);
    EXPECT_EQ(data.DigitalMixer.aEntry[6].bStereoGang, 1);
}

// One row of the refusal table: the options the card is started with, the request to send, and the
// status it must come back with. Each row gets a card of its own.
struct tagREFUSAL {
    const char* pszWhat;
    std::vector<std::string> options;
    DWORD dwCode;
    DWORD dwFunctionOrChannel; // custom function, or the channel of a fixed request
    DWORD dwValue;
    DWORD dwStatus;
};

TEST_P(DeviceChannelTest, RefusedSetChangesNothingAndReportsItsStatus)
{
    // Several rows repeat requests that succeed elsewhere, so that only the options explain the
    // refusal: rate 44100 and latency 16 are accepted by a card without WaveDriversHeld=1, and
    // line-in source 4 by one without the injected fault. That fault is configured as the number
    // 0xE0000004 and must arrive as SNDHW_ERR_DRIVER_BUSY. Channel 11 is the one after channel 10,
    // the master.
    const tagREFUSAL refusals[] = {
        {"latency not offered", {}, IOCTL_SNDHW_SET_BUF_LATENCY, 0, 5, SNDHW_ERR_BUF_LATENCY},
        {"ASIO latency not offered", {}, IOCTL_SNDHW_SET_ASIO_LATENCY, 0, 100, SNDHW_ERR_BUF_LATENCY},
        {"mute flag 2", {}, IOCTL_SNDHW_SET_MUTE, 0x60003, 2, SNDHW_ERR_MUTE},
        {"rate while the wave drivers are held", {"WaveDriversHeld=1"}, IOCTL_SNDHW_SET_SAMPLE_RATE, 0, 44100, SNDHW_ERR_DRIVER_BUSY},
        {"latency while held", {"WaveDriversHeld=1"}, IOCTL_SNDHW_SET_BUF_LATENCY, 0, 16, SNDHW_ERR_DRIVER_BUSY},
        {"clock while held", {"WaveDriversHeld=1"}, IOCTL_SNDHW_SET_CLOCK_SOURCE, 0, 2, SNDHW_ERR_MASTER_CLOCK},
        {"clock mode while held", {"WaveDriversHeld=1"}, IOCTL_SNDHW_CUSTOM, CUST_SET_CLOCK_MODE, 1, SNDHW_ERR_MASTER_CLOCK},
        {"volume index 289", {}, IOCTL_SNDHW_SET_VOLUME, 0x60001, 289, ERROR_INVALID_PARAMETER},
        {"channel 11", {}, IOCTL_SNDHW_SET_VOLUME, 0xB0001, 3, ERROR_INVALID_PARAMETER},
        {"rate not offered", {}, IOCTL_SNDHW_SET_SAMPLE_RATE, 0, 44000, ERROR_INVALID_PARAMETER},
        {"line-in source 2", {}, IOCTL_SNDHW_CUSTOM, CUST_VANTOR_LINE_IN_SOURCE, 2, ERROR_INVALID_PARAMETER},
        {"speaker mask 0x07", {}, IOCTL_SNDHW_CUSTOM, CUST_VANTOR_SPEAKER_CONFIG, 7, ERROR_INVALID_PARAMETER},
        {"injected fault", {"Fault=CUST_VANTOR_LINE_IN_SOURCE=0xE0000004"}, IOCTL_SNDHW_CUSTOM, CUST_VANTOR_LINE_IN_SOURCE, 4, SNDHW_ERR_DRIVER_BUSY},
        {"function of another model", {}, IOCTL_SNDHW_CUSTOM, CUST_PAVO_ROUTE, 0x10001, ERROR_NOT_SUPPORTED},
    };
    for (const tagREFUSAL& refusal : refusals) {
        SCOPED_TRACE(refusal.pszWhat);
        StartCard(refusal.options);
        const std::vector<BYTE> before = Snapshot();
        // The two request builders take their arguments in a different order: the custom one wants
        // the function before the card, the mixer one the card before the channel. That is why one
        // table field can serve both.
        const DWORD status = refusal.dwCode == IOCTL_SNDHW_CUSTOM
            ? Send(m_hDevice, refusal.dwCode, CustomRequest(refusal.dwFunctionOrChannel, m_dwCard, refusal.dwValue))
            : Send(m_hDevice, refusal.dwCode, MixerRequest(m_dwCard, refusal.dwFunctionOrChannel, refusal.dwValue));
        EXPECT_EQ(status, refusal.dwStatus);
        // The status alone would not show a setting that was stored before the refusal; comparing
        // the full records does.
        EXPECT_EQ(Snapshot(), before);
        // Ends this row's card so that the next row starts with its own options. Without it
        // StartCard would overwrite an open handle.
        TearDown();
    }
}

TEST_P(DeviceChannelTest, PeakMetersFillTwentyTwoLevels)
{
    // The signal is fed to channel 6 only. Meters come in left and right pairs, so channel 6 owns
    // entries 12 and 13.
    StartCard({"Signal=6=sine:997:0"});
    // Starting at -1 exposes an entry the driver did not write, since the range check below
    // demands at least 0. The 22 LONGs make up the 88 bytes asked for.
    std::vector<LONG> meters(22, -1);
    const tagMIXER_REQUEST request = MixerRequest(m_dwCard);
    // On the daemon the real clock runs: read until signal has flowed (bounded).
    bool sawSignal = false;
    // With a sleep of one millisecond after each silent read, 2000 attempts allow about two
    // seconds or more before the test gives up.
    for (int attempt = 0; attempt < 2000 && !sawSignal; ++attempt) {
        DWORD returned = 0;
        ASSERT_EQ(Ioctl(m_hDevice, IOCTL_SNDHW_GET_PEAK_METERS, &request, sizeof request, meters.data(), 88, &returned), 0u);
        ASSERT_EQ(returned, 88u);
        for (LONG level : meters) {
            EXPECT_GE(level, 0);
            EXPECT_LE(level, 255);
        }
        sawSignal = meters[12] > 0 && meters[13] > 0;
        if (!sawSignal)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The loop also ends when its attempts run out, so success has to be checked separately.
    EXPECT_TRUE(sawSignal);
    // Entries 10, 11 and 14, 15 are the neighbours of channel 6; a level there would mean that the
    // signal landed one channel off.
    for (int meter : {0, 1, 10, 11, 14, 15}) // silent inputs
        EXPECT_EQ(meters[meter], 0) << meter;
}

TEST_P(DeviceChannelTest, SurroundReadsWithTwoAndAppliesWithZero)
{
    StartCard({});
    tagSURROUND_MIXER record{};
    record.lOperation = SURROUND_OP_READ;
    tagCUSTOM_REQUEST request = CustomRequest(CUST_VANTOR_SURROUND_MIX, m_dwCard);
    // The request holds a copy of the record, so each change to the record has to be copied in
    // again before sending. The reply is written back over the same record.
    std::memcpy(request.abParam, &record, sizeof record);
    ASSERT_EQ(Send(m_hDevice, IOCTL_SNDHW_CUSTOM, request, &record, sizeof record), 0u);
    EXPECT_EQ(record.lFrontLeft, 0);

    // The same record sent back with 0 changes nothing.
    const std::vector<BYTE> before = Snapshot();
    record.lOperation = SURROUND_OP_APPLY;
    std::memcpy(request.abParam, &record, sizeof record);
    ASSERT_EQ(Send(m_hDevice, IOCTL_SNDHW_CUSTOM, request, &record, sizeof record), 0u);
    EXPECT_EQ(Snapshot(), before);

    // lOperation is not set again: the record still carries the apply value, now as returned by
    // the last reply.
    record.lMasterLevel = -120;
    record.lRearLeft = -60;
    record.lLfeMute = 1;
    std::memcpy(request.abParam, &record, sizeof record);
    ASSERT_EQ(Send(m_hDevice, IOCTL_SNDHW_CUSTOM, request, &record, sizeof record), 0u);
    // The read back goes into a fresh record, so the values compared come from the card and not
    // from what the test wrote locally.
    tagSURROUND_MIXER current{};
    current.lOperation = SURROUND_OP_READ;
    std::memcpy(request.abParam, &current, sizeof current);
    ASSERT_EQ(Send(m_hDevice, IOCTL_SNDHW_CUSTOM, request, &current, sizeof current), 0u);
    EXPECT_EQ(current.lMasterLevel, -120);
    EXPECT_EQ(current.lRearLeft, -60);
    EXPECT_EQ(current.lLfeMute, 1);
    EXPECT_EQ(ReadInstance(m_hDevice, m_dwCard).Vantor.Surround.lRearLeft, -60);
}

TEST_P(DeviceChannelTest, EepromBurnCarriesTheCallersBytes)
{
    StartCard({});
    std::vector<BYTE> image(300);
    // The pattern is i * 7 modulo 256, so i = 37 gives 259 - 256 = 3. It repeats only after 256
    // bytes, which makes a shifted or cut image differ from the original.
    for (size_t i = 0; i < image.size(); ++i)
        image[i] = static_cast<BYTE>(i * 7);
    const uint64_t address = reinterpret_cast<uintptr_t>(image.data());
    // The parameters are the low half of the address, the size, and the low half again. The high
    // half goes into the fourth one below, since a 64-bit pointer does not fit in a DWORD.
    tagCUSTOM_REQUEST request = CustomRequest(CUST_BURN_EEPROM, m_dwCard, static_cast<DWORD>(address),
                                              static_cast<DWORD>(image.size()), static_cast<DWORD>(address));
    request.adwParam[3] = static_cast<DWORD>(address >> 32);
    EXPECT_EQ(Send(m_hDevice, IOCTL_SNDHW_CUSTOM, request), 0u);
    // The burnt image can be compared only when the card lives in this process. Over the daemon
    // the accepted status is all that is checked.
    if (GetParam() == ETransport::Embedded) {
        EXPECT_EQ(driver::EmbeddedDriver()->EepromImage(0), image);
    }

    // An address that names no memory of the caller fails without a crash.
    tagCUSTOM_REQUEST bad = CustomRequest(CUST_BURN_EEPROM, m_dwCard, 0x1000, 16, 0x1000);
    EXPECT_EQ(Send(m_hDevice, IOCTL_SNDHW_CUSTOM, bad), static_cast<DWORD>(ERROR_NOACCESS));
    // This keeps the valid address and changes the size alone, one byte above the limit. The
    // expected status shows that the size is refused as such, not as a failed memory access.
    tagCUSTOM_REQUEST tooBig = request;
    tooBig.adwParam[1] = SNDHW_EEPROM_BYTES + 1;
    EXPECT_EQ(Send(m_hDevice, IOCTL_SNDHW_CUSTOM, tooBig), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST_P(DeviceChannelTest, VersionNeedsNoCardHandle)
{
    StartCard({});
    VERSION_INFO_STRUC version{};
    DWORD returned = 0;
    // No input buffer is passed at all, so the request cannot name a card.
    ASSERT_EQ(Ioctl(m_hDevice, IOCTL_SNDHW_GET_VERSION, nullptr, 0, &version, sizeof version, &returned), 0u);
    EXPECT_EQ(returned, 12u);
    EXPECT_EQ(version.dwDriverKind, 4u);
}

TEST_P(DeviceChannelTest, RequestRulesOfThePlatform)
{
    StartCard({});
    tagHW_INFO info{};
    const tagMIXER_REQUEST request = MixerRequest(m_dwCard);
    DWORD returned = 0;
    // Both sizes miss by one byte: the request is 24 bytes and the record 324. A reply buffer that
    // is too short must yield no partial record, hence the check that zero bytes were returned.
    EXPECT_EQ(Ioctl(m_hDevice, IOCTL_SNDHW_GET_HW_INFO, &request, 23, &info, sizeof info), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(Ioctl(m_hDevice, IOCTL_SNDHW_GET_HW_INFO, &request, 24, &info, 323, &returned), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(returned, 0u);
    const tagMIXER_REQUEST stranger = MixerRequest(0x1234);
    EXPECT_EQ(Send(m_hDevice, IOCTL_SNDHW_GET_HW_INFO, stranger, &info, sizeof info), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(Send(m_hDevice, 0x81CD7000, request), static_cast<DWORD>(ERROR_INVALID_FUNCTION));
    // Called directly because this case needs a null byte count pointer. Without an OVERLAPPED
    // structure the platform requires that pointer.
    EXPECT_FALSE(DeviceIoControl(m_hDevice, IOCTL_SNDHW_GET_HW_INFO, const_cast<tagMIXER_REQUEST*>(&request), 24, &info, sizeof info, nullptr, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    // A handle opened without read access may not send read-access requests.
    HANDLE writeOnly = OpenNtDevice(GENERIC_WRITE);
    ASSERT_NE(writeOnly, INVALID_HANDLE_VALUE);
    EXPECT_EQ(Send(writeOnly, IOCTL_SNDHW_GET_HW_INFO, request, &info, sizeof info), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    CloseHandle(writeOnly);
    // A longer reply buffer gets the record; bytes returned says how much.
    std::vector<BYTE> big(400);
    ASSERT_EQ(Ioctl(m_hDevice, IOCTL_SNDHW_GET_HW_INFO, &request, 24, big.data(), 400, &returned), 0u);
    EXPECT_EQ(returned, 324u);
}

// A request the card holds longer than the device timeout: over the daemon
// it fails with ERROR_SEM_TIMEOUT, embedded it is answered late; either
// way the handle goes on working (the late answer is never taken for the
// next request's).
TEST_P(DeviceChannelTest, StalledRequestIsFollowedByWorkingRequests)
{
    // Set before StartCard, because a handle takes its timeout when it is opened. 400 ms is well
    // below the stall of 1000 ms, so the daemon request must run out of time.
    setenv("VANTOR_DEVICE_TIMEOUT_MS", "400", 1);
    StartCard({"Fault=IOCTL_SNDHW_GET_HW_INFO=stall:1000"});
    tagHW_INFO info{};
    const DWORD stalled = Send(m_hDevice, IOCTL_SNDHW_GET_HW_INFO, MixerRequest(m_dwCard), &info, sizeof info);
    EXPECT_EQ(stalled, GetParam() == ETransport::Daemon ? static_cast<DWORD>(ERROR_SEM_TIMEOUT) : 0u);
    // Each round pairs a volume request with a read of the instance record. If the late hardware
    // record were delivered as the answer to such a read, lCurrentRate would not be expected to
    // hold 48000.
    for (DWORD volume : {12u, 40u, 7u}) {
        ASSERT_EQ(Send(m_hDevice, IOCTL_SNDHW_SET_VOLUME, MixerRequest(m_dwCard, 0x30003, volume)), 0u);
        tagCUST_HW_INSTANCE_DATA data{};
        ASSERT_EQ(Send(m_hDevice, IOCTL_SNDHW_CUSTOM, CustomRequest(CUST_GET_INSTANCE_DATA, m_dwCard), &data, sizeof data), 0u);
        EXPECT_EQ(data.lCurrentRate, 48000);
    }
    // Removed before the next open so that the new handle is not limited to 400 ms, and so that
    // later tests do not inherit the setting.
    unsetenv("VANTOR_DEVICE_TIMEOUT_MS");
    HANDLE patient = OpenNtDevice();   // the timeout is a handle's from its open
    EXPECT_EQ(Send(patient, IOCTL_SNDHW_GET_HW_INFO, MixerRequest(m_dwCard), &info, sizeof info), 0u);
    // 7 is the last of the three volumes sent to channel 3, so the requests made after the stall
    // did reach the card.
    EXPECT_EQ(info.aChannel[3].lVolumeLeft, 7);
    CloseHandle(patient);
}

// The lambda supplies the suffix of the test names, so a failure reads as Embedded or Daemon
// instead of an index. gtest requires these suffixes to be unique.
INSTANTIATE_TEST_SUITE_P(Transports, DeviceChannelTest, ::testing::Values(ETransport::Embedded, ETransport::Daemon),
                         [](const auto& info) { return info.param == ETransport::Embedded ? "Embedded" : "Daemon"; });

TEST(DeviceOpenTest, UnknownDevicesAndPathsAreRefused)
{
    driver::ConfigureEmbeddedDriver(driver::CDriverConfig::Default(), false);
    struct tagCASE {
        const char* pszPath;
        DWORD dwError;
    } cases[] = {
        {"\\\\.\\ice.vxd", ERROR_FILE_NOT_FOUND},       // the card answers the NT name only
        {"\\\\.\\NoSuchDevice", ERROR_FILE_NOT_FOUND},
        {"\\\\.\\..\\etc", ERROR_FILE_NOT_FOUND},
        {"C:\\no-such-folder\\file.txt", ERROR_PATH_NOT_FOUND}, // an ordinary file name
    };
    for (const tagCASE& c : cases) {
        SCOPED_TRACE(c.pszPath);
        EXPECT_EQ(CreateFileA(c.pszPath, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr), INVALID_HANDLE_VALUE);
        // The error has to be read right after the failed open, before another call can replace
        // it.
        EXPECT_EQ(GetLastError(), c.dwError);
    }
    HANDLE lower = CreateFileA("//./vantormixer0", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_NE(lower, INVALID_HANDLE_VALUE) << "device names are case-insensitive, either separator";
    EXPECT_TRUE(CloseHandle(lower));
    DWORD returned = 0;
    // The closed handle is used on purpose. The expected error shows that the handle is judged
    // before the missing output buffer.
    EXPECT_FALSE(DeviceIoControl(lower, IOCTL_SNDHW_GET_VERSION, nullptr, 0, nullptr, 0, &returned, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    driver::ResetEmbeddedDriver();
}

} // namespace
