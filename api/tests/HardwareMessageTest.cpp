// The warning boxes of the library: DisplayErrMsg and the box for a card
// whose first reads fail.
#include "EmbeddedCardFixture.h"

namespace {

// Raises the library's warning boxes and checks them in the platform's log of shown boxes. One
// test calls DisplayErrMsg on a card built on an invalid handle. The others start embedded cards
// with a Fault setting that names the requests to refuse, then check how many boxes appeared and
// what they say.
class HardwareMessageTest : public CEmbeddedCardTest
{
protected:
    static std::vector<platform::ui::MessageBoxRequest> Boxes() { return platform::ui::MessageBoxesShown(); }
};

const char HARDWARE_NOT_ENABLED[] = "Hardware not enabled properly.\nPlease quit this application.";

TEST_F(HardwareMessageTest, DisplayErrMsgShowsTheStatusText)
{
    CSndHw card(INVALID_HANDLE_VALUE, 0);
    card.DisplayErrMsg(SNDHW_ERR_BUF_LATENCY);
    // A status of 0 has no text of its own here and gets the general fallback text.
    card.DisplayErrMsg(0);
    auto aBoxes = Boxes();
    ASSERT_EQ(aBoxes.size(), 2u);
    EXPECT_EQ(aBoxes[0].m_strText, "Invalid buffer latency settings.");
    EXPECT_EQ(aBoxes[0].m_strCaption, "Hardware error");
    EXPECT_EQ(aBoxes[0].m_hOwner, nullptr);
    EXPECT_EQ(aBoxes[0].m_nType, static_cast<UINT>(MB_OK | MB_ICONWARNING));
    EXPECT_EQ(aBoxes[1].m_strText, "Unknown error while talking to the hardware.\nPlease restart the machine.");
}

TEST_F(HardwareMessageTest, OneBoxPerFailedFirstRead)
{
    struct tagCASE
    {
        const char* pszFault;
        size_t nBoxes;
    };
    // The two reads fail independently: one refused read gives one box, and refusing both gives 2,
    // so the first failure does not keep the second read from being tried.
    for (const tagCASE& c : {tagCASE{"IOCTL_SNDHW_GET_HW_INFO=0xE0000004", 1},
                             tagCASE{"CUST_GET_INSTANCE_DATA=0xE0000004", 1},
                             tagCASE{"IOCTL_SNDHW_GET_HW_INFO=0xE0000004,CUST_GET_INSTANCE_DATA=0xE0000004", 2}}) {
        // Must come before StartCards, because the boxes appear while the cards start.
        platform::ui::ClearMessageBoxLog();
        StartCards({{"Fault", c.pszFault}});
        // The card object exists all the same.
        EXPECT_NE(dynamic_cast<CVantor*>(m_pCorvex->m_apCards[0]), nullptr) << c.pszFault;
        auto aBoxes = Boxes();
        ASSERT_EQ(aBoxes.size(), c.nBoxes) << c.pszFault;
        for (const platform::ui::MessageBoxRequest& box : aBoxes) {
            EXPECT_EQ(box.m_strText, HARDWARE_NOT_ENABLED);
            EXPECT_EQ(box.m_strCaption, "Error");   // the platform's default caption
            EXPECT_EQ(box.m_nType, static_cast<UINT>(MB_OK | MB_ICONWARNING));
        }
    }
}

TEST_F(HardwareMessageTest, RefusedProductNameShowsTheBox)
{
    StartCards({{"Fault", "CUST_GET_PRODUCT_NAME=0xE0000004"}});
    // The start itself raises no box, so the one counted below comes from GetProductName.
    ASSERT_TRUE(Boxes().empty());
    char szName[32] = "unchanged";
    Product().GetProductName(szName, sizeof(szName));
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].m_strText, HARDWARE_NOT_ENABLED);
    // A refused read leaves the caller's buffer as it was.
    EXPECT_STREQ(szName, "unchanged");
}

} // namespace
