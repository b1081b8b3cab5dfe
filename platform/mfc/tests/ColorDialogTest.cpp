// CColorDialog over the common colour chooser.
#include "FrameworkTest.h"

#include <afxdlgs.h>
#include <platform/clock.h>

using namespace mfc_test;

namespace {

class CMainApp : public CWinApp {
public:
    CMainApp() : CWinApp("ColourTest") {}
};

using ColorDialog = FrameworkTest;

TEST_F(ColorDialog, OkAnswersTheColourAndTheMainWindowStaysTheMainWindow)
{
    // The virtual clock is switched on before the dialog runs, so its timing follows the test's
    // clock.
    platform::clock::UseVirtual(10'000'000);
    CMainApp app;
    CLogWnd owner;
    ASSERT_TRUE(owner.CreateTopLevel());
    app.m_pMainWnd = &owner;

    CColorDialog dialog(RGB(10, 20, 30), CC_FULLOPEN, &owner);
    EXPECT_TRUE(dialog.m_cc.Flags & CC_RGBINIT) << "an initial colour is passed on";
    CWnd* pMainWhileOpen = nullptr;
    bool bOwnerDisabled = false;
    // Queued before DoModal, because DoModal does not return until the dialog closes. The callback
    // runs while the dialog is open, reads the main window and the owner's state, then ends the
    // dialog with Return.
    platform::ui::WhenIdle([&] {
        pMainWhileOpen = AfxGetMainWnd();
        bOwnerDisabled = !owner.IsWindowEnabled();
        platform::ui::PressKey(VK_RETURN);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.GetColor(), RGB(10, 20, 30));
    EXPECT_EQ(pMainWhileOpen, &owner) << "hover notifications still go to the main window";
    EXPECT_TRUE(bOwnerDisabled);

    platform::ui::WhenIdle([] { platform::ui::PressKey(VK_ESCAPE); });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    // The app still points at the local owner, so the pointer is cleared before that window goes.
    app.m_pMainWnd = nullptr;
    owner.DestroyWindow();
}

} // namespace
