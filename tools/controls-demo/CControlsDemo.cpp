/*
 * Shows a modeless property sheet whose pages try out common controls, image lists, rich edit and
 * the colour dialog. Create prepares the window classes, images and page templates and opens the
 * sheet; a page gets its controls when PageProc receives its WM_INITDIALOG. Later scrolls,
 * notifications and mouse input enter through the static window procedures, which find the object
 * in g_pDemo and call its handlers. These report through SetStatus, whose text PageProc paints at
 * the foot of the page. The caller has to run its messages through PreTranslate and poll Closed,
 * since closing a modeless sheet does not destroy it.
 */
#include "CControlsDemo.h"

#include <commdlg.h>
#include <richedit.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

const char FIELD_CLASS[] = "VantorControlsDemoField";
const char LABEL_CLASS[] = "VantorControlsDemoLabel";
const char SWATCH_CLASS[] = "VantorControlsDemoSwatch";
// Page sizes are in dialog units, which the dialog font scales to pixels; the rectangles given to
// Child are in pixels.
constexpr short PAGE_WIDTH_UNITS = 350;
constexpr short PAGE_HEIGHT_UNITS = 196;
constexpr int BADGE_SIZE = 24;
constexpr UINT_PTR PROGRESS_TIMER = 1;

// One demo per process; its windows reach it here.
CControlsDemo* g_pDemo = nullptr;

// The window is ignored, as there is a single demo. The result is null before Create and after the
// destructor, so callers test it.
CControlsDemo* DemoOf(HWND)
{
    return g_pDemo;
}

// A page's dialog template: a child dialog with a caption (the tab's text)
// in the dialog font, no controls (the page makes them).
std::vector<WORD> PageTemplate(const char* caption)
{
    // The fixed head takes 18 bytes, or 9 words, and the variable part follows as words. "List"
    // gives 9 for the head, 2 for menu and class, 5 for the caption, 1 for the point size and 13
    // for the font name: 30 in all.
    std::vector<WORD> words(sizeof(DLGTEMPLATE) / sizeof(WORD), 0);
    DLGTEMPLATE head{};
    head.style = WS_CHILD | WS_CAPTION | WS_CLIPCHILDREN | DS_CONTROL | DS_SETFONT;
    head.cx = PAGE_WIDTH_UNITS;
    head.cy = PAGE_HEIGHT_UNITS;
    std::memcpy(words.data(), &head, sizeof(head));
    words.push_back(0);   // no menu
    words.push_back(0);   // the dialog class
    // Going through unsigned char keeps a byte above 127 from being sign-extended into a different
    // 16-bit character.
    for (const char* at = caption; *at; ++at)
        words.push_back(static_cast<WORD>(static_cast<unsigned char>(*at)));
    words.push_back(0);
    // The point size and the face name after it are read only because DS_SETFONT is set; the style
    // and these words have to change together.
    words.push_back(8);
    for (const char* at = "MS Shell Dlg"; *at; ++at)
        words.push_back(static_cast<WORD>(*at));
    words.push_back(0);
    return words;
}

// A strip of `count` images of `size` pixels drawn with GDI on black, the
// mask colour: round badges (or squares) in the given colours.
HBITMAP MakeStrip(int size, const std::vector<COLORREF>& colours, bool round)
{
    HDC screen = GetDC(nullptr);
    // The screen DC decides the colour format. A fresh memory DC is monochrome, and so would be a
    // strip made from it.
    HBITMAP strip = CreateCompatibleBitmap(screen, size * static_cast<int>(colours.size()), size);
    ReleaseDC(nullptr, screen);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, strip);
    RECT all{0, 0, size * static_cast<int>(colours.size()), size};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    for (size_t i = 0; i < colours.size(); ++i) {
        const int left = static_cast<int>(i) * size;
        HBRUSH brush = CreateSolidBrush(colours[i]);
        HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
        HGDIOBJ oldBrush = SelectObject(dc, brush);
        HGDIOBJ oldPen = SelectObject(dc, pen);
        // The margin keeps each shape inside its own cell, so nothing spills over when the strip
        // is cut up. For the second 24-pixel badge, left is 24 and the circle lies between x = 25
        // and 47.
        if (round)
            Ellipse(dc, left + 1, 1, left + size - 1, size - 1);
        else
            Rectangle(dc, left + 2, 2, left + size - 2, size - 2);
        // The old objects go back first, since GDI does not delete a brush or pen that is still
        // selected.
        SelectObject(dc, oldBrush);
        SelectObject(dc, oldPen);
        DeleteObject(brush);
        DeleteObject(pen);
    }
    SelectObject(dc, old);
    DeleteDC(dc);
    return strip;
}

// Registering a name twice in one process fails, so a class that is already there is left as it
// is, with its first procedure and brush. `background` is a system colour index; the brush field
// wants it plus one.
void RegisterOnce(const char* name, WNDPROC procedure, int background, UINT style = 0)
{
    WNDCLASSA existing{};
    if (GetClassInfoA(nullptr, name, &existing))
        return;
    WNDCLASSA info{};
    info.style = style;
    info.lpfnWndProc = procedure;
    info.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    info.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(background + 1));
    info.lpszClassName = name;
    RegisterClassA(&info);
}

} // namespace

