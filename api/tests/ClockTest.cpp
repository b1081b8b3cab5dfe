// Clock source, sample rates, buffer and ASIO latency, GSIF and S/PDIF flags.
#include "EmbeddedCardFixture.h"

namespace {

using ClockTest = CEmbeddedCardTest;

// Checks, setting by setter, when a changed clock or S/PDIF value becomes visible and what a
// refusal leaves behind. Each test starts the simulated card through StartCards, often with a
// fault that makes one named request fail, then compares the setter's status with the getter. A
// second manager from FreshView shows what the driver holds, apart from the first object's copy.
// Some getters follow their setter at once, while the internal rate and the rate lock need
// UpdateHwInfo first.
TEST_F(ClockTest, ClockSourceIsCachedBeforeTheRequest)
{
    StartCards({{"ExternalRate", "44100"}});
    EXPECT_EQ(Card().SetClkSource(SNDHW_CLOCK_EXTERNAL), 0u);
    EXPECT_EQ(Card().GetClkSource(), SNDHW_CLOCK_EXTERNAL);
    EXPECT_EQ(FreshView()->m_apCards[0]->GetClkSource(), SNDHW_CLOCK_EXTERNAL);
}

TEST_F(ClockTest, RefusedClockChangeShowsTheDriverValue)
{
    StartCards({{"Fault", "IOCTL_SNDHW_SET_CLOCK_SOURCE=0xE0000012"}});
    int nClock = Card().GetClkSource();
    // The new source is chosen to differ from the current one; otherwise an unchanged getter would
    // prove nothing about the refusal.
    EXPECT_EQ(Card().SetClkSource(nClock == SNDHW_CLOCK_INTERNAL ? SNDHW_CLOCK_EXTERNAL : SNDHW_CLOCK_INTERNAL),
              SNDHW_ERR_MASTER_CLOCK);
    EXPECT_EQ(Card().GetClkSource(), nClock);
}

TEST_F(ClockTest, InternalRateShowsAfterTheNextRefresh)
{
    StartCards();
    int nRate = Card().GetInternalSampleRate();
    int nNewRate = nRate == 44100 ? 48000 : 44100;
    EXPECT_EQ(Card().SetInternalSampleRate(nNewRate), 0u);
    // The setter leaves the object's copy alone: with 44100 at the start, 48000 is sent, yet the
    // getter still answers 44100 until UpdateHwInfo reads the card again.
    EXPECT_EQ(Card().GetInternalSampleRate(), nRate);
    Card().UpdateHwInfo();
    EXPECT_EQ(Card().GetInternalSampleRate(), nNewRate);
}

TEST_F(ClockTest, ExternalRateReadsNoSignalWhenAbsentOrRefused)
{
    StartCards({{"ExternalRate", "96000"}});
    EXPECT_EQ(Card().GetExternalSampleRate(), 96000);
    StartCards({{"ExternalRate", "none"}});
    EXPECT_EQ(Card().GetExternalSampleRate(), SNDHW_EXTERNAL_NO_SIGNAL);
    // A signal of 96000 is present here, but the query fails, so callers cannot tell a refused
    // query from a missing signal.
    StartCards({{"ExternalRate", "96000"}, {"Fault", "CUST_GET_EXTERNAL_RATE=0xE0000004"}});
    EXPECT_EQ(Card().GetExternalSampleRate(), SNDHW_EXTERNAL_NO_SIGNAL);
}

TEST_F(ClockTest, RateLockShowsAfterTheNextRefresh)
{
    StartCards();
    BOOL bLocked = Card().GetRateLocked();
    EXPECT_EQ(Card().SetRateLocked(!bLocked), 0u);
    EXPECT_EQ(Card().GetRateLocked(), bLocked);
    Card().UpdateHwInfo();
    EXPECT_EQ(Card().GetRateLocked(), !bLocked);
}

TEST_F(ClockTest, BufferLatencyAndItsRefusal)
{
    StartCards();
    int aList[6] = {};
    EXPECT_EQ(Card().GetBufLatencyList(aList, 6), 0u);
    ASSERT_GT(aList[0], 0);
    EXPECT_EQ(Card().SetBufLatency(aList[1]), 0u);
    EXPECT_EQ(Card().GetBufLatency(), aList[1]);
    EXPECT_EQ(FreshView()->m_apCards[0]->GetBufLatency(), aList[1]);

    StartCards({{"Fault", "IOCTL_SNDHW_SET_BUF_LATENCY=0xE0000001"}});
    int nLatency = Card().GetBufLatency();
    // Adding 3 asks for a value other than the current one, so the getter below shows that the
    // refused value was not kept.
    EXPECT_EQ(Card().SetBufLatency(nLatency + 3), SNDHW_ERR_BUF_LATENCY);
    EXPECT_EQ(Card().GetBufLatency(), nLatency);
}

TEST_F(ClockTest, AsioLatencyIsItsOwnField)
{
    StartCards();
    int nBuffer = Card().GetBufLatency();
    // Zero and negative latencies get the not-open status even though the card is open, so that
    // status does not prove a missing handle.
    EXPECT_EQ(Card().SetAsioBufLatency(0), SNDHW_ERR_NOT_OPEN);
    EXPECT_EQ(Card().SetAsioBufLatency(-5), SNDHW_ERR_NOT_OPEN);
    int aList[4] = {};
    EXPECT_EQ(Card().GetAsioBufLatencyList(aList, 4), 0u);
    ASSERT_GT(aList[0], 0);
    EXPECT_EQ(Card().SetAsioBufLatency(aList[0]), 0u);
    EXPECT_EQ(Card().GetAsioBufLatency(), aList[0]);
    // The buffer latency read at the start must survive the ASIO change; the two settings do not
    // share storage.
    EXPECT_EQ(Card().GetBufLatency(), nBuffer);

    StartCards({{"Fault", "IOCTL_SNDHW_GET_ASIO_LATENCY=0xE0000004"}});
    EXPECT_EQ(Card().GetAsioBufLatency(), 0);
}

TEST_F(ClockTest, QueriesAnswerTheirFailureValues)
{
    StartCards({{"Fault", "CUST_GET_CLOCK_MODE=0xE0000004,CUST_IS_MASTER_DEVICE=0xE0000004,"
                          "CUST_GET_SLOT_NO=0xE0000004,CUST_RESCAN_MASTER_SLAVE=0xE0000004"}});
    EXPECT_EQ(Card().GetClockMode(), 0u);
    EXPECT_FALSE(Card().IsMasterDevice());
    EXPECT_EQ(Card().GetSlotNo(), -1);
    // Starts at 5 so that the -1 written by the failed rescan can be seen.
    int nAnswer = 5;
    EXPECT_EQ(Card().RescanMasterSlaveConfig(&nAnswer), SNDHW_ERR_DRIVER_BUSY);
    EXPECT_EQ(nAnswer, -1);
}

TEST_F(ClockTest, ClockModeAndGsifTravelUnchanged)
{
    StartCards();
    EXPECT_EQ(Card().SetClockMode(2), 0u);
    EXPECT_EQ(Card().GetClockMode(), 2u);
    // Five different words make a swapped, dropped or repeated one show up in the comparison.
    tagGSIF_MULTICLIENT_INFO info{{1, 2, 3, 4, 5}};
    EXPECT_EQ(Card().SetGsifMulticlient(&info), 0u);
    tagGSIF_MULTICLIENT_INFO back{};
    EXPECT_EQ(Card().GetGsifMulticlient(&back), 0u);
    EXPECT_EQ(std::vector<DWORD>(back.adwWord, back.adwWord + 5), (std::vector<DWORD>{1, 2, 3, 4, 5}));
    EXPECT_EQ(Card().ResetAC97Codec(), 0u);
}

TEST_F(ClockTest, RefusedGsifReadLeavesTheCallersRecord)
{
    StartCards({{"Fault", "CUST_GET_GSIF_MULTICLIENT=0xE0000004"}});
    // In contrast to the rescan, a failed read here must not write to the output, so the nines
    // have to remain.
    tagGSIF_MULTICLIENT_INFO info{{9, 9, 9, 9, 9}};
    EXPECT_EQ(Card().GetGsifMulticlient(&info), SNDHW_ERR_DRIVER_BUSY);
    EXPECT_EQ(info.adwWord[0], 9u);
}

TEST_F(ClockTest, SpdifModeIsStoredInverted)
{
    StartCards();
    EXPECT_EQ(Card().SetSpdifMode(TRUE), 0u);
    EXPECT_TRUE(Card().GetSpdifMode());
    tagCUST_HW_INSTANCE_DATA data{};
    (void)FreshView()->m_apCards[0]->GetCorvoConfig(&data);
    // The raw record holds 0 for a mode set to TRUE; code that reads the record directly must
    // invert it, as the getter does.
    EXPECT_EQ(data.SpdifStatus.bMode, 0);
    EXPECT_EQ(Card().SetSpdifMode(FALSE), 0u);
    Card().UpdateHwInfo();
    EXPECT_FALSE(Card().GetSpdifMode());
}

TEST_F(ClockTest, EachSpdifFlagKeepsTheOthersAsTheDriverHeldThem)
{
    StartCards();
    auto pOther = FreshView();
    CSndHw& other = *pOther->m_apCards[0];
    // Another program sets flags behind this object's back; the read-modify-
    // write must not undo them.
    ASSERT_EQ(other.SetNonAudioMode(TRUE), 0u);
    ASSERT_EQ(other.SetSpdifOriginalBit(TRUE), 0u);
    // Card() loaded its copy before the other manager set two flags. The setter has to start from
    // the driver's present status, since writing back its own older copy would clear both.
    EXPECT_EQ(Card().SetSpdifCopyrightBit(TRUE), 0u);
    EXPECT_TRUE(Card().GetSpdifCopyrightBit());
    EXPECT_TRUE(Card().GetNonAudioMode());
    EXPECT_TRUE(Card().GetSpdifOriginalBit());
    other.UpdateHwInfo();
    EXPECT_TRUE(other.GetSpdifCopyrightBit());
    EXPECT_TRUE(other.GetNonAudioMode());
    EXPECT_TRUE(other.GetSpdifOriginalBit());
}

TEST_F(ClockTest, RefusedSpdifReadSendsNothing)
{
    StartCards({{"Fault", "CUST_GET_SPDIF_STATUS=0xE0000004"}});
    // The setter reads the status before it changes one flag, so a failed read ends the call and
    // its error is returned.
    EXPECT_EQ(Card().SetSpdifCopyrightBit(TRUE), SNDHW_ERR_DRIVER_BUSY);
    EXPECT_FALSE(Card().GetSpdifCopyrightBit());
    EXPECT_FALSE(FreshView()->m_apCards[0]->GetSpdifCopyrightBit());
}

} // namespace
