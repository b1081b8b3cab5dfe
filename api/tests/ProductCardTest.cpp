// The product card's own controls: cached only after the driver took them.
#include "EmbeddedCardFixture.h"

namespace {

using ProductCardTest = CEmbeddedCardTest;

// Tests the settings that only the product card has. Values are written through the started card,
// then read from that object and from a fresh view, which shows whether they reached the driver.
// Refused settings must leave the old value in place. The surround mixer goes through a single
// call whose record says whether to read or apply. ProductOf casts by reference, so a card of
// another type throws std::bad_cast instead of yielding a null pointer.
CVantor& ProductOf(CCorvex& corvex) { return dynamic_cast<CVantor&>(*corvex.m_apCards[0]); }

TEST_F(ProductCardTest, SettersReachTheCardAndTheCache)
{
    StartCards();
    CVantor& card = Product();
    EXPECT_EQ(card.Vantor_SetInputForLineIn(VANTOR_SRC34_WAVETABLE), 0u);
    EXPECT_EQ(card.Vantor_SetInputForMicIn(VANTOR_SRC56_MIC), 0u);
    EXPECT_EQ(card.Vantor_SetInputForDigIn(VANTOR_SRCDIG_OPTICAL), 0u);
    EXPECT_EQ(card.Vantor_SetRecordSource(VANTOR_REC_MIX), 0u);
    EXPECT_EQ(card.Vantor_SetSpeakerConfig(VANTOR_SPEAKERS_5_1), 0u);
    EXPECT_EQ(card.Vantor_SetPhonoMode(TRUE), 0u);
    EXPECT_EQ(card.Vantor_SetSourcePos2D(0x12, 0x34), 0u);

    auto pView = FreshView();
    // The same checks run on both objects: the first shows the cache of the card that was set, the
    // second shows what the driver gave to a newly opened one.
    for (CVantor* pCard : {&card, &ProductOf(*pView)}) {
        EXPECT_EQ(pCard->Vantor_GetInputForLineIn(), VANTOR_SRC34_WAVETABLE);
        EXPECT_EQ(pCard->Vantor_GetInputForMicIn(), VANTOR_SRC56_MIC);
        EXPECT_EQ(pCard->Vantor_GetInputForDigIn(), VANTOR_SRCDIG_OPTICAL);
        EXPECT_EQ(pCard->Vantor_GetRecordSource(), VANTOR_REC_MIX);
        EXPECT_EQ(pCard->Vantor_GetSpeakerConfig(), static_cast<DWORD>(VANTOR_SPEAKERS_5_1));
        EXPECT_TRUE(pCard->Vantor_GetPhonoMode());
        // The two coordinates share one DWORD, the first in the upper half: 0x12 << 16 | 0x34 is
        // 0x120034.
        EXPECT_EQ(pCard->Vantor_GetSourcePos2D(), 0x120034u);
    }
}

TEST_F(ProductCardTest, SensauraFlagKeepsItsByte)
{
    StartCards();
    // 2 must come back as 2, not reduced to TRUE.
    EXPECT_EQ(Product().Vantor_UseSensauraForStereo(2), 0u);
    EXPECT_EQ(Product().Vantor_GetSensauraForStereo(), 2);
}

TEST_F(ProductCardTest, RefusedSettingKeepsTheOldValue)
{
    StartCards({{"Fault", "CUST_VANTOR_LINE_IN_SOURCE=0xE0000004,CUST_VANTOR_SPEAKER_CONFIG=0xE0000004"}});
    tagVANTOR_SRC_34 eOld = Product().Vantor_GetInputForLineIn();
    DWORD dwOldSpeakers = Product().Vantor_GetSpeakerConfig();
    EXPECT_EQ(Product().Vantor_SetInputForLineIn(VANTOR_SRC34_WAVETABLE), SNDHW_ERR_DRIVER_BUSY);
    // Picks whichever setup is not the current one, so that the unchanged value checked below
    // cannot match the refused request by chance.
    EXPECT_EQ(Product().Vantor_SetSpeakerConfig(dwOldSpeakers == VANTOR_SPEAKERS_2 ? VANTOR_SPEAKERS_4
                                                                                   : VANTOR_SPEAKERS_2),
              SNDHW_ERR_DRIVER_BUSY);
    EXPECT_EQ(Product().Vantor_GetInputForLineIn(), eOld);
    EXPECT_EQ(Product().Vantor_GetSpeakerConfig(), dwOldSpeakers);
}

TEST_F(ProductCardTest, SurroundRecordReadsAndApplies)
{
    StartCards();
    tagSURROUND_MIXER mixer{};
    mixer.lOperation = SURROUND_OP_READ;
    ASSERT_EQ(Product().SetSurroundMix(&mixer), 0u);
    // Keeps the values as first read, because the same record is sent back as a request next.
    tagSURROUND_MIXER current = mixer;

    // Sent back unchanged with operation 0, it changes nothing on the card.
    mixer.lOperation = SURROUND_OP_APPLY;
    ASSERT_EQ(Product().SetSurroundMix(&mixer), 0u);
    // A new zeroed record, so the values compared come from this read and not from the record just
    // sent.
    tagSURROUND_MIXER reread{};
    reread.lOperation = SURROUND_OP_READ;
    ASSERT_EQ(Product().SetSurroundMix(&reread), 0u);
    EXPECT_EQ(reread.lCentre, current.lCentre);
    EXPECT_EQ(reread.lMasterLevel, current.lMasterLevel);

    // Changes two fields of a record that was just read in full, so the others go back with their
    // current values; lCentre, checked at the end, must come through unaltered.
    reread.lRearLeft = -125;
    reread.lLfeMute = 1;
    reread.lOperation = SURROUND_OP_APPLY;
    ASSERT_EQ(Product().SetSurroundMix(&reread), 0u);
    tagSURROUND_MIXER after{};
    after.lOperation = SURROUND_OP_READ;
    ASSERT_EQ(ProductOf(*FreshView()).SetSurroundMix(&after), 0u);
    EXPECT_EQ(after.lRearLeft, -125);
    EXPECT_EQ(after.lLfeMute, 1);
    EXPECT_EQ(after.lCentre, current.lCentre);
}

TEST_F(ProductCardTest, ExtensionModuleAndItsFailure)
{
    StartCards({{"Extension", "0x80000"}});
    EXPECT_EQ(Product().Vantor_GetExtension(), static_cast<DWORD>(VANTOR_EXT_ROWAN_96K));
    // Restarts the card within the test; when the extension cannot be read, the getter answers 0.
    StartCards({{"Fault", "CUST_GET_EXTENSION=0xE0000004"}});
    EXPECT_EQ(Product().Vantor_GetExtension(), 0u);
}

TEST_F(ProductCardTest, CodecInputGainOfTheSixInputs)
{
    StartCards();
    // Inputs run from 0 to 5, so 5 is the last valid one and 6 the first to be refused.
    EXPECT_EQ(Product().Vantor_SetCodecInputVolume(5, 120), 0u);
    EXPECT_EQ(Product().Vantor_GetCodecInputVolume(5), 120);
    EXPECT_EQ(ProductOf(*FreshView()).Vantor_GetCodecInputVolume(5), 120);
    EXPECT_EQ(Product().Vantor_SetCodecInputVolume(6, 10), SNDHW_ERR_BAD_PARAM);
    // The getter has no separate status: for a bad input the error code itself comes back, cast to
    // LONG.
    EXPECT_EQ(Product().Vantor_GetCodecInputVolume(6), static_cast<LONG>(SNDHW_ERR_BAD_PARAM));
}

} // namespace