// The sheet goes first, because its field paints from the badge list and its report control runs
// code from the rich edit module. g_pDemo is cleared last, so window procedures called during the
// destruction still find the object.
CControlsDemo::~CControlsDemo()
{
    if (m_hWnd && IsWindow(m_hWnd))
        DestroyWindow(m_hWnd);
    if (m_hBadges)
        ImageList_Destroy(m_hBadges);
    if (m_hIcons)
        ImageList_Destroy(m_hIcons);
    if (m_hRichEdit)
        FreeLibrary(m_hRichEdit);
    // The tooltip is owned by the sheet and normally goes with it; IsWindow keeps it from being
    // destroyed a second time.
    if (m_hTip && IsWindow(m_hTip))
        DestroyWindow(m_hTip);
    g_pDemo = nullptr;
}

HWND CControlsDemo::Create()
{
    // Set before anything else, because the first page's WM_INITDIALOG arrives while
    // PropertySheetA is still running and PageProc needs the object by then.
    g_pDemo = this;
    INITCOMMONCONTROLSEX init{sizeof(init), ICC_BAR_CLASSES | ICC_TAB_CLASSES | ICC_LISTVIEW_CLASSES
                                                | ICC_PROGRESS_CLASS | ICC_UPDOWN_CLASS};
    InitCommonControlsEx(&init);
    RegisterOnce(FIELD_CLASS, FieldProc, COLOR_WINDOW);
    RegisterOnce(LABEL_CLASS, LabelProc, COLOR_WINDOW);
    RegisterOnce(SWATCH_CLASS, SwatchProc, COLOR_WINDOW);

    const std::vector<COLORREF> badgeColours{RGB(0, 120, 180), RGB(250, 140, 40)};
    HBITMAP badges = MakeStrip(BADGE_SIZE, badgeColours, true);
    m_hBadges = ImageList_Create(BADGE_SIZE, BADGE_SIZE, ILC_MASK | ILC_COLOR32, 2, 0);
    // The list cuts the 48-pixel strip into two 24-pixel images and turns black pixels
    // transparent. It copies the pixels, so the strip can be deleted straight away.
    ImageList_AddMasked(m_hBadges, badges, RGB(0, 0, 0));
    DeleteObject(badges);
    ImageList_SetBkColor(m_hBadges, CLR_NONE);
    HBITMAP icons = MakeStrip(16, {RGB(200, 40, 40), RGB(40, 160, 60), RGB(40, 90, 200), RGB(220, 180, 30)}, false);
    m_hIcons = ImageList_Create(16, 16, ILC_MASK | ILC_COLOR32, 4, 0);
    ImageList_AddMasked(m_hIcons, icons, RGB(0, 0, 0));
    DeleteObject(icons);
    // Loading the module registers the rich edit window class. If that fails the sheet still
    // opens, and BuildText puts a message on its page instead.
    m_hRichEdit = LoadLibraryA("riched32.dll");
    for (int i = 0; i < 16; ++i)
        m_acrCustom[i] = RGB(255, 255, 255);

    const char* titles[PAGE_COUNT] = {"Sliders", "Progress", "List", "Images", "Tabs", "Rich text", "Colour"};
    // The templates are kept in a member because a page record holds only a pointer to its
    // template, and a page may not be created until its tab is first chosen.
    for (const char* title : titles)
        m_aTemplates.push_back(PageTemplate(title));
    for (int i = 0; i < PAGE_COUNT; ++i) {
        PROPSHEETPAGEA page{};
        page.dwSize = sizeof(page);
        page.dwFlags = PSP_DLGINDIRECT;
        page.pResource = reinterpret_cast<LPCDLGTEMPLATE>(m_aTemplates[static_cast<size_t>(i)].data());
        page.pfnDlgProc = PageProc;
        // The index travels with the page record and comes back in WM_INITDIALOG, where PageProc
        // uses it to tell which page it has been given.
        page.lParam = i;
        m_aRecords.push_back(page);
    }
    PROPSHEETHEADERA header{};
    header.dwSize = sizeof(header);
    // PSH_MODELESS makes PropertySheetA return the sheet's window at once instead of running its
    // own message loop.
    header.dwFlags = PSH_PROPSHEETPAGE | PSH_MODELESS | PSH_NOAPPLYNOW;
    header.pszCaption = "Common controls";
    header.nPages = PAGE_COUNT;
    header.ppsp = m_aRecords.data();
    m_hWnd = reinterpret_cast<HWND>(PropertySheetA(&header));
    // A failed call may return -1 as well as null. Both become null, the value that Closed and
    // PreTranslate take to mean there is no sheet.
    if (!m_hWnd || m_hWnd == reinterpret_cast<HWND>(-1)) {
        m_hWnd = nullptr;
        return nullptr;
    }
    UpdateWindow(m_hWnd);
    return m_hWnd;
}

