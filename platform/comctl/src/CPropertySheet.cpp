// The property sheet, in sections: its template and layout, pages (made on
// first showing, told PSN_SETACTIVE and PSN_KILLACTIVE), buttons and the
// ways a sheet ends, the messages and the modal loop.
#include "CPropertySheet.h"

#include "ControlWindow.h"

#include <commctrl.h>

#include <algorithm>
#include <cstring>

namespace platform::comctl {

namespace {

constexpr WORD BUTTON_CLASS_ORDINAL = 0x0080;
constexpr int MARGIN_UNITS = 7;
constexpr int BUTTON_WIDTH_UNITS = 50;
constexpr int BUTTON_HEIGHT_UNITS = 14;
constexpr int BUTTON_GAP_UNITS = 4;

// Appends the text as the zero-terminated UTF-16 string a dialog template expects, converted from
// the ANSI code page. The buffer holds one unit per byte plus the terminator, which is enough
// because a byte yields at most one unit. If the conversion fails, length is 0 and only the
// terminator is added, so the fields after it still line up.
void AppendText(std::vector<WORD>& words, const std::string& text)
{
    std::vector<WCHAR> wide(text.size() + 1, 0);
    const int length = MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, reinterpret_cast<LPWSTR>(wide.data()),
                                           static_cast<int>(wide.size()));
    for (int i = 0; i < length && wide[static_cast<size_t>(i)]; ++i)
        words.push_back(static_cast<WORD>(wide[static_cast<size_t>(i)]));
    words.push_back(0);
}

struct CButtonSpec {
    int m_nId;
    const char* m_pszText;
    DWORD m_dwStyle;
};

} // namespace

// The caption and the start page's name are copied into the sheet's own strings. Pages are not
// read here: AddPages takes them in and has to run before Create, because the tabs and the size of
// the sheet are set from m_apPages at WM_INITDIALOG.
CPropertySheet::CPropertySheet(const PROPSHEETHEADERA& header)
    : m_dwFlags(header.dwFlags), m_hParent(header.hwndParent), m_hInstance(header.hInstance),
      m_pfnCallback((header.dwFlags & PSH_USECALLBACK) ? header.pfnCallback : nullptr)
{
    if (header.pszCaption && IS_INTRESOURCE(header.pszCaption)) {
        char text[256] = {};
        LoadStringA(header.hInstance, static_cast<UINT>(reinterpret_cast<ULONG_PTR>(header.pszCaption)), text, sizeof(text));
        m_strCaption = text;
    } else if (header.pszCaption) {
        m_strCaption = header.pszCaption;
    }
    if (header.dwFlags & PSH_PROPTITLE)
        m_strCaption = "Properties for " + m_strCaption;
    if ((header.dwFlags & PSH_USEPSTARTPAGE) && header.pStartPage && !IS_INTRESOURCE(header.pStartPage))
        m_strStartPage = header.pStartPage;
    else
        m_nStartPage = header.nStartPage;
}

CPropertySheet::~CPropertySheet()
{
    for (auto& page : m_apPages) {
        if (page && !IsWindow(page->Window()))
            page->Forget();
    }
}

// Returns false at the first page that cannot be made or resolved; pages taken before it stay in
// m_apPages and belong to the sheet.
bool CPropertySheet::AddPages(const PROPSHEETHEADERA& header)
{
    if (header.dwFlags & PSH_PROPSHEETPAGE) {
        // Records follow each other at their own sizes.
        const auto* at = reinterpret_cast<const unsigned char*>(header.ppsp);
        for (UINT i = 0; i < header.nPages && at; ++i) {
            const auto* record = reinterpret_cast<const PROPSHEETPAGEA*>(at);
            CSheetPage* page = CSheetPage::Create(*record);
            if (!page)
                return false;
            m_apPages.emplace_back(page);
            at += record->dwSize;
        }
        return true;
    }
    for (UINT i = 0; i < header.nPages && header.phpage; ++i) {
        CSheetPage* page = CSheetPage::FromHandle(header.phpage[i]);
        if (!page)
            return false;
        m_apPages.emplace_back(page);   // the sheet destroys the pages it was given
    }
    return true;
}

