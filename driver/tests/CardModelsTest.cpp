// The custom functions of every card model, straight on the driver: each
// lands in its field of the instance data, and is refused by the models
// that do not have it.
#include "DriverTestSupport.h"

#include <driver/CSimulatedDriver.h>

#include <gtest/gtest.h>

#include <cstring>

using namespace driver_test;

namespace {

// Options go onto the default configuration in the order given, so a later one can build on an
// earlier one, and an empty list gives the plain defaults. A rejected option marks the test as
// failed but does not stop it, because EXPECT works in a function that returns a value where
// ASSERT would not compile.
driver::CDriverConfig ConfigWith(std::initializer_list<std::pair<const char*, const char*>> options)
{
    driver::CDriverConfig config = driver::CDriverConfig::Default();
    for (const auto& [name, value] : options) {
        std::string error;
        EXPECT_TRUE(config.ApplyOption(name, value, &error)) << error;
    }
    return config;
}

// Returns the driver's status, 0 for success, and drops the returned byte count; a test that needs
// the count calls Control itself. The defaults suit setters, which have no reply, while queries
// pass `out` with its size.
DWORD Custom(driver::CSimulatedDriver& driver, int card, DWORD function, DWORD p1 = 0, DWORD p2 = 0, DWORD p3 = 0,
             void* out = nullptr, DWORD outLength = 0)
{
    const tagCUSTOM_REQUEST request = CustomRequest(function, driver.CardHandleOf(card), p1, p2, p3);
    DWORD returned = 0;
    return driver.Control(IOCTL_SNDHW_CUSTOM, &request, sizeof request, out, outLength, &returned);
}

tagCUST_HW_INSTANCE_DATA Instance(driver::CSimulatedDriver& driver, int card)
{
    // Zeroed first, so any byte the driver leaves unwritten reads as 0 rather than as stack
    // contents.
    tagCUST_HW_INSTANCE_DATA data{};
    Custom(driver, card, CUST_GET_INSTANCE_DATA, 0, 0, 0, &data, sizeof data);
    return data;
}

LONG LongAt(const tagCUST_HW_INSTANCE_DATA& data, size_t offset)
{
    LONG value;
    // Copied byte by byte because reading a LONG through a cast BYTE pointer would break the
    // aliasing rules. The caller must keep offset + sizeof(LONG) inside the structure.
    std::memcpy(&value, reinterpret_cast<const BYTE*>(&data) + offset, sizeof value);
    return value;
}

// The byte comes back unsigned, so an expected value for a one-byte field must lie in 0..255;
// negative values need the four-byte form.
BYTE ByteAt(const tagCUST_HW_INSTANCE_DATA& data, size_t offset) { return reinterpret_cast<const BYTE*>(&data)[offset]; }

struct tagMODEL_CASE {
    const char* pszModel;
    DWORD dwFunction;
    DWORD p1, p2, p3;
    size_t nOffset;   // where the value lands
    int nWidth;       // 1 byte or 4 bytes
    // Not always the parameter itself: the corvex input level switch with p1 = 2 and p2 = 1
    // expects 4, which is bit 2 alone.
    LONG lExpected;
};

TEST(CardModelsTest, CustomFunctionsLandInTheirModelArea)
{
    // A pavo route packs the destination into the high word of p1 and the source into the low
    // word: (5 << 16) | 3 stores 3 for destination 5. Offsets do not rise with the destination,
    // since 9 lands at 472 and 5 at 488. The same function code may also land elsewhere on another
    // model: codec input volume 1 is at 328 on corvex and 308 on tervex. The software state
    // request appears twice because one call fills several fields.
    const tagMODEL_CASE cases[] = {
        {"dorvex", CUST_DORVEX_DIG_IN_SOURCE, 1, 0, 0, 300, 1, 1},
        {"dorvex", CUST_DORVEX_DIG_OUT_SOURCE, 1, 0, 0, 301, 1, 1},
        {"dorvex", CUST_DORVEX_EXT_MASTER_CLOCK, 1, 0, 0, 302, 1, 1},
        {"dorvex", CUST_DORVEX_ADAT_THRU, 5, 0, 0, 303, 1, 5},
        {"corvex", CUST_CORVEX_CODEC_OUT_VOLUME, 3, 64, 0, 359, 1, 64},
        {"corvex", CUST_CORVEX_CODEC_IN_VOLUME, 1, static_cast<DWORD>(-100), 0, 328, 4, -100},
        {"corvex", CUST_CORVEX_INPUT_LEVEL_SWITCH, 2, 1, 0, 312, 1, 4},
        {"corvex", CUST_CORVEX_OUTPUT_LEVEL_SWITCH, 1, 0, 0, 364, 1, 1},
        {"corvex", CUST_CORVEX_SOFTWARE_STATE, 12, 34, 0x01000100, 304, 4, 34},
        {"corvex", CUST_CORVEX_SOFTWARE_STATE, 12, 34, 0x01000100, 309, 1, 1},
        {"tervex", CUST_CORVEX_CODEC_IN_VOLUME, 1, 50, 0, 308, 4, 50},
        {"tervex", CUST_CORVEX_CODEC_OUT_VOLUME, 0, 100, 0, 312, 1, 100},
        {"tervex", CUST_CORVEX_INPUT_LEVEL_SWITCH, 0, 1, 0, 300, 1, 1},
        {"tervex", CUST_CORVEX_OUTPUT_LEVEL_SWITCH, 1, 0, 0, 314, 1, 1},
        {"lumen", CUST_LUMEN_POWER_SWITCH, 1, 0, 0, 372, 1, 1},
        {"lumen", CUST_LUMEN_MIC_INPUT, 2, 0, 0, 373, 1, 2},
        {"pavo", CUST_PAVO_ROUTE, (1 << 16) | 7, 0, 0, 456, 4, 7},   // link pair 3/4
        {"pavo", CUST_PAVO_ROUTE, (5 << 16) | 3, 0, 0, 488, 4, 3},   // ADAT pair 3/4
        {"pavo", CUST_PAVO_ROUTE, (9 << 16) | 2, 0, 0, 472, 4, 2},   // line pair 3/4
        {"pavo", CUST_PAVO_ROUTE, (PAVO_DEST_SPDIF << 16) | 6, 0, 0, 500, 4, 6},
        {"pavo", CUST_PAVO_CLOCK_SOURCE, 2, 0, 0, 508, 4, 2},
        {"pavo", CUST_PAVO_DIGITAL_OUT, 1, 0, 0, 512, 4, 1},
        {"vantor", CUST_VANTOR_MIC_IN_SOURCE, 1, 0, 0, 404, 4, 1},
        {"vantor", CUST_VANTOR_DIG_IN_SOURCE, 2, 0, 0, 408, 4, 2},
        {"vantor", CUST_VANTOR_RECORD_SOURCE, 4, 0, 0, 412, 4, 4},
        {"vantor", CUST_VANTOR_SPEAKER_CONFIG, 0x3F, 0, 0, 428, 4, 0x3F},
        {"vantor", CUST_VANTOR_PHONO_MODE, 1, 0, 0, 432, 4, 1},
    };
    for (const tagMODEL_CASE& c : cases) {
        SCOPED_TRACE(std::string(c.pszModel) + " function " + std::to_string(c.dwFunction));
        // A new driver for each row, so no setting carries over from the row before; false is the
        // persist argument, which keeps these cards from sharing saved state.
        driver::CSimulatedDriver driver(ConfigWith({{"Cards", c.pszModel}}), false);
        ASSERT_EQ(Custom(driver, 0, c.dwFunction, c.p1, c.p2, c.p3), 0u);
        const auto data = Instance(driver, 0);
        EXPECT_EQ(c.nWidth == 1 ? ByteAt(data, c.nOffset) : LongAt(data, c.nOffset), c.lExpected);
    }
}

TEST(CardModelsTest, OutOfRangeAndForeignFunctionsAreRefused)
{
    // Two kinds of refusal are told apart. A function the model has, given a bad index or value,
    // answers ERROR_INVALID_PARAMETER, as with volume 128 on corvex; a function belonging to
    // another model answers ERROR_NOT_SUPPORTED. The lumen row is a query sent without a reply
    // buffer, and still has to fail on the model.
    const struct {
        const char* pszModel;
        DWORD dwFunction;
        DWORD p1, p2;
        DWORD dwStatus;
    } cases[] = {
        {"dorvex", CUST_DORVEX_DIG_IN_SOURCE, 2, 0, ERROR_INVALID_PARAMETER},
        {"corvex", CUST_CORVEX_CODEC_OUT_VOLUME, 8, 0, ERROR_INVALID_PARAMETER},
        {"corvex", CUST_CORVEX_CODEC_OUT_VOLUME, 0, 128, ERROR_INVALID_PARAMETER},
        {"corvex", CUST_CORVEX_RESET_CODEC, 4, 0, ERROR_INVALID_PARAMETER},
        {"tervex", CUST_CORVEX_CODEC_IN_VOLUME, 2, 0, ERROR_INVALID_PARAMETER},
        {"pavo", CUST_PAVO_ROUTE, 13 << 16, 0, ERROR_INVALID_PARAMETER},
        {"vantor", CUST_CORVEX_CODEC_IN_VOLUME, 6, 10, ERROR_INVALID_PARAMETER},
        {"vantor", CUST_CORVEX_CODEC_IN_VOLUME, 0, 181, ERROR_INVALID_PARAMETER},
        {"vantor", CUST_DORVEX_ADAT_THRU, 1, 0, ERROR_NOT_SUPPORTED},
        {"corvex", CUST_VANTOR_PHONO_MODE, 1, 0, ERROR_NOT_SUPPORTED},
        {"lumen", CUST_PAVO_CLOCK_STATE, 0, 0, ERROR_NOT_SUPPORTED},
        {"vantor", CUST_SET_SUBSYSTEM_ID, 0x1234, 0, ERROR_INVALID_PARAMETER},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.pszModel) + " function " + std::to_string(c.dwFunction));
        driver::CSimulatedDriver driver(ConfigWith({{"Cards", c.pszModel}}), false);
        const auto before = Instance(driver, 0);
        EXPECT_EQ(Custom(driver, 0, c.dwFunction, c.p1, c.p2), c.dwStatus);
        const auto after = Instance(driver, 0);
        // Compares the whole block, not just one field, so a refused call that changed anything in
        // the instance data is caught.
        EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0);
    }
}