// Once the user has closed a modeless sheet, it answers PSM_GETCURRENTPAGEHWND with null but its
// window still exists. This call destroys it then, and later calls keep returning true.
bool CControlsDemo::Closed()
{
    if (!m_hWnd)
        return true;
    if (SendMessageA(m_hWnd, PSM_GETCURRENTPAGEHWND, 0, 0))
        return false;
    DestroyWindow(m_hWnd);
    m_hWnd = nullptr;
    return true;
}

// Fills one page. The Build methods take their parent from m_ahPages, so PageProc stores the
// handle there before calling this.
void CControlsDemo::BuildPage(int page)
{
    switch (page) {
    case PAGE_SLIDERS: BuildSliders(); break;
    case PAGE_PROGRESS: BuildProgress(); break;
    case PAGE_LIST: BuildList(); break;
    case PAGE_IMAGES: BuildImages(); break;
    case PAGE_TABS: BuildTabs(); break;
    case PAGE_TEXT: BuildText(); break;
    case PAGE_COLOUR: BuildColour(); break;
    default: break;
    }
}

// Gives -1 for a window that is not recorded yet, as happens with messages a dialog receives
// before WM_INITDIALOG.
int CControlsDemo::PageIndex(HWND page) const
{
    for (int i = 0; i < PAGE_COUNT; ++i) {
        if (m_ahPages[i] == page)
            return i;
    }
    return -1;
}

// Searches the pages in order and then the sheet itself, so an id must be unique across all pages.
// A page that has not been created yields nothing and is passed over.
HWND CControlsDemo::Control(int id) const
{
    for (HWND page : m_ahPages) {
        if (HWND found = GetDlgItem(page, id))
            return found;
    }
    return GetDlgItem(m_hWnd, id);
}

// `rect` holds edges, not a size: RECT{20, 20, 300, 60} makes a control 280 wide and 40 high.
HWND CControlsDemo::Child(HWND parent, const char* className, DWORD style, RECT rect, int id, const char* text)
{
    return CreateWindowExA(0, className, text, WS_CHILD | WS_VISIBLE | style, rect.left, rect.top,
                           rect.right - rect.left, rect.bottom - rect.top, parent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
}

void CControlsDemo::BuildSliders()
{
    HWND page = m_ahPages[PAGE_SLIDERS];
    // One tooltip serves all the sliders. Its owner is the page's parent, the sheet, so it stays
    // above the sheet and is destroyed with it.
    if (!m_hTip) {
        m_hTip = CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASS, nullptr, WS_POPUP | TTS_ALWAYSTIP, 0, 0, 0, 0,
                                 GetParent(page), nullptr, nullptr, nullptr);
        SendMessageA(m_hTip, TTM_SETDELAYTIME, TTDT_INITIAL, 400);
        SendMessageA(m_hTip, TTM_SETDELAYTIME, TTDT_AUTOPOP, 2000);
        SendMessageA(m_hTip, TTM_SETDELAYTIME, TTDT_RESHOW, 100);
        SendMessageA(m_hTip, TTM_SETTIPBKCOLOR, RGB(55, 68, 89), 0);
        SendMessageA(m_hTip, TTM_SETTIPTEXTCOLOR, RGB(250, 182, 107), 0);
    }
    HWND horizontal = Child(page, TRACKBAR_CLASS, TBS_AUTOTICKS | TBS_BOTH | WS_TABSTOP, RECT{20, 20, 300, 60}, ID_SLIDER_H);
    SendMessageA(horizontal, TBM_SETRANGE, TRUE, MAKELONG(0, 100));
    SendMessageA(horizontal, TBM_SETTICFREQ, 10, 0);
    SendMessageA(horizontal, TBM_SETPOS, TRUE, 40);
    HWND fader = Child(page, TRACKBAR_CLASS, TBS_VERT | TBS_BOTH | TBS_AUTOTICKS | WS_TABSTOP, RECT{340, 16, 380, 290}, ID_SLIDER_V);
    // A fader step is 0.2 dB downwards, as UpdateSliderTip shows it, so 450 is -90 dB. A line of 5
    // moves 1 dB; a page, like the tick spacing, is 30 steps or 6 dB.
    SendMessageA(fader, TBM_SETRANGE, TRUE, MAKELONG(0, 450));
    SendMessageA(fader, TBM_SETTICFREQ, 30, 0);
    SendMessageA(fader, TBM_SETLINESIZE, 0, 5);
    SendMessageA(fader, TBM_SETPAGESIZE, 0, 30);
    HWND meter = Child(page, TRACKBAR_CLASS, TBS_VERT | TBS_ENABLESELRANGE | TBS_AUTOTICKS | WS_TABSTOP,
                       RECT{420, 16, 470, 290}, ID_SLIDER_SEL);
    SendMessageA(meter, TBM_SETRANGE, TRUE, MAKELONG(0, 100));
    SendMessageA(meter, TBM_SETTICFREQ, 10, 0);
    SendMessageA(meter, TBM_SETSEL, TRUE, MAKELONG(30, 80));
    SendMessageA(meter, TBM_SETPOS, TRUE, 55);
    for (HWND slider : {horizontal, fader, meter}) {
        TOOLINFOA tool{};
        tool.cbSize = sizeof(tool);
        // With TTF_IDISHWND the id is the slider's own handle, and TTF_SUBCLASS lets the tooltip
        // watch the slider's mouse messages without any relaying from here.
        tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
        tool.hwnd = page;
        tool.uId = reinterpret_cast<UINT_PTR>(slider);
        tool.lpszText = const_cast<char*>("");
        SendMessageA(m_hTip, TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&tool));
        UpdateSliderTip(slider);
    }
    SetStatus(PAGE_SLIDERS, "Drag a thumb, click beside it, or use the arrow keys.");
}

