/*
 * Opens property sheets on three in-memory dialog templates and checks page creation, switching,
 * applying and closing. The page procedure records what a page is told in a log keyed by page
 * index and answers from that same log, so a test steers a page by changing its log while the
 * sheet is open. The fixture clears the logs, then builds templates, page records and header in
 * that order, since the later ones point into the earlier. Modeless sheets are handed to the test,
 * which destroys them; modal ones are ended from an idle callback.
 */
#include "ComctlTest.h"

#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

using namespace comctl_test;

namespace {

// What each page (by its index in lParam) saw, and how it answers.
struct CPageLog {
    int m_nCreated = 0;
    std::vector<UINT> m_codes;      // PSN_* in order
    std::vector<BOOL> m_shows;      // WM_SHOWWINDOW wParam in order
    // TRUE keeps the sheet from leaving the page; 0 lets it go.
    LRESULT m_nKillActiveAnswer = 0;
    LRESULT m_nApplyAnswer = PSNRET_NOERROR;
    // The lParam of PSN_APPLY: TRUE when OK was pressed, FALSE for Apply.
    std::vector<LPARAM> m_applyParams;
};
// Globals, because a dialog procedure has no access to the fixture. Reading a page that was not
// made adds an empty log, so its counts come out as 0.
std::map<int, CPageLog> g_pages;
std::map<HWND, int> g_pageOf;

INT_PTR CALLBACK PageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        const int index = static_cast<int>(reinterpret_cast<const PROPSHEETPAGEA*>(lParam)->lParam);
        g_pageOf[page] = index;
        ++g_pages[index].m_nCreated;
        return TRUE;
    }
    // Messages can arrive before WM_INITDIALOG has recorded the window; find leaves them
    // unhandled, where operator[] would credit them to page 0.
    auto found = g_pageOf.find(page);
    if (found == g_pageOf.end())
        return FALSE;
    CPageLog& log = g_pages[found->second];
    if (message == WM_SHOWWINDOW) {
        log.m_shows.push_back(static_cast<BOOL>(wParam));
        return FALSE;
    }
    if (message != WM_NOTIFY)
        return FALSE;
    // The pages hold no controls, so a WM_NOTIFY here comes from the sheet and the cast to
    // PSHNOTIFY holds.
    const auto* notice = reinterpret_cast<const PSHNOTIFY*>(lParam);
    log.m_codes.push_back(notice->hdr.code);
    LRESULT answer = 0;
    if (notice->hdr.code == PSN_KILLACTIVE)
        answer = log.m_nKillActiveAnswer;
    if (notice->hdr.code == PSN_APPLY) {
        log.m_applyParams.push_back(notice->lParam);
        answer = log.m_nApplyAnswer;
    }
    // A dialog procedure's return value just says the message was handled; the sheet reads the
    // answer from DWLP_MSGRESULT, so it is stored before returning TRUE. Codes without an answer
    // of their own give 0, which lets a page become active.
    SetWindowLongPtrA(page, DWLP_MSGRESULT, answer);
    return TRUE;
}

// A child-dialog template of the given size in dialog units, no controls.
std::vector<WORD> PageTemplate(const char* caption, short cx, short cy)
{
    std::vector<WORD> words(sizeof(DLGTEMPLATE) / sizeof(WORD), 0);
    DLGTEMPLATE head{};
    head.style = WS_CHILD | WS_CAPTION | DS_CONTROL | DS_SETFONT;
    head.cx = cx;
    head.cy = cy;
    std::memcpy(words.data(), &head, sizeof(head));
    // Two zero words mean no menu and the default dialog class. Then come the caption and, because
    // DS_SETFONT is set, the point size and typeface; the strings are UTF-16 with a zero word at
    // the end.
    words.push_back(0);
    words.push_back(0);
    for (const char* at = caption; *at; ++at)
        words.push_back(static_cast<WORD>(*at));
    words.push_back(0);
    words.push_back(8);
    for (const char* at = "MS Shell Dlg"; *at; ++at)
        words.push_back(static_cast<WORD>(*at));
    words.push_back(0);
    return words;
}