TEST(CardModelsTest, SubsystemIdentifierChangesTheModel)
{
    driver::CSimulatedDriver driver(ConfigWith({}), false);
    // The same call is made before and after the identifier changes, so only the change of model
    // can explain the different answers. No restart is needed in between.
    EXPECT_EQ(Custom(driver, 0, CUST_PAVO_ROUTE, 1), static_cast<DWORD>(ERROR_NOT_SUPPORTED));
    ASSERT_EQ(Custom(driver, 0, CUST_SET_SUBSYSTEM_ID, PAVO_SUBSYSTEM_ID), 0u);
    DWORD id = 0;
    ASSERT_EQ(Custom(driver, 0, CUST_GET_SUBSYSTEM_ID, 0, 0, 0, &id, sizeof id), 0u);
    EXPECT_EQ(id, static_cast<DWORD>(PAVO_SUBSYSTEM_ID));
    EXPECT_EQ(Custom(driver, 0, CUST_PAVO_ROUTE, 1), 0u);
}

TEST(CardModelsTest, SensauraTakesEffectAtTheNextStart)
{
    driver::CSimulatedDriver driver(ConfigWith({}), false);
    // The call succeeds although the value is not yet in force, so status 0 alone does not show
    // that the setting is active.
    ASSERT_EQ(Custom(driver, 0, CUST_VANTOR_SENSAURA_STEREO, 2), 0u);
    EXPECT_EQ(Instance(driver, 0).Vantor.bSensauraStereo, 0) << "the setting in force until the restart";
    driver.Restart();
    EXPECT_EQ(Instance(driver, 0).Vantor.bSensauraStereo, 2);
}