// Writes the slider's position into its tip. Only the fader is scaled to decibels: position 30
// reads "-6.0 dB" there and "Position 30" on the other two.
void CControlsDemo::UpdateSliderTip(HWND slider)
{
    char text[64];
    const LRESULT position = SendMessageA(slider, TBM_GETPOS, 0, 0);
    if (GetDlgCtrlID(slider) == ID_SLIDER_V)
        std::snprintf(text, sizeof(text), "%2.1f dB", -static_cast<double>(position) * 0.2);
    else
        std::snprintf(text, sizeof(text), "Position %ld", static_cast<long>(position));
    // Compared first, as a page that refreshes its tips on a timer does.
    char shown[64] = {};
    // Page and slider handle together identify the tool and must match what BuildSliders
    // registered, or the tooltip finds no entry.
    TOOLINFOA tool{};
    tool.cbSize = sizeof(tool);
    tool.hwnd = GetParent(slider);
    tool.uId = reinterpret_cast<UINT_PTR>(slider);
    tool.lpszText = shown;
    SendMessageA(m_hTip, TTM_GETTEXT, sizeof(shown), reinterpret_cast<LPARAM>(&tool));
    // An unchanged text is not sent again, which spares a visible tip a needless redraw.
    if (std::string(shown) == text)
        return;
    tool.lpszText = text;
    SendMessageA(m_hTip, TTM_UPDATETIPTEXT, 0, reinterpret_cast<LPARAM>(&tool));
}

void CControlsDemo::BuildProgress()
{
    HWND page = m_ahPages[PAGE_PROGRESS];
    // Every 100 ms PageProc advances the block bar by its step of 2. Over the default range of 0
    // to 100 that takes 50 ticks, about five seconds, before it starts again.
    SetTimer(page, PROGRESS_TIMER, 100, nullptr);
    HWND blocks = Child(page, PROGRESS_CLASS, 0, RECT{20, 30, 320, 52}, ID_PROGRESS_BLOCKS);
    SendMessageA(blocks, PBM_SETSTEP, 2, 0);
    HWND smooth = Child(page, PROGRESS_CLASS, PBS_SMOOTH, RECT{20, 80, 320, 96}, ID_PROGRESS_SMOOTH);
    SendMessageA(smooth, PBM_SETPOS, 50, 0);
    HWND vertical = Child(page, PROGRESS_CLASS, PBS_VERTICAL | PBS_SMOOTH, RECT{360, 30, 380, 280}, ID_PROGRESS_VERTICAL);
    SendMessageA(vertical, PBM_SETPOS, 50, 0);
    // The label must be created directly before the up-down: UDS_AUTOBUDDY takes the preceding
    // window as its buddy, and UDS_SETBUDDYINT then writes the position into it.
    Child(page, LABEL_CLASS, WS_BORDER, RECT{20, 130, 100, 152}, ID_SPIN_BUDDY, "50");
    HWND spin = Child(page, UPDOWN_CLASS, UDS_AUTOBUDDY | UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_ARROWKEYS | WS_TABSTOP,
                      RECT{0, 0, 16, 22}, ID_SPIN);
    SendMessageA(spin, UDM_SETRANGE32, 0, 100);
    SendMessageA(spin, UDM_SETPOS32, 0, 50);
    SetStatus(PAGE_PROGRESS, "The arrows set the smooth and the vertical bar.");
}

void CControlsDemo::BuildList()
{
    HWND page = m_ahPages[PAGE_LIST];
    HWND list = Child(page, WC_LISTVIEW, LVS_LIST | LVS_SORTASCENDING | LVS_SHOWSELALWAYS | WS_TABSTOP | WS_BORDER,
                      RECT{20, 20, 500, 250}, ID_LIST);
    SendMessageA(list, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(m_hIcons));
    const char* names[] = {"CD 1/2 In", "Line In", "Phono/Mic In", "Digital In", "Wave Play", "Front", "Rear",
                           "Center", "LFE", "Master", "Monitor", "S/PDIF Out", "Record", "Aux", "Synth", "Video"};
    int n = 0;
    // Sixteen names with five copies each make 80 items, enough to need several columns.
    for (const char* name : names) {
        for (int copy = 1; copy <= 5; ++copy) {
            char text[48];
            std::snprintf(text, sizeof(text), "%s %d", name, copy);
            LVITEMA item{};
            item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
            // As the list sorts by text, this index does not fix where the item ends up. lParam
            // keeps the insertion number.
            item.iItem = n;
            item.pszText = text;
            item.iImage = n % 4;
            // The counter moves on here, so the index and the image above have to be set first.
            // Images cycle through 0 to 3.
            item.lParam = n++;
            SendMessageA(list, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&item));
        }
    }
    SetStatus(PAGE_LIST, "Click, Ctrl+click, Shift+click; arrows, Home, End, typing.");
}

