// The library over the daemon's socket instead of the embedded card.
#include "EmbeddedCardFixture.h"

#include "DriverTestSupport.h"

namespace {

using DaemonTest = CEmbeddedCardTest;

// Runs the library against a separate daemon process that offers two cards and one injected clock
// fault. Settings, a refused clock change, an EEPROM write and a meter read go through the first
// manager; a second manager then opens the same daemon and must see the stored values.
TEST_F(DaemonTest, OperationsTravelOverTheSocket)
{
    driver_test::CDaemonProcess daemon({"--Cards=vantor,corvex", "--Fault=IOCTL_SNDHW_SET_CLOCK_SOURCE=0xE0000012"});
    ASSERT_TRUE(daemon.IsReady()) << daemon.Log();

    CCorvex corvex;
    ASSERT_TRUE(corvex.InitializeDriver());
    ASSERT_EQ(corvex.m_nCards, 2);
    EXPECT_TRUE(corvex.IsWin32Driver());
    CVantor* pCard = dynamic_cast<CVantor*>(corvex.m_apCards[0]);
    ASSERT_NE(pCard, nullptr);
    EXPECT_EQ(corvex.m_apCards[1]->GetSubsystemID(), CORVEX_SUBSYSTEM_ID);

    EXPECT_EQ(pCard->SetVolume(0x60003, 30), 0u);
    EXPECT_EQ(pCard->Vantor_SetInputForLineIn(VANTOR_SRC34_FRONT), 0u);
    int nClock = pCard->GetClkSource();
    EXPECT_EQ(pCard->SetClkSource(SNDHW_CLOCK_EXTERNAL), SNDHW_ERR_MASTER_CLOCK);
    EXPECT_EQ(pCard->GetClkSource(), nClock);
    unsigned char abData[32] = {0x5A, 0x10};
    EXPECT_EQ(pCard->BurnEeprom(abData, sizeof(abData)), 0u);
    int aLevels[SNDHW_PEAK_METERS];
    EXPECT_EQ(pCard->GetPeakMeters(aLevels, sizeof(aLevels)), 0u);

    CCorvex view;
    ASSERT_TRUE(view.InitializeDriver());
    CVantor& viewCard = dynamic_cast<CVantor&>(*view.m_apCards[0]);
    // The volume was written under 0x60003 and is read under 0x60002, so one write can show under
    // another identifier.
    EXPECT_EQ(viewCard.GetVolume(0x60002), 30);
    EXPECT_EQ(viewCard.Vantor_GetInputForLineIn(), VANTOR_SRC34_FRONT);
}

} // namespace
