// AfxInitRichEdit and CRichEditCtrl over the rich edit module.
#include "FrameworkTest.h"

#include <afxcmn.h>

using namespace mfc_test;

namespace {

using RichEdit = FrameworkTest;

TEST_F(RichEdit, TheModuleLoadsAndTheWrapperReadsTheSelection)
{
    ASSERT_TRUE(AfxInitRichEdit());
    CLogWnd parent;
    ASSERT_TRUE(parent.CreateTopLevel());
    CRichEditCtrl edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | ES_MULTILINE, CRect(10, 10, 300, 120), &parent, 7));
    edit.SetWindowText("About the card");
    EXPECT_EQ(edit.GetTextLength(), 14);
    // The end is exclusive: "the" covers offsets 6 to 8 in "About the card".
    edit.SetSel(6, 9);
    // Starting at -1, a value GetSel did not write would fail the checks.
    LONG nStart = -1;
    LONG nEnd = -1;
    edit.GetSel(nStart, nEnd);
    EXPECT_EQ(nStart, 6);
    EXPECT_EQ(nEnd, 9);
    EXPECT_STREQ(edit.GetSelText(), "the");
    CString strRange;
    // Offsets 10 to 14 hold "card"; the result counts 4 characters without the terminator.
    EXPECT_EQ(edit.GetTextRange(10, 14, strRange), 4);
    EXPECT_STREQ(strRange, "card");
    edit.DestroyWindow();
    parent.DestroyWindow();
}

} // namespace