void CControlsDemo::BuildImages()
{
    HWND page = m_ahPages[PAGE_IMAGES];
    Child(page, FIELD_CLASS, WS_BORDER, RECT{20, 20, 320, 270}, ID_FIELD);
    SetStatus(PAGE_IMAGES, "Drag the blue badge inside the field.");
}

void CControlsDemo::BuildTabs()
{
    HWND page = m_ahPages[PAGE_TABS];
    const char* names[] = {"Mixer", "Surround", "Settings", "About", "Inputs", "Outputs", "Clock", "Monitor"};
    struct {
        int id;
        DWORD style;
        RECT rect;
    } const rows[] = {
        {ID_TABS_ROW, 0, RECT{20, 16, 230, 90}},
        {ID_TABS_ROWS, TCS_MULTILINE, RECT{280, 16, 500, 150}},
        {ID_TABS_BUTTONS, TCS_BUTTONS, RECT{20, 170, 500, 230}},
    };
    for (const auto& row : rows) {
        HWND tabs = Child(page, WC_TABCONTROL, row.style | WS_TABSTOP, row.rect, row.id);
        // The button row gets the first four names and the others all eight. "About" is the
        // fourth, so it is present in each control and OnPageNotify can refuse to leave it in any
        // of them.
        for (int i = 0; i < (row.id == ID_TABS_BUTTONS ? 4 : 8); ++i) {
            TCITEMA item{};
            item.mask = TCIF_TEXT;
            item.pszText = const_cast<char*>(names[i]);
            SendMessageA(tabs, TCM_INSERTITEM, i, reinterpret_cast<LPARAM>(&item));
        }
    }
    SetStatus(PAGE_TABS, "One row scrolls with its arrows; \"About\" refuses to be left.");
}

void CControlsDemo::BuildText()
{
    HWND page = m_ahPages[PAGE_TEXT];
    HWND report = Child(page, RICHEDIT_CLASS10A, ES_MULTILINE | ES_READONLY | WS_BORDER | WS_TABSTOP,
                        RECT{20, 16, 500, 270}, ID_REPORT);
    // Creation fails when the rich edit class was not registered, and the formatting below would
    // have no window to act on.
    if (!report) {
        SetStatus(PAGE_TEXT, "The rich edit module is missing.");
        return;
    }
    const char* text = "\nVantor Control Panel\n\nProgram\t1.0.0.1\tvantor\nAPI\t1.0.0.1\tlibVantorApi.so\n"
                       "Driver\t2.3.0.0\tsimulated card\n\n\nSystem Information\nWindows\tNT 5.1\n"
                       "DirectX\t8.1\nPlayback\tVantor Wave\nRecording\tVantor Wave\n";
    SendMessageA(report, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
    SendMessageA(report, EM_SETBKGNDCOLOR, 0, RGB(55, 68, 89));
    CHARFORMATA colour{};
    colour.cbSize = sizeof(colour);
    colour.dwMask = CFM_COLOR;
    colour.crTextColor = RGB(250, 182, 107);
    SendMessageA(report, EM_SETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&colour));
    // The range 0 to -1 selects the whole text. Paragraph formatting applies to the selection, so
    // this has to come before EM_SETPARAFORMAT.
    CHARRANGE all{0, -1};
    SendMessageA(report, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&all));
    PARAFORMAT paragraph{};
    paragraph.cbSize = sizeof(paragraph);
    paragraph.dwMask = PFM_STARTINDENT | PFM_TABSTOPS;
    // Indents and tab stops are in twips, 1440 to the inch, so 500 is roughly a third of an inch.
    paragraph.dxStartIndent = 500;
    paragraph.cTabCount = 2;
    paragraph.rgxTabs[0] = 2100;
    paragraph.rgxTabs[1] = 4500;
    SendMessageA(report, EM_SETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&paragraph));
    CHARFORMATA bold{};
    bold.cbSize = sizeof(bold);
    bold.dwMask = CFM_BOLD;
    bold.dwEffects = CFE_BOLD;
    PARAFORMAT centre{};
    centre.cbSize = sizeof(centre);
    centre.dwMask = PFM_ALIGNMENT;
    centre.wAlignment = PFA_CENTER;
    for (const auto& [first, last] : {std::pair{1, 3}, std::pair{8, 9}}) {
        CHARRANGE range{static_cast<LONG>(SendMessageA(report, EM_LINEINDEX, first, 0)),
                        static_cast<LONG>(SendMessageA(report, EM_LINEINDEX, last, 0))};
        SendMessageA(report, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
        SendMessageA(report, EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&bold));
        SendMessageA(report, EM_SETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&centre));
    }
    // Puts the caret back at the start, so the page does not open with the last heading selected.
    CHARRANGE start{0, 0};
    SendMessageA(report, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&start));
    SetStatus(PAGE_TEXT, "Select with the mouse or Shift+arrows; Ctrl+C copies.");
}