TEST(CardModelsTest, ExternalClockRunsAtTheExternalRate)
{
    const struct {
        const char* pszExternal;
        LONG lAnswer;
        LONG lCurrentRate;
    } cases[] = {{"44100", 44100, 44100}, {"none", 0, 48000}, {"nosync", 1, 48000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszExternal);
        driver::CSimulatedDriver driver(ConfigWith({{"ExternalRate", c.pszExternal}}), false);
        const tagMIXER_REQUEST external = MixerRequest(driver.CardHandleOf(0), 0, SNDHW_CLOCK_EXTERNAL);
        DWORD returned = 0;
        ASSERT_EQ(driver.Control(IOCTL_SNDHW_SET_CLOCK_SOURCE, &external, sizeof external, nullptr, 0, &returned), 0u);
        // Starts at -1, which no row expects, so a reply that was never written cannot pass.
        LONG answer = -1;
        ASSERT_EQ(Custom(driver, 0, CUST_GET_EXTERNAL_RATE, 0, 0, 0, &answer, sizeof answer), 0u);
        EXPECT_EQ(answer, c.lAnswer);
        EXPECT_EQ(Instance(driver, 0).lCurrentRate, c.lCurrentRate);
        EXPECT_EQ(Instance(driver, 0).lExternalRate, c.lAnswer);
    }
}