// --- Template and layout ---

std::vector<WORD> CPropertySheet::BuildTemplate() const
{
    // The template is built as a run of WORDs: the fixed head, menu, class, title and font, then
    // the tab control and the buttons. Positions in it are placeholders, since LayOut places the
    // controls once the window exists.
    std::vector<CButtonSpec> buttons;
    if (Wizard()) {
        buttons = {{IDC_PS_BACK, "< &Back", WS_TABSTOP},
                   {IDC_PS_NEXT, "&Next >", WS_TABSTOP | BS_DEFPUSHBUTTON},
                   {IDC_PS_FINISH, "Finish", WS_TABSTOP},
                   {IDCANCEL, "Cancel", WS_TABSTOP}};
    } else {
        buttons = {{IDOK, "OK", WS_TABSTOP | BS_DEFPUSHBUTTON}, {IDCANCEL, "Cancel", WS_TABSTOP}};
        if (!(m_dwFlags & PSH_NOAPPLYNOW))
            buttons.push_back({IDC_PS_APPLYNOW, "&Apply", WS_TABSTOP | WS_DISABLED});
    }
    if (m_dwFlags & PSH_HASHELP)
        buttons.push_back({IDC_PS_HELP, "Help", WS_TABSTOP});

    std::vector<WORD> words;
    DLGTEMPLATE head{};
    // DS_NOFAILCREATE: a sheet whose buttons cannot be made still works.
    head.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN | DS_MODALFRAME | DS_SETFONT | DS_3DLOOK
        | DS_NOFAILCREATE | ((m_dwFlags & PSH_MODELESS) ? WS_VISIBLE : 0);
    head.dwExtendedStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;
    // One more than the buttons, for the tab control, which a wizard gets too but keeps hidden.
    head.cdit = static_cast<WORD>(buttons.size() + 1);
    head.cx = 200;
    head.cy = 150;   // the default WM_INITDIALOG sizes the sheet to its pages
    // The head and the item structure are 18 bytes each, so either fills nine WORDs with nothing
    // left over.
    words.resize(sizeof(head) / sizeof(WORD));
    std::memcpy(words.data(), &head, sizeof(head));
    words.push_back(0);   // no menu
    words.push_back(0);   // the dialog class
    AppendText(words, m_strCaption);
    // Size and face name follow the title because DS_SETFONT is set; without that flag they would
    // be read as part of the first item.
    words.push_back(8);
    AppendText(words, "MS Shell Dlg");

    auto item = [&](DWORD style, int id, bool tabControl, const char* text) {
        if (words.size() % 2)
            words.push_back(0);   // each item on a 4-byte boundary
        DLGITEMTEMPLATE entry{};
        entry.style = WS_CHILD | WS_VISIBLE | style;
        entry.x = 4;
        entry.y = 4;
        entry.cx = tabControl ? 180 : BUTTON_WIDTH_UNITS;
        entry.cy = tabControl ? 120 : BUTTON_HEIGHT_UNITS;
        entry.id = static_cast<WORD>(id);
        const size_t at = words.size();
        words.resize(at + sizeof(entry) / sizeof(WORD));
        std::memcpy(words.data() + at, &entry, sizeof(entry));
        if (tabControl) {
            AppendText(words, WC_TABCONTROLA);
        } else {
            words.push_back(0xFFFF);
            words.push_back(BUTTON_CLASS_ORDINAL);
        }
        AppendText(words, text);
        words.push_back(0);   // no creation data
    };
    item(WS_TABSTOP | WS_CLIPSIBLINGS | TCS_MULTILINE, IDC_PS_TABCONTROL, true, "");
    for (const CButtonSpec& button : buttons)
        item(button.m_dwStyle, button.m_nId, false, button.m_pszText);
    return words;
}

// MapDialogRect needs the sheet's window, so this works only once WM_INITDIALOG has set m_hWnd.
// Width and height are taken separately: pages of 200 by 100 and 150 by 180 give 200 by 180.
SIZE CPropertySheet::LargestPage() const
{
    SIZE largest{};
    for (const auto& page : m_apPages) {
        RECT size{0, 0, page->SizeUnits().cx, page->SizeUnits().cy};
        MapDialogRect(m_hWnd, &size);
        largest.cx = std::max(largest.cx, size.right);
        largest.cy = std::max(largest.cy, size.bottom);
    }
    return largest;
}