void CControlsDemo::BuildColour()
{
    Child(m_ahPages[PAGE_COLOUR], SWATCH_CLASS, WS_BORDER | WS_TABSTOP, RECT{20, 20, 140, 80}, ID_SWATCH);
    SetStatus(PAGE_COLOUR, "Click the swatch (or press Space on it) to choose its colour.");
}

// Runs the colour dialog, starting from the current swatch colour. The custom colours live in a
// member, so those defined in one call are offered again in the next. A zero result covers
// cancelling as well as failure, and leaves the swatch unchanged.
void CControlsDemo::ChooseSwatchColour()
{
    CHOOSECOLORA choose{};
    choose.lStructSize = sizeof(choose);
    choose.hwndOwner = m_hWnd;
    choose.rgbResult = m_crSwatch;
    choose.lpCustColors = m_acrCustom;
    choose.Flags = CC_RGBINIT | CC_FULLOPEN;
    if (ChooseColorA(&choose)) {
        m_crSwatch = choose.rgbResult;
        InvalidateRect(Control(ID_SWATCH), nullptr, TRUE);
        char text[64];
        std::snprintf(text, sizeof(text), "Chosen: red %d, green %d, blue %d", GetRValue(m_crSwatch),
                      GetGValue(m_crSwatch), GetBValue(m_crSwatch));
        SetStatus(PAGE_COLOUR, text);
    } else {
        SetStatus(PAGE_COLOUR, "Cancelled.");
    }
}

// Stores the text even when the page does not exist yet; it is then drawn with the first paint.
// The background is erased as well, since the status is drawn transparently and would otherwise
// lie over the old one.
void CControlsDemo::SetStatus(EPage page, const std::string& text)
{
    m_astrStatus[page] = text;
    if (m_ahPages[page])
        InvalidateRect(m_ahPages[page], nullptr, TRUE);
}

// A true result means the sheet has already handled the message, for example as Tab or an arrow
// key, and the caller must not translate or dispatch it again.
bool CControlsDemo::PreTranslate(MSG& message)
{
    return m_hWnd && SendMessageA(m_hWnd, PSM_ISDIALOGMESSAGE, 0, reinterpret_cast<LPARAM>(&message)) != 0;
}

// Handles a scroll from a slider or the up-down. All three sliders are read again for the status,
// while only the tip of the one that moved is updated.
void CControlsDemo::OnPageScroll(EPage page, HWND control)
{
    const int id = GetDlgCtrlID(control);
    char text[128];
    if (page == PAGE_SLIDERS) {
        UpdateSliderTip(control);
        std::snprintf(text, sizeof(text), "Horizontal %ld, fader %ld, meter %ld",
                      static_cast<long>(SendMessageA(Control(ID_SLIDER_H), TBM_GETPOS, 0, 0)),
                      static_cast<long>(SendMessageA(Control(ID_SLIDER_V), TBM_GETPOS, 0, 0)),
                      static_cast<long>(SendMessageA(Control(ID_SLIDER_SEL), TBM_GETPOS, 0, 0)));
        SetStatus(page, text);
    } else if (page == PAGE_PROGRESS && id == ID_SPIN) {
        // The position is read from the control rather than from the scroll message, whose
        // position field has only 16 bits.
        const LRESULT position = SendMessageA(control, UDM_GETPOS32, 0, 0);
        SendMessageA(Control(ID_PROGRESS_SMOOTH), PBM_SETPOS, static_cast<WPARAM>(position), 0);
        SendMessageA(Control(ID_PROGRESS_VERTICAL), PBM_SETPOS, static_cast<WPARAM>(position), 0);
        std::snprintf(text, sizeof(text), "Up-down at %ld", static_cast<long>(position));
        SetStatus(page, text);
    }
}

LRESULT CControlsDemo::OnPageNotify(EPage page, const NMHDR& header)
{
    // This arrives for each item whose state changes, so one click may bring several. Count and
    // focus are asked for afresh each time, and the last notification leaves the final figures.
    if (page == PAGE_LIST && header.code == LVN_ITEMCHANGED) {
        HWND list = header.hwndFrom;
        char text[128];
        // Starting from -1 searches from the first item. Without a focused item the answer is -1
        // and the name stays empty.
        const LRESULT focus = SendMessageA(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED);
        char name[64] = {};
        if (focus >= 0) {
            LVITEMA item{};
            item.pszText = name;
            item.cchTextMax = sizeof(name);
            SendMessageA(list, LVM_GETITEMTEXT, static_cast<WPARAM>(focus), reinterpret_cast<LPARAM>(&item));
        }
        std::snprintf(text, sizeof(text), "%ld selected, focus on \"%s\"",
                      static_cast<long>(SendMessageA(list, LVM_GETSELECTEDCOUNT, 0, 0)), name);
        SetStatus(page, text);
    }
    if (page == PAGE_TABS && header.code == TCN_SELCHANGING) {
        // The "About" tab keeps the selection: a page that refuses to be left.
        TCITEMA item{};
        char name[32] = {};
        item.mask = TCIF_TEXT;
        item.pszText = name;
        item.cchTextMax = sizeof(name);
        // TCN_SELCHANGING comes before the switch, so the current selection is still the tab being
        // left, not the one clicked.
        SendMessageA(header.hwndFrom, TCM_GETITEM, SendMessageA(header.hwndFrom, TCM_GETCURSEL, 0, 0),
                     reinterpret_cast<LPARAM>(&item));
        const bool refuse = std::string(name) == "About";
        SetStatus(page, refuse ? "\"About\" refused the change." : "Tab changed.");
        // A nonzero answer blocks the change. PageProc passes it on as the message result.
        return refuse ? 1 : 0;
    }
    return 0;
}