// Until the system's BUTTON class is there, the program's own "Button"
// (which its module's dialogs find first) stands in: a click is BN_CLICKED.
LRESULT CALLBACK ButtonProc(HWND button, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_LBUTTONUP || message == BM_CLICK) {
        SendMessageA(GetParent(button), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(button), BN_CLICKED),
                     reinterpret_cast<LPARAM>(button));
        return 0;
    }
    return DefWindowProcA(button, message, wParam, lParam);
}

// m_header points to m_records, whose entries point into m_templates, so neither vector may be
// changed after SetUp while a sheet can still be opened. The header is reused for the sheets a
// test opens, and flags added by Modeless stay in it.
struct Sheet : ControlTest {
    void SetUp() override
    {
        ControlTest::SetUp();
        g_pages.clear();
        g_pageOf.clear();
        WNDCLASSA existing{};
        if (!GetClassInfoA(nullptr, "Button", &existing)) {
            WNDCLASSA info{};
            info.lpfnWndProc = ButtonProc;
            info.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
            info.lpszClassName = "Button";
            RegisterClassA(&info);
        }
        // No page is largest both ways: 240 is the widest and 160 the tallest, so the page area
        // must take its width and height from different pages.
        m_templates = {PageTemplate("Mixer", 200, 120), PageTemplate("Surround", 240, 100), PageTemplate("About", 150, 160)};
        for (size_t i = 0; i < m_templates.size(); ++i) {
            PROPSHEETPAGEA page{};
            page.dwSize = sizeof(page);
            page.dwFlags = PSP_DLGINDIRECT;
            page.pResource = reinterpret_cast<LPCDLGTEMPLATE>(m_templates[i].data());
            page.pfnDlgProc = PageProc;
            page.lParam = static_cast<LPARAM>(i);
            m_records.push_back(page);
        }
        m_header.dwSize = sizeof(m_header);
        m_header.dwFlags = PSH_PROPSHEETPAGE;
        m_header.hwndParent = Parent();
        m_header.pszCaption = "Vantor";
        m_header.nPages = static_cast<UINT>(m_records.size());
        m_header.ppsp = m_records.data();
    }
    HWND Modeless(DWORD flags = 0)
    {
        m_header.dwFlags |= PSH_MODELESS | flags;
        // With PSH_MODELESS the call returns the window at once instead of an end result, hence
        // the cast.
        HWND sheet = reinterpret_cast<HWND>(PropertySheetA(&m_header));
        EXPECT_NE(sheet, nullptr);
        platform::ui::RunUntilIdle();
        return sheet;
    }
    static HWND Current(HWND sheet) { return reinterpret_cast<HWND>(SendMessageA(sheet, PSM_GETCURRENTPAGEHWND, 0, 0)); }
    // Asks the tab control rather than the sheet, so a refused switch that still moved the tab
    // would show.
    static int Selected(HWND sheet)
    {
        return static_cast<int>(SendMessageA(GetDlgItem(sheet, IDC_PS_TABCONTROL), TCM_GETCURSEL, 0, 0));
    }
    void CtrlTab(HWND sheet)
    {
        platform::ui::KeyDown(VK_CONTROL);
        // A MSG carries no modifier state, so Ctrl must be held while the sheet handles the key.
        // PSM_ISDIALOGMESSAGE takes the place of the caller's message loop.
        MSG key{GetFocus() ? GetFocus() : sheet, WM_KEYDOWN, VK_TAB, 0, 0, {}};
        SendMessageA(sheet, PSM_ISDIALOGMESSAGE, 0, reinterpret_cast<LPARAM>(&key));
        platform::ui::KeyUp(VK_CONTROL);
        platform::ui::RunUntilIdle();
    }

    std::vector<std::vector<WORD>> m_templates;
    std::vector<PROPSHEETPAGEA> m_records;
    PROPSHEETHEADERA m_header{};
};