// The rectangle for a page, in the sheet's client coordinates. In a tabbed sheet it comes from the
// tab control's current place, so LayOut has to position the tabs first.
RECT CPropertySheet::PageArea() const
{
    HWND tabs = Tabs();
    if (Wizard() || !tabs) {
        RECT margin{MARGIN_UNITS, MARGIN_UNITS, 0, 0};
        MapDialogRect(m_hWnd, &margin);
        const SIZE largest = LargestPage();
        return RECT{margin.left, margin.top, margin.left + largest.cx, margin.top + largest.cy};
    }
    RECT area{};
    GetWindowRect(tabs, &area);
    MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&area), 2);
    RECT inside = area;
    SendMessageA(tabs, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&inside));
    return inside;
}

// Works from the pages outwards: the largest page gives the size of the tab control, its rectangle
// gives the row of buttons, and both give the frame. The pages are moved last because PageArea
// reads the final place of the tabs.
void CPropertySheet::LayOut()
{
    RECT margin{MARGIN_UNITS, MARGIN_UNITS, BUTTON_GAP_UNITS, 0};
    MapDialogRect(m_hWnd, &margin);
    RECT buttonSize{0, 0, BUTTON_WIDTH_UNITS, BUTTON_HEIGHT_UNITS};
    MapDialogRect(m_hWnd, &buttonSize);
    const SIZE largest = LargestPage();
    const LONG pageWidth = largest.cx;
    const LONG pageHeight = largest.cy;
    RECT body{margin.left, margin.top, margin.left + pageWidth, margin.top + pageHeight};
    HWND tabs = Tabs();
    if (tabs && !Wizard()) {
        // Twice: the width decides how many rows of tabs there are.
        for (int pass = 0; pass < 2; ++pass) {
            RECT window{0, 0, pageWidth, pageHeight};
            SendMessageA(tabs, TCM_ADJUSTRECT, TRUE, reinterpret_cast<LPARAM>(&window));
            SetWindowPos(tabs, HWND_BOTTOM, margin.left, margin.top, window.right - window.left,
                         window.bottom - window.top, SWP_NOACTIVATE);
        }
        GetWindowRect(tabs, &body);
        MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&body), 2);
    } else if (tabs) {
        ShowWindow(tabs, SW_HIDE);
    }
    // Buttons from the right edge of the tab control leftwards.
    const int buttonTop = body.bottom + margin.top;
    // With right at 300, buttons 75 wide and a gap of 6, Help spans 225 to 300 and the next button
    // ends at 219; a missing button takes no room.
    int right = body.right;
    const int order[] = {IDC_PS_HELP, IDC_PS_APPLYNOW, IDCANCEL, IDOK, IDC_PS_FINISH, IDC_PS_NEXT, IDC_PS_BACK};
    for (int id : order) {
        HWND button = GetDlgItem(m_hWnd, id);
        if (!button)
            continue;
        if (id == IDC_PS_FINISH) {
            MoveWindow(button, right - buttonSize.right, buttonTop, buttonSize.right, buttonSize.bottom, TRUE);
            continue;   // shares its place with Next, one of them shown
        }
        MoveWindow(button, right - buttonSize.right, buttonTop, buttonSize.right, buttonSize.bottom, TRUE);
        right -= buttonSize.right + margin.right;
    }
    RECT frame{0, 0, body.right + margin.left, buttonTop + buttonSize.bottom + margin.top};
    AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongA(m_hWnd, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongA(m_hWnd, GWL_EXSTYLE)));
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    RECT over{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    if (m_hParent)
        GetWindowRect(GetAncestor(m_hParent, GA_ROOT), &over);
    // Centres over the owner, then keeps the sheet on the primary screen. An owner from 100 to 900
    // and a width of 400 give (1000 - 400) / 2 = 300. The inner max stops the upper bound from
    // going below 0, which std::clamp does not allow, so a sheet wider than the screen sits at 0.
    const int left = std::clamp<int>((over.left + over.right - width) / 2, 0, std::max(0, GetSystemMetrics(SM_CXSCREEN) - width));
    const int top = std::clamp<int>((over.top + over.bottom - height) / 2, 0, std::max(0, GetSystemMetrics(SM_CYSCREEN) - height));
    SetWindowPos(m_hWnd, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    const RECT area = PageArea();
    for (const auto& page : m_apPages) {
        if (page->Window())
            MoveWindow(page->Window(), area.left, area.top, area.right - area.left, area.bottom - area.top, TRUE);
    }
}

// Runs from WM_INITDIALOG. Tabs are inserted before LayOut, since the number of tab rows affects
// the size, and the wizard buttons are set before Activate so that the first page can change them
// during PSN_SETACTIVE.
void CPropertySheet::Initialise()
{
    HWND tabs = Tabs();
    for (int i = 0; tabs && i < Count(); ++i) {
        TCITEMA item{};
        item.mask = TCIF_TEXT;
        item.pszText = const_cast<char*>(m_apPages[static_cast<size_t>(i)]->Title().c_str());
        SendMessageA(tabs, TCM_INSERTITEMA, i, reinterpret_cast<LPARAM>(&item));
    }
    LayOut();
    if (Wizard())
        SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
    if (m_pfnCallback)
        m_pfnCallback(m_hWnd, PSCB_INITIALIZED, 0);
    int start = static_cast<int>(m_nStartPage);
    if (!m_strStartPage.empty()) {
        for (int i = 0; i < Count(); ++i) {
            if (m_apPages[static_cast<size_t>(i)]->Title() == m_strStartPage)
                start = i;
        }
    }
    if (start < 0 || start >= Count())
        start = 0;
    // Direction 1 lets a start page that cannot be made, or that refuses, hand over to the next
    // one.
    if (Count() > 0)
        Activate(start, 1);
}

// --- Pages ---

LRESULT CPropertySheet::NotifyPage(int index, UINT code, LPARAM lParam)
{
    // An index out of range or a page whose window has not been made answers 0, which the callers
    // take as consent: PSN_KILLACTIVE may leave, PSN_APPLY succeeded. A page that was never shown
    // therefore cannot block Apply.
    if (index < 0 || index >= Count())
        return 0;
    HWND page = m_apPages[static_cast<size_t>(index)]->Window();
    if (!page)
        return 0;
    PSHNOTIFY notice{};
    notice.hdr.hwndFrom = m_hWnd;
    notice.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(m_hWnd));
    notice.hdr.code = code;
    notice.lParam = lParam;
    return SendMessageA(page, WM_NOTIFY, notice.hdr.idFrom, reinterpret_cast<LPARAM>(&notice));
}