// --- The image field ---

void CControlsDemo::FieldButtonDown(POINT client)
{
    // The badge position is its centre, and the hit area is the square of 24 pixels around it with
    // the far edges excluded: for a centre at 100, x = 88 to 111 counts.
    const int half = BADGE_SIZE / 2;
    if (client.x < m_ptBadge.x - half || client.x >= m_ptBadge.x + half || client.y < m_ptBadge.y - half
        || client.y >= m_ptBadge.y + half)
        return;
    HWND field = Control(ID_FIELD);
    SetCapture(field);
    m_bDragging = true;
    // The badge leaves its place and travels as the drag image.
    InvalidateRect(field, nullptr, TRUE);
    // Painted at once, with m_bDragging already set, so PaintField leaves the badge out. The drag
    // image must go over a clean field, because DragEnter locks the window against updates.
    UpdateWindow(field);
    // The hot spot is the middle of the badge, so the image is centred on the pointer.
    ImageList_BeginDrag(m_hBadges, 0, half, half);
    RECT window{};
    GetWindowRect(field, &window);
    POINT screen = client;
    ClientToScreen(field, &screen);
    // Drag positions count from the window's outer corner, not from the client area. The route
    // through screen coordinates adds the border: with a 1-pixel border, client (50, 60) becomes
    // (51, 61).
    ImageList_DragEnter(field, screen.x - window.left, screen.y - window.top);
    SetStatus(PAGE_IMAGES, "Dragging: the field is locked until the drop.");
}

void CControlsDemo::FieldMouseMove(POINT client)
{
    if (!m_bDragging)
        return;
    HWND field = Control(ID_FIELD);
    RECT inside{};
    GetClientRect(field, &inside);
    // With the mouse captured the pointer can leave the field. Clamping to the last client pixel
    // keeps the badge's centre inside.
    client.x = std::clamp<LONG>(client.x, 0, inside.right - 1);
    client.y = std::clamp<LONG>(client.y, 0, inside.bottom - 1);
    RECT window{};
    GetWindowRect(field, &window);
    POINT screen = client;
    ClientToScreen(field, &screen);
    ImageList_DragMove(screen.x - window.left, screen.y - window.top);
}

void CControlsDemo::FieldButtonUp(POINT client)
{
    if (!m_bDragging)
        return;
    HWND field = Control(ID_FIELD);
    // The drag image is removed and the window unlocked before the field is invalidated, so the
    // repaint can show the badge at its new place.
    ImageList_DragLeave(field);
    ImageList_EndDrag();
    // Cleared before the repaint, as PaintField draws the resting badge only when no drag is going
    // on.
    m_bDragging = false;
    ReleaseCapture();
    RECT inside{};
    GetClientRect(field, &inside);
    // The release point is clamped like the moves, so a drop outside the field lands on its
    // nearest edge and the badge can still be grabbed.
    m_ptBadge = POINT{std::clamp<LONG>(client.x, 0, inside.right - 1), std::clamp<LONG>(client.y, 0, inside.bottom - 1)};
    InvalidateRect(field, nullptr, TRUE);
    char text[64];
    std::snprintf(text, sizeof(text), "Dropped at %ld, %ld.", static_cast<long>(m_ptBadge.x), static_cast<long>(m_ptBadge.y));
    SetStatus(PAGE_IMAGES, text);
}

void CControlsDemo::PaintField(HDC dc)
{
    const int half = BADGE_SIZE / 2;
    // The four drawing modes along the bottom, over a striped background.
    RECT stripes{10, 200, 290, 240};
    HBRUSH shade = CreateSolidBrush(GetSysColor(COLOR_BTNSHADOW));
    // Stripes 4 pixels wide at a step of 8 leave equal gaps, where the difference between a
    // transparent and a filled background can be seen.
    for (int x = stripes.left; x < stripes.right; x += 8) {
        RECT stripe{x, stripes.top, x + 4, stripes.bottom};
        FillRect(dc, &stripe, shade);
    }
    DeleteObject(shade);
    struct {
        UINT style;
        COLORREF background;
    } const modes[] = {{ILD_NORMAL, CLR_NONE}, {ILD_NORMAL, RGB(255, 255, 255)}, {ILD_TRANSPARENT, RGB(255, 255, 255)},
                       {ILD_BLEND50, CLR_NONE}};
    for (int i = 0; i < 4; ++i) {
        // The background colour belongs to the whole list, not to one image, so each mode sets its
        // own and CLR_NONE is restored afterwards; otherwise the blue badge would be affected too.
        ImageList_SetBkColor(m_hBadges, modes[i].background);
        ImageList_Draw(m_hBadges, 1, dc, 30 + i * 64, 208, modes[i].style);
    }
    ImageList_SetBkColor(m_hBadges, CLR_NONE);
    if (!m_bDragging)
        ImageList_Draw(m_hBadges, 0, dc, m_ptBadge.x - half, m_ptBadge.y - half, ILD_NORMAL);
}

