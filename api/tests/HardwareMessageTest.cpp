// The warning boxes of the library: DisplayErrMsg and the box for a card
// whose first reads fail.
#include "EmbeddedCardFixture.h"

#include "../src/HardwareMessage.h"

namespace {

struct tagBOX
{
    std::string strText;
    std::string strCaption;   // empty: the default caption
};

std::vector<tagBOX> g_aBoxes;

void RecordBox(const char* pszText, const char* pszCaption)
{
    g_aBoxes.push_back({pszText, pszCaption ? pszCaption : ""});
}

class HardwareMessageTest : public CEmbeddedCardTest
{
protected:
    void SetUp() override
    {
        g_aBoxes.clear();
        SetHardwareMessageObserver(RecordBox);
    }
    void TearDown() override
    {
        SetHardwareMessageObserver(nullptr);
        CEmbeddedCardTest::TearDown();
    }
};

const char HARDWARE_NOT_ENABLED[] = "Hardware not enabled properly.\nPlease quit this application.";

TEST_F(HardwareMessageTest, DisplayErrMsgShowsTheStatusText)
{
    CSndHw card(INVALID_HANDLE_VALUE, 0);
    card.DisplayErrMsg(SNDHW_ERR_BUF_LATENCY);
    card.DisplayErrMsg(0);
    ASSERT_EQ(g_aBoxes.size(), 2u);
    EXPECT_EQ(g_aBoxes[0].strText, "Invalid buffer latency settings.");
    EXPECT_EQ(g_aBoxes[0].strCaption, "Hardware error");
    EXPECT_EQ(g_aBoxes[1].strText, "Unknown error while talking to the hardware.\nPlease restart the machine.");
}

TEST_F(HardwareMessageTest, OneBoxPerFailedFirstRead)
{
    struct tagCASE
    {
        const char* pszFault;
        size_t nBoxes;
    };
    for (const tagCASE& c : {tagCASE{"IOCTL_SNDHW_GET_HW_INFO=0xE0000004", 1},
                             tagCASE{"CUST_GET_INSTANCE_DATA=0xE0000004", 1},
                             tagCASE{"IOCTL_SNDHW_GET_HW_INFO=0xE0000004,CUST_GET_INSTANCE_DATA=0xE0000004", 2}}) {
        g_aBoxes.clear();
        StartCards({{"Fault", c.pszFault}});
        // The card object exists all the same.
        EXPECT_NE(dynamic_cast<CVantor*>(m_pCorvex->m_apCards[0]), nullptr) << c.pszFault;
        ASSERT_EQ(g_aBoxes.size(), c.nBoxes) << c.pszFault;
        for (const tagBOX& box : g_aBoxes) {
            EXPECT_EQ(box.strText, HARDWARE_NOT_ENABLED);
            EXPECT_EQ(box.strCaption, "");
        }
    }
}

TEST_F(HardwareMessageTest, RefusedProductNameShowsTheBox)
{
    StartCards({{"Fault", "CUST_GET_PRODUCT_NAME=0xE0000004"}});
    ASSERT_TRUE(g_aBoxes.empty());
    char szName[32] = "unchanged";
    Product().GetProductName(szName, sizeof(szName));
    ASSERT_EQ(g_aBoxes.size(), 1u);
    EXPECT_EQ(g_aBoxes[0].strText, HARDWARE_NOT_ENABLED);
    EXPECT_STREQ(szName, "unchanged");
}

} // namespace