bool CPropertySheet::CanLeave()
{
    return m_nCurrent < 0 || NotifyPage(m_nCurrent, PSN_KILLACTIVE) == 0;
}

// Makes index the current page or, with a direction of 1 or -1, the first page from there on that
// can be made and accepts PSN_SETACTIVE. On false the current page is unchanged. The page being
// left is not asked here; callers that must respect its refusal use CanLeave or a wizard
// notification first.
bool CPropertySheet::Activate(int index, int direction)
{
    for (; index >= 0 && index < Count(); index += direction) {
        if (index == m_nCurrent)
            return true;
        CSheetPage& page = *m_apPages[static_cast<size_t>(index)];
        if (!page.MakeWindow(m_hWnd)) {
            // Direction 0 must return here: continue would add 0 and try the same page for ever.
            if (!direction)
                return false;
            continue;
        }
        const RECT area = PageArea();
        SetWindowPos(page.Window(), HWND_TOP, area.left, area.top, area.right - area.left, area.bottom - area.top,
                     SWP_NOACTIVATE);
        EnableWindow(page.Window(), TRUE);
        // -1 asks to go on to the next page in the same direction.
        if (NotifyPage(index, PSN_SETACTIVE) == -1) {
            if (!direction)
                return false;
            continue;
        }
        const int previous = m_nCurrent;
        m_nCurrent = index;
        ShowWindow(page.Window(), SW_SHOW);
        if (previous >= 0 && m_apPages[static_cast<size_t>(previous)]->Window())
            ShowWindow(m_apPages[static_cast<size_t>(previous)]->Window(), SW_HIDE);
        // TCM_SETCURSEL sends no TCN_SELCHANGE, so this does not come back into Activate.
        if (HWND tabs = Tabs())
            SendMessageA(tabs, TCM_SETCURSEL, index, 0);
        return true;
    }
    return false;
}