TEST_F(Sheet, PagesAreMadeWhenFirstShownInsideTheTabsPageArea)
{
    HWND sheet = Modeless(PSH_NOAPPLYNOW);
    HWND tabs = GetDlgItem(sheet, IDC_PS_TABCONTROL);
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(reinterpret_cast<HWND>(SendMessageA(sheet, PSM_GETTABCONTROL, 0, 0)), tabs);
    EXPECT_NE(GetDlgItem(sheet, IDOK), nullptr);
    EXPECT_NE(GetDlgItem(sheet, IDCANCEL), nullptr);
    EXPECT_EQ(GetDlgItem(sheet, IDC_PS_APPLYNOW), nullptr);
    EXPECT_EQ(SendMessageA(tabs, TCM_GETITEMCOUNT, 0, 0), 3);
    char title[16] = {};
    TCITEMA item{TCIF_TEXT, 0, 0, title, sizeof(title), 0, 0};
    SendMessageA(tabs, TCM_GETITEMA, 1, reinterpret_cast<LPARAM>(&item));
    EXPECT_STREQ(title, "Surround");
    // Only the start page exists.
    EXPECT_EQ(g_pages[0].m_nCreated, 1);
    EXPECT_EQ(g_pages[1].m_nCreated, 0);
    EXPECT_EQ(g_pages[0].m_codes, (std::vector<UINT>{PSN_SETACTIVE}));
    HWND first = Current(sheet);
    EXPECT_EQ(GetParent(first), sheet);

    EXPECT_TRUE(SendMessageA(sheet, PSM_SETCURSEL, 2, 0));
    HWND about = Current(sheet);
    EXPECT_EQ(g_pages[2].m_nCreated, 1);
    EXPECT_EQ(g_pages[1].m_nCreated, 0);
    EXPECT_EQ(g_pages[0].m_codes, (std::vector<UINT>{PSN_SETACTIVE, PSN_KILLACTIVE}));
    EXPECT_EQ(g_pages[0].m_shows.back(), FALSE);
    EXPECT_EQ(g_pages[2].m_shows.back(), TRUE);
    EXPECT_FALSE(IsWindowVisible(first));
    EXPECT_EQ(Selected(sheet), 2);

    // Both pages lie in one page area, inside the tab control, as large
    // as the largest page.
    RECT a{}, b{}, tabRect{};
    GetWindowRect(first, &a);
    GetWindowRect(about, &b);
    GetWindowRect(tabs, &tabRect);
    EXPECT_TRUE(EqualRect(&a, &b));
    RECT both{};
    // The intersection equals the page just when the page lies wholly inside the tab control.
    EXPECT_TRUE(IntersectRect(&both, &a, &tabRect) && EqualRect(&both, &a));
    for (short units : {240, 160}) {
        RECT largest{0, 0, units, units};
        MapDialogRect(sheet, &largest);
        if (units == 240)
            EXPECT_GE(a.right - a.left, largest.right);
        else
            EXPECT_GE(a.bottom - a.top, largest.bottom);
    }
    DestroyWindow(sheet);
}

TEST_F(Sheet, APageThatRefusesToBeLeftKeepsTheSheetOnIt)
{
    HWND sheet = Modeless();
    HWND tabs = GetDlgItem(sheet, IDC_PS_TABCONTROL);
    g_pages[0].m_nKillActiveAnswer = TRUE;
    RECT tab{};
    SendMessageA(tabs, TCM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&tab));
    ClickAt(tabs, POINT{(tab.left + tab.right) / 2, (tab.top + tab.bottom) / 2});
    EXPECT_EQ(Selected(sheet), 0);
    // The page being left is asked before the next one is made, so a refusal creates nothing.
    EXPECT_EQ(g_pages[1].m_nCreated, 0);
    CtrlTab(sheet);
    EXPECT_EQ(Selected(sheet), 0);
    EXPECT_FALSE(SendMessageA(sheet, PSM_SETCURSEL, 1, 0));

    g_pages[0].m_nKillActiveAnswer = FALSE;
    CtrlTab(sheet);
    EXPECT_EQ(Selected(sheet), 1);
    // tab still holds the rectangle of tab 1, so this clicks the tab already selected; the switch
    // to tab 2 follows.
    ClickAt(tabs, POINT{(tab.left + tab.right) / 2, (tab.top + tab.bottom) / 2});
    SendMessageA(tabs, TCM_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&tab));
    ClickAt(tabs, POINT{(tab.left + tab.right) / 2, (tab.top + tab.bottom) / 2});
    EXPECT_EQ(Selected(sheet), 2);
    EXPECT_EQ(g_pages[2].m_nCreated, 1);
    DestroyWindow(sheet);
}

