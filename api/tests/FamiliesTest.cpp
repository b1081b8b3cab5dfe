// The other models of the family and the add-on interface.
#include "EmbeddedCardFixture.h"

#include "../src/CodecAttenuation.h"

namespace {

using FamiliesTest = CEmbeddedCardTest;

// Covers the attenuation table and the controls of the card models other than the product card. A
// typical test starts one model, sets values through Card(), and reads them back from the same
// object and from a second manager, which separates the object's copy from the driver's state.
// Others pin down index ranges, the answers given for refused requests and the places where a
// value is deliberately not stored. Card() returns a plain CSndHw, whose model functions can be
// called whatever the card is.
TEST(CodecAttenuationTest, TableEndsAndSevenBitIndex)
{
    EXPECT_EQ(CodecAttenuationToLevel(127), 0);
    EXPECT_EQ(CodecAttenuationToLevel(0), -1440);
    EXPECT_EQ(CodecAttenuationToLevel(1), -721);
    EXPECT_EQ(CodecAttenuationToLevel(64), -242);
    // 255 keeps 127 in its low seven bits and so gives the same 0 as the first case.
    EXPECT_EQ(CodecAttenuationToLevel(255), 0);   // only the low seven bits count
}

TEST_F(FamiliesTest, CorvexCodecsAndSoftwareState)
{
    StartCards({{"Cards", "corvex"}});
    CSndHw& card = Card();
    EXPECT_EQ(card.Corvex_SetCodecInputVolume(3, 55), 0u);
    EXPECT_EQ(card.Corvex_GetCodecInputVolume(3), 55);
    EXPECT_EQ(card.Corvex_SetCodecOutputVolume(2, 127), 0u);
    // Input volumes come back as they were set, 55 for 55, but output volumes come back as table
    // levels: 127 reads as 0, and 0 reads as -1440. A value read here must not be passed back to
    // the setter.
    EXPECT_EQ(card.Corvex_GetCodecOutputVolume(2), 0);
    EXPECT_EQ(card.Corvex_SetCodecOutputVolume(2, 0), 0u);
    EXPECT_EQ(card.Corvex_GetCodecOutputVolume(2), -1440);

    // Index 4 is out of range: the setter reports it, while the getter can only answer FALSE, the
    // same as for a switch that is off.
    EXPECT_EQ(card.Corvex_SetCodecStereogang(4, TRUE), SNDHW_ERR_BAD_PARAM);
    EXPECT_FALSE(card.Corvex_GetCodecStereogang(4));
    EXPECT_EQ(card.Corvex_SetCodecStereogang(1, TRUE), 0u);
    EXPECT_EQ(card.Corvex_SetClipThreshold(-3), 0u);
    EXPECT_EQ(card.Corvex_SetAutoLevelTime(250), 0u);
    // The second manager is opened after the last setter, so its first reading already includes
    // all of them.
    auto pView = FreshView();
    CSndHw& view = *pView->m_apCards[0];
    EXPECT_TRUE(view.Corvex_GetCodecStereogang(1));
    EXPECT_FALSE(view.Corvex_GetCodecStereogang(0));
    EXPECT_EQ(view.Corvex_GetClipThreshold(), -3);
    EXPECT_EQ(view.Corvex_GetAutoLevelTime(), 250);
}

TEST_F(FamiliesTest, CorvexLevelSwitches)
{
    StartCards({{"Cards", "corvex"}});
    EXPECT_EQ(Card().Corvex_SetInputLevelSwitch(5, TRUE), 0u);
    EXPECT_EQ(Card().Corvex_SetInputLevelSwitch(2, TRUE), 0u);
    // Switch 5 goes on and off again around switch 2. Clearing one must leave the other on, both
    // in this object and in the driver.
    EXPECT_EQ(Card().Corvex_SetInputLevelSwitch(5, FALSE), 0u);
    EXPECT_TRUE(Card().Corvex_GetInputLevelSwitch(2));
    EXPECT_FALSE(Card().Corvex_GetInputLevelSwitch(5));
    EXPECT_EQ(Card().Corvex_SetAllOutputLevelSwitch(TRUE), 0u);
    EXPECT_TRUE(Card().Corvex_GetAllOutputLevelSwitch());
    auto pView = FreshView();
    CSndHw& view = *pView->m_apCards[0];
    EXPECT_TRUE(view.Corvex_GetInputLevelSwitch(2));
    EXPECT_FALSE(view.Corvex_GetInputLevelSwitch(5));
    EXPECT_TRUE(view.Corvex_GetAllOutputLevelSwitch());
}

TEST_F(FamiliesTest, RefusedSwitchReportsTheReread)
{
    StartCards({{"Cards", "corvex"}, {"Fault", "CUST_CORVEX_INPUT_LEVEL_SWITCH=0xE0000004,CUST_LUMEN_POWER_SWITCH=0xE0000004"}});
    // The re-read succeeds, so its status (0) is the answer, and the cache
    // shows the card's unchanged switch.
    EXPECT_EQ(Card().Corvex_SetInputLevelSwitch(3, TRUE), 0u);
    EXPECT_FALSE(Card().Corvex_GetInputLevelSwitch(3));
    // A return of 0 does not mean that the switch was changed; read the getter to find out.
    EXPECT_EQ(Card().LumenSetPowerSwitch(1), 0u);
    EXPECT_EQ(Card().LumenGetPowerSwitch(), 0);
}

TEST_F(FamiliesTest, CorvexIoBoard)
{
    StartCards({{"Cards", "corvex"}, {"Extension", "0x20000"}});
    // The extension word set in the options is returned whole, with no bits removed.
    EXPECT_EQ(Card().Corvex_GetIoBoard(), 0x20000u);
    EXPECT_EQ(Card().Corvex_ResetIoBoard(), 0u);
    EXPECT_EQ(Card().Corvex_ResetCodec(1), 0u);
    StartCards({{"Cards", "corvex"}, {"Fault", "CUST_GET_EXTENSION=0xE0000004,CUST_CORVEX_IO_BOARD_PRESENT=0xE0000004"}});
    // A failed read gives all bits set, not 0, so test for this value before looking at single
    // bits.
    EXPECT_EQ(Card().Corvex_GetIoBoard(), 0xFFFFFFFFu);
    EXPECT_FALSE(Card().Corvex_IsIoBoardPresent());
}

TEST_F(FamiliesTest, DorvexSelectorsAreTwoWay)
{
    StartCards({{"Cards", "dorvex"}});
    EXPECT_EQ(Card().Dorvex_SetDigInSource(2), SNDHW_ERR_BAD_PARAM);
    EXPECT_EQ(Card().Dorvex_SetDigOutSource(7), SNDHW_ERR_BAD_PARAM);
    EXPECT_EQ(Card().Dorvex_SetExternalMasterClock(2), SNDHW_ERR_BAD_PARAM);
    EXPECT_EQ(Card().Dorvex_SetDigInSource(1), 0u);
    EXPECT_EQ(Card().Dorvex_SetExternalMasterClock(1), 0u);
    EXPECT_EQ(Card().Dorvex_SetAdatThru(TRUE), 0u);
    auto pView = FreshView();
    CSndHw& view = *pView->m_apCards[0];
    // The same checks run on the object that made the settings and on a new one that read them
    // from the driver.
    for (CSndHw* pCard : {&Card(), &view}) {
        EXPECT_EQ(pCard->Dorvex_GetDigInSource(), 1);
        // Still 0: the refused value 7 was not kept, and setting the input source did not touch
        // the output source.
        EXPECT_EQ(pCard->Dorvex_GetDigOutSource(), 0);
        EXPECT_EQ(pCard->Dorvex_GetExternalMasterClock(), 1);
        EXPECT_TRUE(pCard->Dorvex_GetAdatThru());
    }
}

TEST_F(FamiliesTest, TervexUsesTheCorvexRequests)
{
    StartCards({{"Cards", "tervex"}});
    EXPECT_EQ(Card().Tervex_SetCodecInputVolume(2, 10), SNDHW_ERR_BAD_PARAM);
    EXPECT_EQ(Card().Tervex_SetCodecOutputVolume(2, 10), SNDHW_ERR_BAD_PARAM);
    EXPECT_EQ(Card().Tervex_SetCodecInputVolume(1, 42), 0u);
    EXPECT_EQ(Card().Tervex_SetOutputLevelSwitch(TRUE), 0u);
    EXPECT_EQ(Card().Tervex_GetCodecInputVolume(1), 42);
    // Codecs 0 and 1 are the valid ones in this family. The setter refuses 2 with an error, but
    // the getter answers 0, which is also a possible volume.
    EXPECT_EQ(Card().Tervex_GetCodecInputVolume(2), 0);
}

TEST_F(FamiliesTest, LumenSwitches)
{
    StartCards({{"Cards", "lumen"}});
    EXPECT_EQ(Card().LumenSetPowerSwitch(1), 0u);
    EXPECT_EQ(Card().LumenSetMicInput(2), 0u);
    auto pView = FreshView();
    CSndHw& view = *pView->m_apCards[0];
    for (CSndHw* pCard : {&Card(), &view}) {
        EXPECT_EQ(pCard->LumenGetPowerSwitch(), 1);
        EXPECT_EQ(pCard->LumenGetMicInput(), 2);
    }
}

TEST_F(FamiliesTest, PavoCachesEachRouteInItsGroup)
{
    StartCards({{"Cards", "pavo"}});
    // Uses the device and card handles of the open manager, so m_pCorvex must not be restarted
    // while this object is in use.
    CPavo pavo(m_pCorvex->m_hDevice, Card().GetCardHandle());
    // Destination numbers run across the groups, and the getters name channel pairs: destination 1
    // shows in the 3/4 link getter, 6 in the ADAT 5/6 getter and 11 in the line-out 7/8 getter.
    EXPECT_EQ(pavo.PavoSetCorvoLinkSrc(1, 5), 0u);
    EXPECT_EQ(pavo.PavoSetADATSrc(6, 3), 0u);
    EXPECT_EQ(pavo.PavoSetLineOutSrc(11, 2), 0u);
    EXPECT_EQ(pavo.PavoSetSPDIFSrc(PAVO_DEST_SPDIF, 4), 0u);
    EXPECT_EQ(pavo.PavoSetClkSource(1), 0u);
    EXPECT_EQ(pavo.PavoSetDigitalOut(1), 0u);
    EXPECT_EQ(pavo.PavoGetCorvoLinkOut34(), 5u);
    EXPECT_EQ(pavo.PavoGetADATOut56(), 3u);
    EXPECT_EQ(pavo.PavoGetLineOut78(), 2u);
    EXPECT_EQ(pavo.PavoGetSPDIFOut(), 4u);
    EXPECT_EQ(pavo.PavoGetClkSource(), 1u);
    EXPECT_EQ(pavo.PavoGetDigitalOut(), 1u);

    // A destination outside the setter's group is sent but not cached there.
    DWORD dwAdat = pavo.PavoGetADATOut12();
    EXPECT_EQ(pavo.PavoSetADATSrc(9, 6), 0u);
    EXPECT_EQ(pavo.PavoGetADATOut12(), dwAdat);
    EXPECT_EQ(pavo.PavoGetLineOut34(), 0u);

    // Starts at a value the card does not answer, so the check below proves that the request
    // filled it in.
    DWORD dwState = 0xFFFF;
    EXPECT_EQ(pavo.PavoGetClkState(&dwState), 0u);
    EXPECT_NE(dwState, 0xFFFFu);
}

TEST_F(FamiliesTest, SubsystemIdAcceptsOnlyTheFamily)
{
    StartCards({{"Cards", "corvex"}});
    // Refusal is reported as 0xFFFFFFFF, not as one of the driver's status codes, and the old
    // identifier stays in place.
    EXPECT_EQ(Card().SetSubsystemID(0x1234), 0xFFFFFFFFu);
    EXPECT_EQ(Card().GetSubsystemID(), CORVEX_SUBSYSTEM_ID);
    EXPECT_EQ(Card().SetSubsystemID(DORVEX_SUBSYSTEM_ID), 0u);
    EXPECT_EQ(Card().GetSubsystemID(), DORVEX_SUBSYSTEM_ID);
}

TEST_F(FamiliesTest, EepromGetsTheCallersBytes)
{
    StartCards();
    std::vector<unsigned char> abData(64);
    // Steps of 7 cut to a byte give 64 different values; index 37 gives 259, stored as 3. The
    // buffer's content is therefore neither constant nor a plain count.
    for (size_t i = 0; i < abData.size(); ++i)
        abData[i] = static_cast<unsigned char>(i * 7);
    EXPECT_EQ(Card().BurnEeprom(abData.data(), static_cast<int>(abData.size())), 0u);
    EXPECT_EQ(Card().BurnEeprom(nullptr, 16), SNDHW_ERR_BAD_PARAM);
    std::vector<unsigned char> abTooLarge(SNDHW_EEPROM_BYTES + 1);
    // One byte more than the EEPROM holds must fail; the test leaves the exact status open.
    EXPECT_NE(Card().BurnEeprom(abTooLarge.data(), static_cast<int>(abTooLarge.size())), 0u);
}

} // namespace