int CPropertySheet::IndexOf(HWND page) const
{
    for (int i = 0; i < Count(); ++i) {
        if (m_apPages[static_cast<size_t>(i)]->Window() == page)
            return i;
    }
    return -1;
}

int CPropertySheet::IndexOf(HPROPSHEETPAGE page) const
{
    for (int i = 0; i < Count(); ++i) {
        if (m_apPages[static_cast<size_t>(i)].get() == CSheetPage::FromHandle(page))
            return i;
    }
    return -1;
}

// --- Buttons and endings ---

bool CPropertySheet::Apply(bool closing)
{
    // Pages are asked in index order until one refuses; the pages before it have then already
    // applied. closing goes out as the lParam, so that a page can tell OK from Apply.
    for (int i = 0; i < Count(); ++i) {
        const LRESULT answer = NotifyPage(i, PSN_APPLY, closing ? TRUE : FALSE);
        if (answer == PSNRET_INVALID || answer == PSNRET_INVALID_NOCHANGEPAGE) {
            // PSNRET_INVALID brings the refusing page to the front; the other refusal leaves the
            // current page showing.
            if (answer == PSNRET_INVALID && CanLeave())
                Activate(i, 0);
            return false;
        }
    }
    // Remembered so that a later Cancel still reports 1, since changes were already applied.
    m_bApplied = true;
    return true;
}

// Only marks the end: RunModal leaves its loop on m_bDone and destroys the window, while a
// modeless sheet stays until its owner, seeing PSM_GETCURRENTPAGEHWND answer 0, destroys it.
void CPropertySheet::Finish(INT_PTR result)
{
    m_bDone = true;
    m_nResult = result;
    if (!(m_dwFlags & PSH_MODELESS))
        ShowWindow(m_hWnd, SW_HIDE);
}

// Finish takes Next's place when either finish flag is set, and only PSWIZB_FINISH enables it.
// PSWIZB_BACK | PSWIZB_FINISH gives Back and Finish; 0 gives Back and Next, both disabled.
void CPropertySheet::SetWizardButtons(DWORD flags)
{
    auto set = [&](int id, bool shown, bool enabled) {
        if (HWND button = GetDlgItem(m_hWnd, id)) {
            ShowWindow(button, shown ? SW_SHOWNA : SW_HIDE);
            EnableWindow(button, enabled);
        }
    };
    const bool finish = (flags & (PSWIZB_FINISH | PSWIZB_DISABLEDFINISH)) != 0;
    set(IDC_PS_BACK, true, (flags & PSWIZB_BACK) != 0);
    set(IDC_PS_NEXT, !finish, (flags & PSWIZB_NEXT) != 0);
    set(IDC_PS_FINISH, finish, (flags & PSWIZB_FINISH) != 0);
}

