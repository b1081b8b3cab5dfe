// Opening the driver, enumerating the cards and the card objects made for them.
#include "EmbeddedCardFixture.h"

#include <platform/system.h>

namespace {

using DiscoveryTest = CEmbeddedCardTest;

// Follows the start of a session: a manager opens the device, lists the cards and makes one object
// per card, and a failure at each stage must leave a defined state. Tests that expect failure use
// ConfigureDriver and a local CCorvex, because StartCards asserts that opening succeeds. The
// remaining tests look at the finished objects, at a card object without a usable handle, at the
// system check and at the table of error texts.
TEST_F(DiscoveryTest, OpensTheDeviceTheDriverAnswersTo)
{
    struct tagCASE
    {
        const char* pszDeviceName;
        BOOL bWin32Driver;
    };
    for (const tagCASE& c : {tagCASE{"nt", TRUE}, tagCASE{"95", FALSE}}) {
        // The manager is local to the loop body, so it is gone before the next turn configures the
        // driver again.
        ConfigureDriver({{"DeviceName", c.pszDeviceName}});
        CCorvex corvex;
        EXPECT_TRUE(corvex.InitializeDriver()) << c.pszDeviceName;
        EXPECT_EQ(corvex.IsWin32Driver(), c.bWin32Driver) << c.pszDeviceName;
        EXPECT_TRUE(corvex.m_bInitialized);
        EXPECT_EQ(corvex.GetNumberOfCards(), 1);
    }
}

TEST_F(DiscoveryTest, NoDeviceMeansNoManager)
{
    ConfigureDriver({{"DeviceName", "none"}});
    CCorvex corvex;
    EXPECT_FALSE(corvex.InitializeDriver());
    EXPECT_FALSE(corvex.m_bInitialized);
    // A failed opening leaves the invalid handle value, not null, so that is the value to compare
    // with.
    EXPECT_EQ(corvex.m_hDevice, INVALID_HANDLE_VALUE);
    EXPECT_EQ(corvex.GetNumberOfCards(), 0);
}

TEST_F(DiscoveryTest, FailedEnumerationReadsAsNoCards)
{
    ConfigureDriver({{"Fault", "IOCTL_SNDHW_ENUM_CARDS=0xE0000004"}});
    CCorvex corvex;
    EXPECT_FALSE(corvex.InitializeDriver());
    EXPECT_FALSE(corvex.m_bInitialized);
    EXPECT_EQ(corvex.m_nCards, 0);
    // No slot may hold a leftover pointer, as callers index this array directly.
    for (CSndHw* pCard : corvex.m_apCards)
        EXPECT_EQ(pCard, nullptr);
}

TEST_F(DiscoveryTest, MoreThanFourCardsYieldFourObjectsOfTheirModels)
{
    // Six cards are offered and only the first four get objects. Slots 1 and 3 are the vantor
    // cards among them, so only those two casts succeed.
    StartCards({{"Cards", "corvex,vantor,pavo,vantor,dorvex,vantor"}});
    ASSERT_EQ(m_pCorvex->m_nCards, 4);
    EXPECT_EQ(dynamic_cast<CVantor*>(m_pCorvex->m_apCards[0]), nullptr);
    EXPECT_NE(dynamic_cast<CVantor*>(m_pCorvex->m_apCards[1]), nullptr);
    EXPECT_EQ(dynamic_cast<CVantor*>(m_pCorvex->m_apCards[2]), nullptr);
    EXPECT_NE(dynamic_cast<CVantor*>(m_pCorvex->m_apCards[3]), nullptr);
    EXPECT_EQ(Card(0).GetSubsystemID(), CORVEX_SUBSYSTEM_ID);
    EXPECT_EQ(Card(1).GetSubsystemID(), VANTOR_SUBSYSTEM_ID);
    EXPECT_EQ(Card(2).GetSubsystemID(), PAVO_SUBSYSTEM_ID);
    // Each object talks to its own card.
    EXPECT_EQ(Card(1).SetVolume(0x60001, 40), 0u);
    auto pView = FreshView();
    EXPECT_EQ(pView->m_apCards[1]->GetVolume(0x60001), 40);
    // Slot 3 is the same model as slot 1, so a volume sent to the wrong card of that model would
    // show up here.
    EXPECT_NE(pView->m_apCards[3]->GetVolume(0x60001), 40);
}

TEST_F(DiscoveryTest, UnreadableSubsystemStopsTheDiscovery)
{
    ConfigureDriver({{"Cards", "vantor,corvex"}, {"Fault", "CUST_GET_SUBSYSTEM_ID=0xE0000004"}});
    CCorvex corvex;
    EXPECT_FALSE(corvex.InitializeDriver());
    // The flag is already set and the count is 2 although the call failed and no object exists.
    // Neither value alone proves that m_apCards can be used; the return value must be checked.
    EXPECT_TRUE(corvex.m_bInitialized);
    EXPECT_EQ(corvex.m_nCards, 2);
    EXPECT_EQ(corvex.m_apCards[0], nullptr);
    EXPECT_EQ(corvex.m_apCards[1], nullptr);
}

TEST_F(DiscoveryTest, CardReportsItsRecordsAfterConstruction)
{
    StartCards();
    VERSION_INFO_STRUC version{};
    EXPECT_EQ(Card().GetDriverVersion(&version), 0u);
    EXPECT_EQ(version.dwDriverKind, static_cast<DWORD>(SNDHW_DRIVER_KIND_NT));
    EXPECT_NE(Card().GetCardHandle(), 0u);
    char szName[64] = {};
    Card().GetProductName(szName, sizeof(szName));
    EXPECT_STRNE(szName, "");
}

TEST_F(DiscoveryTest, CardWithoutHandleAnswersNotOpenAndZeroes)
{
    // Built without a manager: requests through the invalid handle fail with the not-open status,
    // while GetSubsystemID reports its failure as -1.
    CSndHw card(INVALID_HANDLE_VALUE, 1);
    EXPECT_FALSE(card.IsOpen());
    EXPECT_EQ(card.SetVolume(0x60001, 10), SNDHW_ERR_NOT_OPEN);
    EXPECT_EQ(card.ResetAC97Codec(), SNDHW_ERR_NOT_OPEN);
    EXPECT_EQ(card.GetSubsystemID(), -1);
    // The setter cached before the request; the getters of untouched fields are zero.
    EXPECT_EQ(card.GetVolume(0x60002), 0);
    EXPECT_EQ(card.GetClkSource(), 0);
    EXPECT_EQ(card.GetNumProInCodec(), 0);
}

TEST_F(DiscoveryTest, GetCorvoConfigRefreshesBeforeCopying)
{
    StartCards();
    auto pOther = FreshView();
    tagCUST_HW_INSTANCE_DATA before{};
    EXPECT_EQ(Card().GetCorvoConfig(&before), 0u);
    // The change goes through the other manager, so Card() still holds the old phono mode. Only a
    // refresh inside GetCorvoConfig can bring the 1 into the second copy.
    ASSERT_EQ(dynamic_cast<CVantor&>(*pOther->m_apCards[0]).Vantor_SetPhonoMode(TRUE), 0u);
    tagCUST_HW_INSTANCE_DATA after{};
    EXPECT_EQ(Card().GetCorvoConfig(&after), 0u);
    EXPECT_EQ(before.Vantor.lPhonoMode, 0);
    EXPECT_EQ(after.Vantor.lPhonoMode, 1);
}

TEST_F(DiscoveryTest, IsNtOnlyForTheOldNtFamily)
{
    using platform::system::SystemProfile;
    struct tagCASE
    {
        SystemProfile eProfile;
        BOOL bNT;
    };
    // The manager is never opened here; IsNT depends on the system profile and needs no device.
    CCorvex corvex;
    for (const tagCASE& c : {tagCASE{SystemProfile::WindowsNt4, TRUE}, tagCASE{SystemProfile::Windows2000, FALSE},
                             tagCASE{SystemProfile::WindowsXp, FALSE}, tagCASE{SystemProfile::Windows98, FALSE}}) {
        platform::system::SetProfile(c.eProfile);
        EXPECT_EQ(corvex.IsNT(), c.bNT) << static_cast<int>(c.eProfile);
    }
    // The profile outlives the test and the fixture's TearDown does not restore it, so without
    // this call later tests would run under Windows 98.
    platform::system::ResetProfile();
}

TEST(ErrorTextTest, EachDriverStatusHasItsText)
{
    struct tagCASE
    {
        DWORD dwStatus;
        const char* pszText;
    };
    // The fallback text also answers status 0, so callers must test for success before they ask
    // for a text.
    const char* const pszUnknown = "Unknown error while talking to the hardware.\nPlease restart the machine.";
    for (const tagCASE& c : {
             tagCASE{SNDHW_ERR_BUF_LATENCY, "Invalid buffer latency settings."},
             tagCASE{SNDHW_ERR_MUTE, "Invalid mute settings."},
             tagCASE{SNDHW_ERR_DRIVER_BUSY,
                     "Another application has opened the drivers.\nThis operation requires the drivers to be closed "
                     "before it can proceed.\nPlease shut down all applications using the audio hardware."},
             tagCASE{SNDHW_ERR_MASTER_CLOCK,
                     "Cannot change the master clock settings.\nPlease check if an application has opened the wave "
                     "drivers.\nIf so close the application and try again."},
             tagCASE{0, pszUnknown},
             tagCASE{SNDHW_ERR_NOT_OPEN, pszUnknown},
         }) {
        EXPECT_STREQ(CSndHw::GetErrorText(c.dwStatus), c.pszText) << std::hex << c.dwStatus;
    }
}

} // namespace