// --- Window procedures ---

INT_PTR CALLBACK CControlsDemo::PageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    CControlsDemo* demo = DemoOf(window);
    if (!demo)
        return FALSE;
    if (message == WM_INITDIALOG) {
        // For a property page lParam points to its page record, and the record's own lParam is the
        // index Create stored.
        const int index = static_cast<int>(reinterpret_cast<const PROPSHEETPAGEA*>(lParam)->lParam);
        demo->m_ahPages[index] = window;
        demo->BuildPage(index);
        return TRUE;
    }
    const int page = demo->PageIndex(window);
    if (page < 0)
        return FALSE;
    switch (message) {
    case WM_HSCROLL:
    case WM_VSCROLL:
        // A zero lParam means the page's own scroll bar rather than a control, and there is no
        // handle to pass on.
        if (lParam)
            demo->OnPageScroll(static_cast<EPage>(page), reinterpret_cast<HWND>(lParam));
        return TRUE;
    case WM_NOTIFY:
        // A dialog procedure's return value only says that the message was handled. The real
        // answer goes into DWLP_MSGRESULT; without it a refused tab change would go through.
        SetWindowLongPtrA(window, DWLP_MSGRESULT,
                          demo->OnPageNotify(static_cast<EPage>(page), *reinterpret_cast<const NMHDR*>(lParam)));
        return TRUE;
    case WM_TIMER:
        if (wParam == PROGRESS_TIMER)
            SendMessageA(demo->Control(ID_PROGRESS_BLOCKS), PBM_STEPIT, 0, 0);
        return TRUE;
    case WM_PAINT: {
        PAINTSTRUCT paint{};
        HDC dc = BeginPaint(window, &paint);
        RECT client{};
        GetClientRect(window, &client);
        RECT status{16, client.bottom - 24, client.right - 8, client.bottom - 4};
        SetBkMode(dc, TRANSPARENT);
        HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
        DrawTextA(dc, demo->m_astrStatus[page].c_str(), -1, &status, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
        SelectObject(dc, old);
        EndPaint(window, &paint);
        return TRUE;
    }
    default:
        return FALSE;
    }
}

LRESULT CALLBACK CControlsDemo::FieldProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    CControlsDemo* demo = DemoOf(window);
    // These macros keep the sign, which matters during a captured drag: left of or above the field
    // the coordinates are negative. The point has meaning only for the mouse messages below.
    const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    switch (message) {
    case WM_LBUTTONDOWN:
        if (demo)
            demo->FieldButtonDown(point);
        return 0;
    case WM_MOUSEMOVE:
        if (demo)
            demo->FieldMouseMove(point);
        return 0;
    case WM_LBUTTONUP:
        if (demo)
            demo->FieldButtonUp(point);
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT paint{};
        HDC dc = BeginPaint(window, &paint);
        if (demo)
            demo->PaintField(dc);
        EndPaint(window, &paint);
        return 0;
    }
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

LRESULT CALLBACK CControlsDemo::SwatchProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    CControlsDemo* demo = DemoOf(window);
    switch (message) {
    case WM_LBUTTONUP:
        if (demo)
            demo->ChooseSwatchColour();
        return 0;
    case WM_LBUTTONDOWN:
        // A plain window does not take the focus when clicked, and without it the Space key would
        // not arrive here.
        SetFocus(window);
        return 0;
    // Acting on the release means that a held key, which repeats only its key-down message, opens
    // the dialog once.
    case WM_KEYUP:
        if (demo && wParam == VK_SPACE)
            demo->ChooseSwatchColour();
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT paint{};
        HDC dc = BeginPaint(window, &paint);
        RECT client{};
        GetClientRect(window, &client);
        HBRUSH brush = CreateSolidBrush(demo ? demo->m_crSwatch : RGB(0, 0, 0));
        FillRect(dc, &client, brush);
        DeleteObject(brush);
        EndPaint(window, &paint);
        return 0;
    }
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

LRESULT CALLBACK CControlsDemo::LabelProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_PAINT) {
        PAINTSTRUCT paint{};
        HDC dc = BeginPaint(window, &paint);
        RECT client{};
        GetClientRect(window, &client);
        char text[64] = {};
        // At most 63 characters are drawn; longer text is cut to fit the buffer.
        GetWindowTextA(window, text, sizeof(text));
        client.left += 4;
        SetBkMode(dc, TRANSPARENT);
        HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
        DrawTextA(dc, text, -1, &client, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
        SelectObject(dc, old);
        EndPaint(window, &paint);
        return 0;
    }
    if (message == WM_SETTEXT) {
        // The default procedure stores the text but does not redraw the client area, so the label
        // invalidates itself afterwards. This is how a number written by the up-down becomes
        // visible.
        const LRESULT result = DefWindowProcA(window, message, wParam, lParam);
        InvalidateRect(window, nullptr, TRUE);
        return result;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}