void CPropertySheet::OnCommand(int id)
{
    switch (id) {
    case IDOK:
        // CanLeave comes first so that the visible page can check its fields before any page
        // applies.
        if (CanLeave() && Apply(true))
            Finish(1);
        return;
    case IDCANCEL:
        if (NotifyPage(m_nCurrent, PSN_QUERYCANCEL))
            return;   // the page keeps the sheet open
        for (int i = 0; i < Count(); ++i)
            NotifyPage(i, PSN_RESET);
        Finish(m_bApplied ? 1 : 0);
        return;
    case IDC_PS_APPLYNOW:
        if (CanLeave() && Apply(false)) {
            if (HWND apply = GetDlgItem(m_hWnd, IDC_PS_APPLYNOW))
                EnableWindow(apply, FALSE);
        }
        return;
    case IDC_PS_HELP:
        NotifyPage(m_nCurrent, PSN_HELP);
        return;
    case IDC_PS_BACK:
    case IDC_PS_NEXT: {
        const int direction = id == IDC_PS_NEXT ? 1 : -1;
        const LRESULT answer = NotifyPage(m_nCurrent, id == IDC_PS_NEXT ? PSN_WIZNEXT : PSN_WIZBACK);
        // -1 keeps the page, 0 goes to the neighbour, and any other answer is matched against the
        // pages' template ids; an unknown id falls back to the neighbour.
        if (answer == -1)
            return;
        int target = m_nCurrent + direction;
        if (answer) {
            // A page's template id names where to go.
            for (int i = 0; i < Count(); ++i) {
                if (m_apPages[static_cast<size_t>(i)]->Record().pszTemplate == MAKEINTRESOURCEA(answer))
                    target = i;
            }
        }
        Activate(target, direction);
        return;
    }
    case IDC_PS_FINISH:
        // Nonzero from the page keeps the wizard open; unlike OK, this path sends no PSN_APPLY.
        if (!NotifyPage(m_nCurrent, PSN_WIZFINISH))
            Finish(1);
        return;
    default:
        return;
    }
}

// TRUE means the message has been dealt with and must not be translated or dispatched again.
// Messages for windows outside the sheet get FALSE.
BOOL CPropertySheet::IsSheetMessage(MSG& message)
{
    if (!m_hWnd || (message.hwnd != m_hWnd && !IsChild(m_hWnd, message.hwnd)))
        return FALSE;
    if (message.message == WM_KEYDOWN && message.wParam == VK_TAB && GetKeyState(VK_CONTROL) < 0 && !Wizard()) {
        // The tab control changes the page as if clicked, so the change
        // can be refused on the way.
        if (HWND tabs = Tabs())
            SendMessageA(tabs, WM_KEYDOWN, VK_TAB, message.lParam);
        return TRUE;
    }
    return IsDialogMessageA(m_hWnd, &message);
}

// --- Messages ---

INT_PTR CALLBACK CPropertySheet::SheetProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The sheet's pointer arrives as the creation parameter and is kept in DWLP_USER. Messages
    // sent before WM_INITDIALOG find no pointer there and get the default handling.
    if (message == WM_INITDIALOG) {
        auto* sheet = reinterpret_cast<CPropertySheet*>(lParam);
        SetWindowLongPtrA(window, DWLP_USER, lParam);
        // Set before Initialise, which does its work through m_hWnd; CreateDialogIndirectParamA
        // has not returned yet.
        sheet->m_hWnd = window;
        sheet->Initialise();
        return TRUE;
    }
    auto* sheet = reinterpret_cast<CPropertySheet*>(GetWindowLongPtrA(window, DWLP_USER));
    if (!sheet)
        return FALSE;
    // The last message a window gets. Child windows are gone by now, so the pages forget theirs.
    // Clearing m_hWnd lets RunModal's loop end if something else destroyed the sheet. The delete
    // comes last, since nothing may touch the sheet after it.
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrA(window, DWLP_USER, 0);
        for (auto& page : sheet->m_apPages)
            page->Forget();
        sheet->m_hWnd = nullptr;
        if (sheet->m_bOwnedByWindow)
            delete sheet;
        return FALSE;
    }
    return sheet->OnMessage(message, wParam, lParam);
}