TEST_F(Sheet, OkAppliesEveryMadePageAndApplyWaitsForAChange)
{
    HWND sheet = Modeless();
    HWND apply = GetDlgItem(sheet, IDC_PS_APPLYNOW);
    ASSERT_NE(apply, nullptr);
    EXPECT_FALSE(IsWindowEnabled(apply));
    SendMessageA(sheet, PSM_CHANGED, reinterpret_cast<WPARAM>(Current(sheet)), 0);
    EXPECT_TRUE(IsWindowEnabled(apply));
    platform::ui::ClickControl(sheet, IDC_PS_APPLYNOW);
    EXPECT_EQ(g_pages[0].m_applyParams, (std::vector<LPARAM>{FALSE}));
    EXPECT_FALSE(IsWindowEnabled(apply));

    SendMessageA(sheet, PSM_SETCURSEL, 1, 0);
    g_pages[1].m_nApplyAnswer = PSNRET_INVALID_NOCHANGEPAGE;
    platform::ui::ClickControl(sheet, IDOK);
    EXPECT_NE(Current(sheet), nullptr);   // a page found its data invalid: the sheet stays
    g_pages[1].m_nApplyAnswer = PSNRET_NOERROR;
    platform::ui::ClickControl(sheet, IDOK);
    EXPECT_EQ(Current(sheet), nullptr);   // ended: the caller destroys it
    // OK asks both pages made so far, although page 0 was already applied and has not reported a
    // change since.
    EXPECT_EQ(g_pages[0].m_applyParams.back(), TRUE);
    EXPECT_EQ(g_pages[1].m_applyParams.back(), TRUE);
    EXPECT_TRUE(g_pages[2].m_applyParams.empty());   // never made, never asked
    DestroyWindow(sheet);
}

TEST_F(Sheet, AModalSheetEndsByOkCancelOrClosingWithoutItsButtons)
{
    struct {
        const char* how;
        std::function<void(HWND)> end;
        INT_PTR result;
    } const cases[] = {
        {"OK", [](HWND sheet) { platform::ui::ClickControl(sheet, IDOK); }, 1},
        {"Cancel", [](HWND sheet) { platform::ui::ClickControl(sheet, IDCANCEL); }, 0},
        {"Enter", [](HWND) { platform::ui::PressKey(VK_RETURN); }, 1},
        {"Escape", [](HWND) { platform::ui::PressKey(VK_ESCAPE); }, 0},
        // The panel destroys the standard buttons and closes through the
        // system menu.
        {"close without buttons",
         [](HWND sheet) {
             for (int id : {IDOK, IDCANCEL, IDC_PS_APPLYNOW})
                 DestroyWindow(GetDlgItem(sheet, id));
             // Posted, so this callback can return before the sheet starts to close.
             PostMessageA(sheet, WM_SYSCOMMAND, SC_CLOSE, 0);
         },
         0},
    };
    for (const auto& c : cases) {
        // The logs start afresh, so the last code checked at the end belongs to this run.
        g_pages.clear();
        bool ownerDisabled = false;
        // PropertySheetA does not return until the sheet ends, so the closing step is queued
        // beforehand and runs inside its message loop. The captured locals outlive that call.
        platform::ui::WhenIdle([&] {
            HWND sheet = FindWindowA(nullptr, "Vantor");
            ASSERT_NE(sheet, nullptr) << c.how;
            ownerDisabled = !IsWindowEnabled(Parent());
            c.end(sheet);
        });
        EXPECT_EQ(PropertySheetA(&m_header), c.result) << c.how;
        EXPECT_TRUE(ownerDisabled) << c.how;
        EXPECT_TRUE(IsWindowEnabled(Parent())) << c.how;
        EXPECT_EQ(FindWindowA(nullptr, "Vantor"), nullptr) << c.how;
        if (c.result == 0) {
            EXPECT_EQ(g_pages[0].m_codes.back(), PSN_RESET) << c.how;
        }
    }
}

} // namespace
