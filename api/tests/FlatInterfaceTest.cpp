// The flat Corvex functions: their state machine and argument checks.
#include "EmbeddedCardFixture.h"

#include <cstring>

namespace {

// Exercises the free functions that work on one hidden manager and a selected card index instead
// of objects. The expected order is initialise, select, operate, exit; calls made out of order
// answer with distinct codes for closed, already open and no such card. Because that state lives
// outside the fixture, TearDown closes it before the base class resets the embedded driver. The
// result is ignored there, since a test may have closed the manager already or never opened it.
// Where the outcome must be checked on the card itself, a separate CCorvex reads it.
class FlatInterfaceTest : public CEmbeddedCardTest
{
protected:
    void TearDown() override
    {
        (void)Corvex_ExitHardware();
        CEmbeddedCardTest::TearDown();
    }
};

TEST_F(FlatInterfaceTest, ClosedAnswersNotOpen)
{
    // Closed gives -1, while an open manager without cards gives 0, as the failed opening below
    // shows.
    EXPECT_EQ(Corvex_GetNoOfCards(), -1);
    EXPECT_EQ(Corvex_SelectHardware(0), CORVEX_ERR_NOT_OPEN);
    EXPECT_EQ(Corvex_ExitHardware(), CORVEX_ERR_NOT_OPEN);
    EXPECT_EQ(Corvex_ResetIoBoard(), CORVEX_ERR_NOT_OPEN);
    EXPECT_EQ(Corvex_SetAudioMode(0), CORVEX_ERR_NOT_OPEN);
    EXPECT_EQ(Corvex_GetSubsystemID(), -1);
}

TEST_F(FlatInterfaceTest, OpenSelectAndClose)
{
    ConfigureDriver({{"Cards", "corvex,vantor"}});
    EXPECT_EQ(Corvex_InitializeHardware(), CORVEX_OK);
    EXPECT_EQ(Corvex_InitializeHardware(), CORVEX_ERR_ALREADY_OPEN);
    EXPECT_EQ(Corvex_GetNoOfCards(), 2);
    // With two cards the valid indexes are 0 and 1, so 2 is the first one refused.
    EXPECT_EQ(Corvex_SelectHardware(2), CORVEX_ERR_NO_CARD);
    EXPECT_EQ(Corvex_SelectHardware(-1), CORVEX_ERR_NO_CARD);
    EXPECT_EQ(Corvex_SelectHardware(1), CORVEX_OK);
    EXPECT_EQ(Corvex_GetSubsystemID(), VANTOR_SUBSYSTEM_ID);
    EXPECT_EQ(Corvex_SelectHardware(0), CORVEX_OK);
    EXPECT_EQ(Corvex_GetSubsystemID(), CORVEX_SUBSYSTEM_ID);
    EXPECT_EQ(Corvex_ExitHardware(), CORVEX_OK);
    EXPECT_EQ(Corvex_GetNoOfCards(), -1);
    // The selection outlives the manager, the card check does not.
    EXPECT_EQ(Corvex_ResetIoBoard(), CORVEX_ERR_NOT_OPEN);
    EXPECT_EQ(Corvex_InitializeHardware(), CORVEX_OK);
    // No card was selected after reopening; index 0, chosen before the exit, still applies.
    EXPECT_EQ(Corvex_GetSubsystemID(), CORVEX_SUBSYSTEM_ID);

    // A kept selection beyond the cards of the new manager is no card.
    EXPECT_EQ(Corvex_SelectHardware(1), CORVEX_OK);
    EXPECT_EQ(Corvex_ExitHardware(), CORVEX_OK);
    ConfigureDriver({{"Cards", "corvex"}});
    EXPECT_EQ(Corvex_InitializeHardware(), CORVEX_OK);
    EXPECT_EQ(Corvex_ResetIoBoard(), CORVEX_ERR_NO_CARD);
    EXPECT_EQ(Corvex_GetSubsystemID(), -1);
}

TEST_F(FlatInterfaceTest, FailedOpeningKeepsTheManager)
{
    ConfigureDriver({{"DeviceName", "none"}});
    EXPECT_EQ(Corvex_InitializeHardware(), CORVEX_ERR_INIT_FAILED);
    EXPECT_EQ(Corvex_GetNoOfCards(), 0);
    // A failed opening still counts as open, so Corvex_ExitHardware must be called before another
    // attempt.
    EXPECT_EQ(Corvex_InitializeHardware(), CORVEX_ERR_ALREADY_OPEN);
    EXPECT_EQ(Corvex_SelectHardware(0), CORVEX_ERR_NO_CARD);
    EXPECT_EQ(Corvex_ExitHardware(), CORVEX_OK);
}

TEST_F(FlatInterfaceTest, AudioModeAndRouting)
{
    ConfigureDriver({{"Cards", "corvex"}});
    ASSERT_EQ(Corvex_InitializeHardware(), CORVEX_OK);
    ASSERT_EQ(Corvex_SelectHardware(0), CORVEX_OK);
    EXPECT_EQ(Corvex_SetAudioMode(2), CORVEX_ERR_BAD_ARG);
    EXPECT_EQ(Corvex_SetAudioMode(0), CORVEX_OK);
    auto pView = FreshView();
    EXPECT_TRUE(pView->m_apCards[0]->GetWaveDrvGang());
    EXPECT_EQ(Corvex_SetAudioMode(1), CORVEX_OK);
    // The same view sees the change without a refresh, so this getter does not depend on the copy
    // taken when the view was opened. The output sources further down do need UpdateHwInfo.
    EXPECT_FALSE(pView->m_apCards[0]->GetWaveDrvGang());

    struct tagCASE
    {
        int nSource;
        int nDestination;
        int nResult;
    };
    // Source 1 is accepted for destination 4 but refused for destination 2, so a valid source
    // alone is not enough.
    for (const tagCASE& c : {tagCASE{3, 0, CORVEX_ERR_BAD_ARG}, tagCASE{1, 2, CORVEX_ERR_BAD_ARG},
                             tagCASE{0, 5, CORVEX_ERR_BAD_ARG}, tagCASE{8, 0, CORVEX_ERR_BAD_ARG},
                             tagCASE{-1, 0, CORVEX_ERR_BAD_ARG}, tagCASE{1, 4, CORVEX_OK}, tagCASE{2, 3, CORVEX_OK}}) {
        EXPECT_EQ(Corvex_SelectSrcForDest(c.nSource, c.nDestination), c.nResult) << c.nSource << "->" << c.nDestination;
    }
    pView->m_apCards[0]->UpdateHwInfo();
    // The setter takes source then destination, while this getter takes the destination and
    // returns the source: the pair 1, 4 reads back as 1 under 4.
    EXPECT_EQ(pView->m_apCards[0]->GetOutputSrc(4), 1u);
    EXPECT_EQ(pView->m_apCards[0]->GetOutputSrc(3), 2u);
}

TEST_F(FlatInterfaceTest, DriverRefusalsWhereTheyAreReported)
{
    ConfigureDriver({{"Cards", "corvex"},
                     {"Fault", "IOCTL_SNDHW_SET_WAVE_GANG=0xE0000004,IOCTL_SNDHW_SET_OUTPUT_SRC=0xE0000004,"
                               "CUST_SET_RATE_LOCKED=0xE0000004"}});
    ASSERT_EQ(Corvex_InitializeHardware(), CORVEX_OK);
    ASSERT_EQ(Corvex_SelectHardware(0), CORVEX_OK);
    EXPECT_EQ(Corvex_SetAudioMode(0), CORVEX_ERR_DRIVER);
    // Source 0 to destination 0 passes the argument check, so the error comes from the driver's
    // refusal and has its own code.
    EXPECT_EQ(Corvex_SelectSrcForDest(0, 0), CORVEX_ERR_DRIVER);
    EXPECT_EQ(Corvex_SetRateLocked(1), CORVEX_OK);   // not reported
}

TEST_F(FlatInterfaceTest, SubsystemAndEepromPassTheCardsAnswer)
{
    ConfigureDriver({{"Cards", "corvex"}});
    ASSERT_EQ(Corvex_InitializeHardware(), CORVEX_OK);
    ASSERT_EQ(Corvex_SelectHardware(0), CORVEX_OK);
    EXPECT_EQ(Corvex_SetSubsystemID(0x1234), -1);
    // This value has the same low 16 bits as a valid identifier. It must be refused on its full
    // width; cutting it to 16 bits first would let it through.
    EXPECT_EQ(Corvex_SetSubsystemID(TERVEX_SUBSYSTEM_ID + 0x10000), -1);
    EXPECT_EQ(Corvex_SetSubsystemID(TERVEX_SUBSYSTEM_ID), 0);
    EXPECT_EQ(Corvex_GetSubsystemID(), TERVEX_SUBSYSTEM_ID);
    unsigned char abData[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_EQ(Corvex_BurnEeprom(abData, sizeof(abData)), 0);
    EXPECT_EQ(Corvex_SetOutputLevel(0, 100), CORVEX_OK);
    EXPECT_EQ(Corvex_ResetCodec(0), CORVEX_OK);
}

TEST(FlatErrorMessageTest, CopiesOnlyWhenItFits)
{
    char szBuffer[64];
    std::memset(szBuffer, 'x', sizeof(szBuffer));
    // The text has 13 characters and needs 14 bytes with its terminator, which is the size
    // returned.
    EXPECT_EQ(Corvex_GetErrorMessage(12345, szBuffer, 64), 14);
    EXPECT_STREQ(szBuffer, "Unknown error");
    std::memset(szBuffer, 'x', sizeof(szBuffer));
    EXPECT_EQ(Corvex_GetErrorMessage(0, szBuffer, 10), 10);
    EXPECT_EQ(szBuffer[0], 'x');
    // One byte short: the text would fit but not its terminator, so nothing is copied and the
    // buffer size comes back. A result equal to the size passed in does not by itself tell whether
    // the text was copied, as the next call also returns its size.
    EXPECT_EQ(Corvex_GetErrorMessage(0, szBuffer, 13), 13);
    EXPECT_EQ(szBuffer[0], 'x');
    EXPECT_EQ(Corvex_GetErrorMessage(0, szBuffer, 14), 14);
    EXPECT_STREQ(szBuffer, "Unknown error");
}

} // namespace