INT_PTR CPropertySheet::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    // A dialog procedure's return value only says that the message was handled; the result for the
    // sender goes through DWLP_MSGRESULT.
    auto answer = [&](LRESULT value) {
        SetWindowLongPtrA(m_hWnd, DWLP_MSGRESULT, value);
        return TRUE;
    };
    switch (message) {
    case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        if (!header || header->hwndFrom != Tabs())
            return FALSE;
        if (header->code == TCN_SELCHANGING)
            return answer(CanLeave() ? FALSE : TRUE);
        if (header->code == TCN_SELCHANGE) {
            // The tab control has already switched by now, so if the chosen page refuses, the old
            // tab has to be selected again.
            const int chosen = static_cast<int>(SendMessageA(Tabs(), TCM_GETCURSEL, 0, 0));
            if (!Activate(chosen, 0))
                SendMessageA(Tabs(), TCM_SETCURSEL, m_nCurrent, 0);
            return answer(0);
        }
        return FALSE;
    }
    case WM_COMMAND:
        if (HIWORD(wParam) != BN_CLICKED)
            return FALSE;
        OnCommand(LOWORD(wParam));
        return TRUE;
    case WM_CLOSE:
        // Whether or not a Cancel button is left, closing cancels.
        OnCommand(IDCANCEL);
        return TRUE;
    case PSM_SETCURSEL: {
        const int index = lParam ? IndexOf(reinterpret_cast<HPROPSHEETPAGE>(lParam)) : static_cast<int>(wParam);
        if (index < 0 || index >= Count() || !CanLeave())
            return answer(FALSE);
        return answer(Activate(index, 0) ? TRUE : FALSE);
    }
    case PSM_SETCURSELID: {
        for (int i = 0; i < Count(); ++i) {
            if (m_apPages[static_cast<size_t>(i)]->Record().pszTemplate == MAKEINTRESOURCEA(lParam))
                return answer(CanLeave() && Activate(i, 0));
        }
        return answer(FALSE);
    }
    case PSM_GETCURRENTPAGEHWND:
        // 0 after Finish tells the owner of a modeless sheet that it can destroy the window.
        return answer(m_bDone || m_nCurrent < 0 ? 0 : reinterpret_cast<LRESULT>(m_apPages[static_cast<size_t>(m_nCurrent)]->Window()));
    case PSM_GETTABCONTROL:
        return answer(reinterpret_cast<LRESULT>(Tabs()));
    case PSM_ISDIALOGMESSAGE:
        return answer(lParam ? IsSheetMessage(*reinterpret_cast<MSG*>(lParam)) : FALSE);
    case PSM_CHANGED:
    case PSM_UNCHANGED:
        if (HWND apply = GetDlgItem(m_hWnd, IDC_PS_APPLYNOW))
            EnableWindow(apply, message == PSM_CHANGED);
        return answer(0);
    case PSM_PRESSBUTTON: {
        // In the order of the PSBTN_ constants, which arrive in wParam as the index; another order
        // would press the wrong button.
        const int ids[] = {IDC_PS_BACK, IDC_PS_NEXT, IDC_PS_FINISH, IDOK, IDC_PS_APPLYNOW, IDCANCEL, IDC_PS_HELP};
        if (wParam < sizeof(ids) / sizeof(ids[0]))
            OnCommand(ids[wParam]);
        return answer(0);
    }
    case PSM_SETTITLEA: {
        std::string title = lParam && !IS_INTRESOURCE(reinterpret_cast<LPCSTR>(lParam)) ? reinterpret_cast<LPCSTR>(lParam) : "";
        if (wParam & PSH_PROPTITLE)
            title = "Properties for " + title;
        SetWindowTextA(m_hWnd, title.c_str());
        return answer(0);
    }
    case PSM_SETWIZBUTTONS:
        SetWizardButtons(static_cast<DWORD>(lParam));
        return answer(0);
    case PSM_SETFINISHTEXTA:
        if (HWND finish = GetDlgItem(m_hWnd, IDC_PS_FINISH))
            SetWindowTextA(finish, lParam ? reinterpret_cast<LPCSTR>(lParam) : "");
        // SetWizardButtons shows Back, so hiding Back has to come after it.
        SetWizardButtons(PSWIZB_FINISH);
        if (HWND back = GetDlgItem(m_hWnd, IDC_PS_BACK))
            ShowWindow(back, SW_HIDE);
        return answer(0);
    case PSM_CANCELTOCLOSE:
        if (HWND cancel = GetDlgItem(m_hWnd, IDCANCEL))
            EnableWindow(cancel, FALSE);
        if (HWND ok = GetDlgItem(m_hWnd, IDOK))
            SetWindowTextA(ok, "Close");
        return answer(0);
    case PSM_QUERYSIBLINGS:
        for (const auto& page : m_apPages) {
            if (!page->Window())
                continue;
            if (const LRESULT stop = SendMessageA(page->Window(), PSM_QUERYSIBLINGS, wParam, lParam))
                return answer(stop);
        }
        return answer(0);
    case PSM_RESTARTWINDOWS:
        // The flags only accumulate, and ID_PSREBOOTSYSTEM contains the bit of
        // ID_PSRESTARTWINDOWS, so a reboot request wins in either order.
        m_nRestartFlags |= ID_PSRESTARTWINDOWS;
        return answer(0);
    case PSM_REBOOTSYSTEM:
        m_nRestartFlags |= ID_PSREBOOTSYSTEM;
        return answer(0);
    case PSM_APPLY:
        return answer(CanLeave() && Apply(false));
    case PSM_ADDPAGE: {
        CSheetPage* page = CSheetPage::FromHandle(reinterpret_cast<HPROPSHEETPAGE>(lParam));
        if (!page)
            return answer(FALSE);
        // The sheet owns the page from here on. Its tab goes in at Count() - 1, the index the page
        // has just got, because tab and page indexes must match.
        m_apPages.emplace_back(page);
        if (HWND tabs = Tabs()) {
            TCITEMA item{};
            item.mask = TCIF_TEXT;
            item.pszText = const_cast<char*>(page->Title().c_str());
            SendMessageA(tabs, TCM_INSERTITEMA, Count() - 1, reinterpret_cast<LPARAM>(&item));
        }
        return answer(TRUE);
    }
    case PSM_REMOVEPAGE: {
        const int index = lParam ? IndexOf(reinterpret_cast<HPROPSHEETPAGE>(lParam)) : static_cast<int>(wParam);
        if (index < 0 || index >= Count())
            return answer(0);
        // Removing page 1 of 0 to 2 activates 2 while the indexes still match the tabs, and the
        // decrement after the erase makes it 1. m_nCurrent is -1 before Activate, so if the other
        // page refuses, it does not point at the erased one.
        if (index == m_nCurrent) {
            const int other = index + 1 < Count() ? index + 1 : index - 1;
            m_nCurrent = -1;
            if (other >= 0)
                Activate(other, 0);
        }
        m_apPages.erase(m_apPages.begin() + index);
        if (m_nCurrent > index)
            --m_nCurrent;
        if (HWND tabs = Tabs()) {
            SendMessageA(tabs, TCM_DELETEITEM, index, 0);
            SendMessageA(tabs, TCM_SETCURSEL, m_nCurrent, 0);
        }
        return answer(0);
    }
    default:
        return FALSE;
    }
}

