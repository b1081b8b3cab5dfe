// Mixer channels: the caches the setters write, the re-read after a refusal,
// solo bookkeeping, stereo gang and the peak meters.
#include "EmbeddedCardFixture.h"

#include "../src/PeakLevel.h"

#include <algorithm>

namespace {

using MixerTest = CEmbeddedCardTest;

// Exercises the mixer calls of a card object against the embedded driver. A typical test sets a
// value, reads it back from the same object, then reads it through FreshView, a second set of card
// objects that shows what the driver holds. Refusals are provoked with Fault settings and must
// leave the getters at the driver's values. Ids carry the channel index in the upper 16 bits and
// the side in the lower, so index 6 with side 1 is 0x60001.
DWORD Id(int nIndex, int nSide) { return static_cast<DWORD>(nIndex) << 16 | static_cast<DWORD>(nSide); }

TEST(ChannelIdTest, IndexInTheHighHalfSideInTheLow)
{
    CTestableSndHw card(INVALID_HANDLE_VALUE, 0);
    // 7 << 16 is 0x70000, plus side 1; below, index 10 is hexadecimal A, which gives 0xA0003.
    EXPECT_EQ(card.MakeChannelId(7, 1), 0x70001u);
    EXPECT_EQ(card.MakeChannelId(10, 3), 0xA0003u);
}

TEST_F(MixerTest, VolumeCachesTheSidesItNames)
{
    StartCards();
    // Side 3 names both sides at once, so this single call must fill the entries read as 0xA0001
    // and 0xA0002.
    EXPECT_EQ(Card().SetVolume(0xA0003, 40), 0u);
    EXPECT_EQ(Card().GetVolume(0xA0001), 40);
    EXPECT_EQ(Card().GetVolume(0xA0002), 40);
    // The sides get different values, and the right one is set first, so the later left write
    // would be caught if it spilled over to the right.
    EXPECT_EQ(Card().SetVolume(Id(6, SIDE_RIGHT), 100), 0u);
    EXPECT_EQ(Card().SetVolume(Id(6, SIDE_LEFT), 12), 0u);
    EXPECT_EQ(Card().GetVolume(Id(6, SIDE_LEFT)), 12);
    EXPECT_EQ(Card().GetVolume(Id(6, SIDE_RIGHT)), 100);
    // The driver took them too.
    auto pView = FreshView();
    EXPECT_EQ(pView->m_apCards[0]->GetVolume(0xA0002), 40);
    EXPECT_EQ(pView->m_apCards[0]->GetVolume(Id(6, SIDE_RIGHT)), 100);
}

TEST_F(MixerTest, RefusedSettersShowTheDriverStateAgain)
{
    StartCards({{"Fault", "IOCTL_SNDHW_SET_VOLUME=0xE0000004,IOCTL_SNDHW_SET_MUTE=0xE0000002,"
                          "IOCTL_SNDHW_SET_PAN=0xE0000004,IOCTL_SNDHW_SET_OUTPUT_SRC=0xE0000004"}});
    // These are the values from the start of the card. Each setter below asks for something
    // different, so a cache that kept the refused value would fail the comparisons at the end.
    int nVolume = Card().GetVolume(Id(5, SIDE_LEFT));
    BOOL bMute = Card().GetMute(Id(5, SIDE_LEFT));
    int nPan = Card().GetPan(Id(5, SIDE_LEFT));
    DWORD dwSource = Card().GetOutputSrc(4);
    EXPECT_EQ(Card().SetVolume(Id(5, SIDE_LEFT), nVolume + 20), SNDHW_ERR_DRIVER_BUSY);
    // The fault for this request carries another code than the rest: 0xE0000002 comes back from
    // SetMute as SNDHW_ERR_MUTE, while the 0xE0000004 refusals come back as SNDHW_ERR_DRIVER_BUSY.
    EXPECT_EQ(Card().SetMute(Id(5, SIDE_LEFT), !bMute), SNDHW_ERR_MUTE);
    EXPECT_EQ(Card().SetPan(Id(5, SIDE_LEFT), nPan + 10), SNDHW_ERR_DRIVER_BUSY);
    EXPECT_EQ(Card().SetOutputSrc(4, dwSource + 1), SNDHW_ERR_DRIVER_BUSY);
    EXPECT_EQ(Card().GetVolume(Id(5, SIDE_LEFT)), nVolume);
    EXPECT_EQ(Card().GetMute(Id(5, SIDE_LEFT)), bMute);
    EXPECT_EQ(Card().GetPan(Id(5, SIDE_LEFT)), nPan);
    EXPECT_EQ(Card().GetOutputSrc(4), dwSource);
}

TEST_F(MixerTest, PanAndRoutingCacheOnlyWhatTheyHold)
{
    StartCards();
    int nLeft = Card().GetPan(Id(3, SIDE_LEFT));
    EXPECT_EQ(Card().SetPan(Id(3, SIDE_BOTH), nLeft + 7), 0u);   // sent, not cached
    EXPECT_EQ(Card().GetPan(Id(3, SIDE_LEFT)), nLeft);
    // An id that names a single side is cached, unlike the one with both sides above.
    EXPECT_EQ(Card().SetPan(Id(3, SIDE_RIGHT), 30), 0u);
    EXPECT_EQ(Card().GetPan(Id(3, SIDE_RIGHT)), 30);
    EXPECT_EQ(Card().SetOutputSrc(4, 2), 0u);
    EXPECT_EQ(Card().GetOutputSrc(4), 2u);
    // Routing output 4 must not touch its neighbour, which still has source 0.
    EXPECT_EQ(Card().GetOutputSrc(5), 0u);
}

TEST_F(MixerTest, MuteOfChannelsAndMaster)
{
    StartCards();
    EXPECT_EQ(Card().SetMute(Id(2, SIDE_BOTH), TRUE), 0u);
    EXPECT_TRUE(Card().GetMute(Id(2, SIDE_LEFT)));
    EXPECT_TRUE(Card().GetMute(Id(2, SIDE_RIGHT)));
    // Clears one side after both were muted together, to show that the two sides are kept apart.
    EXPECT_EQ(Card().SetMute(Id(2, SIDE_LEFT), FALSE), 0u);
    EXPECT_FALSE(Card().GetMute(Id(2, SIDE_LEFT)));
    EXPECT_TRUE(Card().GetMute(Id(2, SIDE_RIGHT)));
    EXPECT_EQ(Card().SetMute(0xA0003, TRUE), 0u);
    // Index 10 is the master; its mute is read back with the same both-sides id that set it.
    EXPECT_TRUE(Card().GetMute(0xA0003));
    EXPECT_TRUE(FreshView()->m_apCards[0]->GetMute(0xA0003));
}

// Mutes of channels 0..9 as (left, right) pairs.
std::vector<std::pair<BOOL, BOOL>> Mutes(CSndHw& card)
{
    std::vector<std::pair<BOOL, BOOL>> aMutes;
    for (int i = 0; i < SNDHW_CHANNELS; ++i)
        aMutes.emplace_back(card.GetMute(Id(i, SIDE_LEFT)), card.GetMute(Id(i, SIDE_RIGHT)));
    return aMutes;
}

TEST_F(MixerTest, SoloMutesTheOthersAndTheLastSoloRestores)
{
    StartCards();
    ASSERT_EQ(Card().SetMute(Id(1, SIDE_LEFT), TRUE), 0u);   // a mute the solo must give back
    // Taken after the extra mute, so the pattern to restore is not simply "nothing muted".
    auto aBefore = Mutes(Card());

    EXPECT_EQ(Card().SetSoloState(Id(5, SIDE_LEFT), TRUE), 0u);
    EXPECT_TRUE(Card().IsSoloOn());
    EXPECT_TRUE(Card().GetSoloState(Id(5, SIDE_LEFT)));
    EXPECT_FALSE(Card().GetSoloState(Id(5, SIDE_RIGHT)));
    for (int i = 0; i < SNDHW_CHANNELS; ++i) {
        // Solo works on a side, not on a whole channel: on the left only channel 5 stays open, and
        // on the right every channel is muted, channel 5 included.
        EXPECT_EQ(Card().GetMute(Id(i, SIDE_LEFT)), i != 5) << i;
        EXPECT_TRUE(Card().GetMute(Id(i, SIDE_RIGHT))) << i;
    }
    EXPECT_EQ(Mutes(*FreshView()->m_apCards[0]), Mutes(Card()));   // the driver holds them too

    // A second side while one is active: only that side changes.
    EXPECT_EQ(Card().SetSoloState(Id(8, SIDE_RIGHT), TRUE), 0u);
    // Channel 8 right was muted by the first solo and opens now; its left side has no solo and
    // stays muted.
    EXPECT_FALSE(Card().GetMute(Id(8, SIDE_RIGHT)));
    EXPECT_TRUE(Card().GetMute(Id(8, SIDE_LEFT)));
    // Clearing the first while the second stays mutes the first.
    EXPECT_EQ(Card().SetSoloState(Id(5, SIDE_LEFT), FALSE), 0u);
    // Solo mode lasts as long as one side is still soloed, here channel 8 right, so the saved
    // mutes must not come back yet.
    EXPECT_TRUE(Card().IsSoloOn());
    EXPECT_TRUE(Card().GetMute(Id(5, SIDE_LEFT)));
    // The last solo ends: every mute saved at the first solo comes back.
    EXPECT_EQ(Card().SetSoloState(Id(8, SIDE_RIGHT), FALSE), 0u);
    EXPECT_FALSE(Card().IsSoloOn());
    EXPECT_FALSE(Card().GetSoloState(Id(8, SIDE_RIGHT)));
    // The whole pattern has to match, including channel 1 left, which was muted before the solo
    // began.
    EXPECT_EQ(Mutes(Card()), aBefore);
    EXPECT_EQ(Mutes(*FreshView()->m_apCards[0]), aBefore);
}

TEST_F(MixerTest, SoloOfTheRightSideUnmutesOnlyThatSide)
{
    StartCards();
    EXPECT_EQ(Card().SetSoloState(Id(0, SIDE_RIGHT), TRUE), 0u);
    EXPECT_TRUE(Card().GetMute(Id(0, SIDE_LEFT)));
    EXPECT_FALSE(Card().GetMute(Id(0, SIDE_RIGHT)));
    // The solo state lives in the driver's instance data.
    EXPECT_TRUE(FreshView()->m_apCards[0]->GetSoloState(Id(0, SIDE_RIGHT)));
}

TEST_F(MixerTest, StereoGangAndPostValues)
{
    StartCards();
    int nValue = -1;
    EXPECT_EQ(Card().SetStereoGang(6, 1, 77), 0u);
    // The gang flag is the return value, and the stored value comes back through the pointer.
    EXPECT_EQ(Card().GetStereoGang(6, &nValue), 1);
    EXPECT_EQ(nValue, 77);
    EXPECT_EQ(Card().SetStereoGang(6, 0, 5), 0u);   // clearing keeps the value
    EXPECT_EQ(Card().GetStereoGang(6, &nValue), 0);
    EXPECT_EQ(nValue, 77);
    // The pointer is optional: with null the flag is still returned.
    EXPECT_EQ(Card().GetStereoGang(6, nullptr), 0);
    // Out of range: nothing changes, nothing is written.
    EXPECT_EQ(Card().SetStereoGang(11, 1, 0), 0u);
    // Index 11 also returns 0, so the status does not reveal that the call was ignored. The marker
    // 1234 shows that the getter leaves the output alone for a bad index.
    nValue = 1234;
    EXPECT_EQ(Card().GetStereoGang(-1, &nValue), 0);
    EXPECT_EQ(nValue, 1234);

    Card().SetDisplayPostValues(TRUE);
    EXPECT_TRUE(Card().GetDisplayPostValues());
    auto pView = FreshView();
    CSndHw& view = *pView->m_apCards[0];
    EXPECT_TRUE(view.GetDisplayPostValues());
    // The new view sees the cleared flag together with the value 77, so both are kept outside the
    // object that set them.
    EXPECT_EQ(view.GetStereoGang(6, &nValue), 0);
    EXPECT_EQ(nValue, 77);
}

TEST_F(MixerTest, WaveDriverGang)
{
    StartCards();
    EXPECT_EQ(Card().SetWaveDrvGang(TRUE), 0u);
    EXPECT_TRUE(Card().GetWaveDrvGang());
    EXPECT_EQ(Card().SetWaveDrvGang(FALSE), 0u);
    EXPECT_FALSE(Card().GetWaveDrvGang());
}

TEST(PeakLevelTest, RawLevelsBecomeWholeDecibels)
{
    struct tagCASE
    {
        int nRaw;
        int nDb;
    };
    // The expected figures follow 20 * log10(raw / 255), cut toward zero: 128 gives -5.99 and so
    // -5, 26 gives -19.8 and so -19. Raw 0 has no logarithm and gets the floor of -144, and 300,
    // above full scale, is held at 0.
    for (const tagCASE& c : {tagCASE{0, -144}, tagCASE{1, -48}, tagCASE{128, -5}, tagCASE{254, 0}, tagCASE{255, 0},
                             tagCASE{300, 0}, tagCASE{26, -19}}) {
        EXPECT_EQ(PeakLevelToDb(c.nRaw), c.nDb) << c.nRaw;
    }
}

TEST_F(MixerTest, PeakMetersFollowTheSignal)
{
    // With the virtual clock, Advance moves the signal on by a fixed amount, so the meter reading
    // does not depend on how fast the test runs.
    platform::clock::UseVirtual();
    StartCards({{"Signal", "6=sine:1000:-6"}});
    // Volume 0 is not silence: the sine is still expected above -10 below. The unmute makes sure
    // that nothing else holds the signal back.
    ASSERT_EQ(Card().SetVolume(Id(6, SIDE_BOTH), 0), 0u);
    ASSERT_EQ(Card().SetMute(Id(6, SIDE_BOTH), FALSE), 0u);
    platform::clock::Advance(80000);   // one meter interval of signal
    int aLevels[SNDHW_PEAK_METERS];
    // 999 lies outside the ranges checked below, so an entry that was not written cannot pass.
    std::fill(std::begin(aLevels), std::end(aLevels), 999);
    ASSERT_EQ(Card().GetPeakMeters(aLevels, sizeof(aLevels)), 0u);
    EXPECT_EQ(aLevels[0], SNDHW_PEAK_SILENCE_DB);   // wave playback is silent
    // The left meter of channel 6 sits at 2 * 6 = 12, as the levels lie in left and right pairs.
    EXPECT_GT(aLevels[12], -10);                    // channel 6 left carries the sine
    EXPECT_LE(aLevels[12], 0);
    // The second argument is a length in bytes, and a negative one is refused as a bad parameter.
    EXPECT_EQ(Card().GetPeakMeters(aLevels, -4), SNDHW_ERR_BAD_PARAM);
}

TEST_F(MixerTest, RefusedPeakMetersLeaveTheArray)
{
    StartCards({{"Fault", "IOCTL_SNDHW_GET_PEAK_METERS=0xE0000004"}});
    int aLevels[SNDHW_PEAK_METERS];
    std::fill(std::begin(aLevels), std::end(aLevels), 77);
    EXPECT_EQ(Card().GetPeakMeters(aLevels, sizeof(aLevels)), SNDHW_ERR_DRIVER_BUSY);
    EXPECT_EQ(aLevels[0], 77);
}

} // namespace