TEST(CardModelsTest, ConditionsChangedWhileTheCardRuns)
{
    driver::CSimulatedDriver driver(ConfigWith({}), false);
    const DWORD card = driver.CardHandleOf(0);
    auto mixer = [&](DWORD code, DWORD value) {
        const tagMIXER_REQUEST request = MixerRequest(card, 0, value);
        DWORD returned = 0;
        return driver.Control(code, &request, sizeof request, nullptr, 0, &returned);
    };
    // The rate change is refused only while the wave drivers are held; the identical request
    // succeeds once they are released.
    driver.SetWaveDriversHeld(TRUE);
    EXPECT_EQ(mixer(IOCTL_SNDHW_SET_SAMPLE_RATE, 96000), SNDHW_ERR_DRIVER_BUSY);
    driver.SetWaveDriversHeld(FALSE);
    EXPECT_EQ(mixer(IOCTL_SNDHW_SET_SAMPLE_RATE, 96000), 0u);

    ASSERT_EQ(mixer(IOCTL_SNDHW_SET_CLOCK_SOURCE, SNDHW_CLOCK_EXTERNAL), 0u);
    EXPECT_EQ(driver.InstanceData(0).lCurrentRate, 96000) << "no external signal yet";
    driver.SetExternalRate(0, 44100);
    EXPECT_EQ(driver.InstanceData(0).lCurrentRate, 44100);
    EXPECT_EQ(driver.InstanceData(0).lExternalRate, 44100);
    driver.SetExternalRate(0, SNDHW_EXTERNAL_NO_SYNC);
    // Losing sync brings back the 96000 set earlier, not the 48000 default, so the chosen rate has
    // to survive while the external one is in use.
    EXPECT_EQ(driver.InstanceData(0).lCurrentRate, 96000);

    std::string error;
    EXPECT_FALSE(driver.SetSignal(0, 10, 0, driver::tagSIGNAL_SPEC{}, &error));
    EXPECT_TRUE(driver.SetSignal(0, 2, 1, driver::tagSIGNAL_SPEC{driver::ESignalKind::Noise, 0, -6, {}}, &error)) << error;
}

TEST(CardModelsTest, RepliesOfTheQueries)
{
    driver::CSimulatedDriver driver(ConfigWith({{"Cards", "vantor,corvex"}, {"Extension", "0x200000"}}), false);
    char name[32] = {};
    ASSERT_EQ(Custom(driver, 0, CUST_GET_PRODUCT_NAME, 0, 0, 0, name, sizeof name), 0u);
    EXPECT_STREQ(name, "Vantor PCI");
    // A name that does not fit is refused outright, unlike the latency lists below, which are cut
    // to the caller's size.
    EXPECT_EQ(Custom(driver, 0, CUST_GET_PRODUCT_NAME, 0, 0, 0, name, 4), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    DWORD value = 0;
    ASSERT_EQ(Custom(driver, 0, CUST_GET_EXTENSION, 0, 0, 0, &value, sizeof value), 0u);
    EXPECT_EQ(value, 0x200000u);
    // `value` still holds 0x200000 from the query above, so reading 0 proves that the driver wrote
    // the answer.
    ASSERT_EQ(Custom(driver, 1, CUST_IS_MASTER_DEVICE, 0, 0, 0, &value, sizeof value), 0u);
    EXPECT_EQ(value, 0u) << "the second card follows the first one's clock";
    ASSERT_EQ(Custom(driver, 1, CUST_GET_SLOT_NO, 0, 0, 0, &value, sizeof value), 0u);
    EXPECT_EQ(value, 2u);
    EXPECT_EQ(Custom(driver, 1, CUST_CORVEX_IO_BOARD_PRESENT), 0u);

    tagCUSTOM_REQUEST gsif = CustomRequest(CUST_SET_GSIF_MULTICLIENT, driver.CardHandleOf(0));
    // Five different values, 0x1111 to 0x5555, so swapped or repeated fields would show in the
    // comparison.
    for (int i = 0; i < 5; ++i)
        gsif.adwParam[i] = 0x1111u * static_cast<DWORD>(i + 1);
    DWORD returned = 0;
    ASSERT_EQ(driver.Control(IOCTL_SNDHW_CUSTOM, &gsif, sizeof gsif, nullptr, 0, &returned), 0u);
    tagGSIF_MULTICLIENT_INFO answer{};
    ASSERT_EQ(Custom(driver, 0, CUST_GET_GSIF_MULTICLIENT, 0, 0, 0, &answer, sizeof answer), 0u);
    EXPECT_EQ(std::memcmp(&answer, gsif.adwParam, sizeof answer), 0);

    // Latency lists fill as much of the caller's array as fits.
    LONG list[8] = {};
    const tagMIXER_REQUEST request = MixerRequest(driver.CardHandleOf(0));
    // Room for 8 bytes takes two entries; list[2] keeps its initial 0, which shows nothing was
    // written past the limit.
    ASSERT_EQ(driver.Control(IOCTL_SNDHW_GET_BUF_LATENCY_LIST, &request, sizeof request, list, 8, &returned), 0u);
    EXPECT_EQ(returned, 8u);
    EXPECT_NE(list[1], 0);
    EXPECT_EQ(list[2], 0);
    ASSERT_EQ(driver.Control(IOCTL_SNDHW_GET_ASIO_LATENCY_LIST, &request, sizeof request, list, sizeof list, &returned), 0u);
    // The whole array offers more room than the list needs, so the count is the list's own size:
    // 24 bytes, or six four-byte entries.
    EXPECT_EQ(returned, 24u);
}

} // namespace