HWND CPropertySheet::Create()
{
    const std::vector<WORD> words = BuildTemplate();
    return CreateDialogIndirectParamA(m_hInstance, reinterpret_cast<LPCDLGTEMPLATEA>(words.data()), m_hParent, SheetProc,
                                      reinterpret_cast<LPARAM>(this));
}

// Returns -1 when no window can be made, the restart flags if a page asked for them, even after
// Cancel, and otherwise m_nResult as Finish stored it. The sheet must not have m_bOwnedByWindow
// set here, because its fields are read after DestroyWindow.
INT_PTR CPropertySheet::RunModal()
{
    HWND owner = m_hParent ? GetAncestor(m_hParent, GA_ROOT) : nullptr;
    if (!Create())
        return -1;
    // An owner that was already disabled, for example by another modal dialog, must stay so
    // afterwards.
    const bool ownerWasEnabled = owner && IsWindowEnabled(owner);
    if (owner)
        EnableWindow(owner, FALSE);
    ShowWindow(m_hWnd, SW_SHOW);
    while (!m_bDone && m_hWnd && IsWindow(m_hWnd)) {
        MSG message{};
        const BOOL got = GetMessageA(&message, nullptr, 0, 0);
        if (got <= 0) {
            if (got == 0)
                PostQuitMessage(static_cast<int>(message.wParam));   // for the loop outside
            break;
        }
        if (!IsSheetMessage(message)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
    }
    // Done before the sheet is destroyed, because a disabled owner could not be activated and
    // Windows would pick another window.
    if (owner && ownerWasEnabled) {
        EnableWindow(owner, TRUE);
        SetActiveWindow(owner);
    }
    if (m_hWnd && IsWindow(m_hWnd))
        DestroyWindow(m_hWnd);
    return m_nRestartFlags ? m_nRestartFlags : m_nResult;
}

} // namespace platform::comctl
