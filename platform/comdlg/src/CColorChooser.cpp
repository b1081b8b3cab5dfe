// The colour chooser, in sections: building the window and its parts, the
// state (current colour, numbers, swatches), the keyboard and the modal
// loop, the window procedures with the parts' mouse and keys, drawing.
#include "CColorChooser.h"

#include <dlgs.h>
#include <platform/classic_look.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace platform::comdlg {

namespace look = platform::comctl::look;

namespace {

// Runs a modal colour chooser out of one popup frame and a set of child parts, which this code
// lays out, paints and handles itself. The frame and its parts find their chooser object through a
// window property, and input on a part ends in a change of the current colour, a command or a
// focus move. The current colour is held twice, as RGB and as hue, luminance and saturation, and
// the two are updated together before the parts showing them are invalidated. Run builds the
// window, loops until a result is set, and tears the window down; the caller's record receives the
// colours when the result is Chosen.
const char FRAME_CLASS[] = "PlatformColorChooser";
const char PART_CLASS[] = "PlatformColorChooserPart";
// A cell is 20 by 16 pixels on a pitch of 24 by 20, which leaves a gap of 4 both ways. The
// selection ring and the hit test each take 2 pixels of that gap on every side, so these sizes
// must change together.
constexpr int CELL_WIDTH = 20;
constexpr int CELL_HEIGHT = 16;
constexpr int CELL_PITCH_X = 24;
constexpr int CELL_PITCH_Y = 20;
constexpr int GRID_MARGIN = 2;
// Counts pixels for both the rainbow and the luminance bar, so one formula converts y for either.
// Their parts are 4 larger, which leaves 2 pixels on each side for the sunken edge.
constexpr int RAINBOW_SIZE = 176;
constexpr int COMPACT_WIDTH = 214;
constexpr int FULL_WIDTH = 440;
constexpr int CLIENT_HEIGHT = 290;
constexpr int CUSTOM_COUNT = 16;
// The same property name is set on the frame and on its parts, and both window procedures look up
// their object with it.
const char CHOOSER_PROPERTY[] = "platform.colorchooser";

// The order is shared with NUMBER_LABELS, with the values in ShowNumbers and with the layout,
// where i / 3 is the column and i % 3 the row. Index 4, green, lands in column 1, row 1.
// Reordering one list means reordering the others.
const int NUMBER_IDS[] = {COLOR_HUE, COLOR_SAT, COLOR_LUM, COLOR_RED, COLOR_GREEN, COLOR_BLUE};
const char* const NUMBER_LABELS[] = {"Hu&e:", "&Sat:", "&Lum:", "&Red:", "&Green:", "Bl&ue:"};

bool IsNumber(int id)
{
    // Relies on the six ids being consecutive from hue to blue; PartKey leans on the same order to
    // tell the first three from the last three.
    return id >= COLOR_HUE && id <= COLOR_BLUE;
}

bool IsButton(int id)
{
    return id == IDOK || id == IDCANCEL || id == COLOR_MIX || id == COLOR_ADD || id == pshHelp;
}

void Fill(HDC dc, const RECT& rect, COLORREF colour)
{
    look::FillSolid(dc, rect, colour);
}

// Draws the edge and hands back the area left inside it, which callers then fill, so the edge is
// not painted over.
RECT Sunken(HDC dc, const RECT& rect)
{
    return look::Edge(dc, rect, look::EEdge::Sunken);
}

void Text(HDC dc, const char* text, RECT rect, UINT format, HFONT font, COLORREF colour)
{
    look::Label(dc, text, rect, format, colour, font);
}

void RegisterClasses(WNDPROC frame, WNDPROC part)
{
    WNDCLASSA existing{};
    // The classes stay registered after a chooser closes, so a second one in the same process
    // finds them and skips this step.
    if (!GetClassInfoA(nullptr, FRAME_CLASS, &existing)) {
        WNDCLASSA info{};
        info.lpfnWndProc = frame;
        info.hCursor = LoadCursorA(nullptr, IDC_ARROW);
        // The class brush may be given as a system colour index plus one; the one keeps index 0
        // apart from a null brush.
        info.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        info.lpszClassName = FRAME_CLASS;
        RegisterClassA(&info);
    }
    if (!GetClassInfoA(nullptr, PART_CLASS, &existing)) {
        // No background brush is set, because a part answers WM_ERASEBKGND itself and covers its
        // whole area when it paints.
        WNDCLASSA info{};
        info.lpfnWndProc = part;
        info.hCursor = LoadCursorA(nullptr, IDC_ARROW);
        info.lpszClassName = PART_CLASS;
        RegisterClassA(&info);
    }
}

} // namespace

// Keeps a reference to the caller's record, which must therefore outlive this object. lpCustColors
// has to point at 16 readable colours already, since they are copied here. Edits go to the copy,
// so a cancel leaves the caller's array as it was.
CColorChooser::CColorChooser(CHOOSECOLORA& request) : m_request(request)
{
    for (int i = 0; i < CUSTOM_COUNT; ++i)
        m_acrCustom[i] = request.lpCustColors[i] & 0x00FFFFFF;
}

CColorChooser::~CColorChooser()
{
    // Run clears m_hWnd when it ends, so this acts when a window was made but Run did not finish.
    // The window has to go before the object does, as its property still points here.
    if (m_hWnd && IsWindow(m_hWnd))
        DestroyWindow(m_hWnd);
    // The rainbow bitmap is the one drawing object owned here; m_hFont is a stock font and is not
    // deleted.
    if (m_hRainbow)
        DeleteObject(m_hRainbow);
}

// --- Building ---

HWND CColorChooser::Part(int id, const char* className, const char* text, RECT rect, DWORD style)
{
    // The id travels in the menu argument, as Windows expects for child windows, and GetDlgItem
    // and GetDlgCtrlID find the part by it later.
    HWND part = CreateWindowExA(0, className, text, WS_CHILD | WS_VISIBLE | style, rect.left, rect.top,
                                rect.right - rect.left, rect.bottom - rect.top, m_hWnd,
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
    if (part) {
        // Messages sent during CreateWindowExA arrive before this property exists, so PartProc
        // passes them to the default procedure, which also stores the initial text.
        SetPropA(part, CHOOSER_PROPERTY, this);
        SendMessageA(part, WM_SETFONT, reinterpret_cast<WPARAM>(m_hFont), FALSE);
    }
    return part;
}

// Builds the parts first, then sizes the window, sets the starting colour, opens the full side if
// asked and finally centres the window. SetCurrent and LayOut look parts up by id, so they must
// run after the parts exist, and centring needs the final size.
bool CColorChooser::Create()
{
    RegisterClasses(ChooserProc, PartProc);
    m_hFont = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    // The owner may be given as a child control. Its top-level window is taken instead, because
    // that is the window to disable, centre over and activate again.
    m_hOwner = m_request.hwndOwner ? GetAncestor(m_request.hwndOwner, GA_ROOT) : nullptr;
    const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_DLGFRAME | WS_CLIPCHILDREN;
    // These numbers are the client size; AdjustWindowRectEx grows them by caption and borders, so
    // the part coordinates below can count from the client corner.
    RECT frame{0, 0, COMPACT_WIDTH, CLIENT_HEIGHT};
    AdjustWindowRectEx(&frame, style, FALSE, WS_EX_DLGMODALFRAME);
    // Passing this as the creation parameter lets ChooserProc attach the object during
    // WM_NCCREATE, so m_hWnd is already set before this call returns.
    m_hWnd = CreateWindowExA(WS_EX_DLGMODALFRAME, FRAME_CLASS, "Color", style, 0, 0, frame.right - frame.left,
                             frame.bottom - frame.top, m_hOwner, nullptr, nullptr, this);
    if (!m_hWnd)
        return false;
    Part(COLOR_BOX1, PART_CLASS, "", RECT{6, 22, 6 + 8 * CELL_PITCH_X + 2 * GRID_MARGIN - 4, 22 + 6 * CELL_PITCH_Y + 2 * GRID_MARGIN - 4}, WS_TABSTOP);
    Part(COLOR_CUSTOM1, PART_CLASS, "", RECT{6, 166, 6 + 8 * CELL_PITCH_X + 2 * GRID_MARGIN - 4, 166 + 2 * CELL_PITCH_Y + 2 * GRID_MARGIN - 4}, WS_TABSTOP);
    HWND mix = Part(COLOR_MIX, PART_CLASS, "&Define Custom Colors >>", RECT{8, 226, 206, 250}, WS_TABSTOP);
    Part(IDOK, PART_CLASS, "OK", RECT{8, 258, 70, 282}, WS_TABSTOP);
    Part(IDCANCEL, PART_CLASS, "Cancel", RECT{76, 258, 138, 282}, WS_TABSTOP);
    if (m_request.Flags & CC_SHOWHELP)
        Part(pshHelp, PART_CLASS, "&Help", RECT{144, 258, 206, 282}, WS_TABSTOP);
    // The button is still created when full opening is forbidden, but it stays disabled; LayOut
    // applies the same rule again.
    if (m_request.Flags & CC_PREVENTFULLOPEN)
        EnableWindow(mix, FALSE);

    // The full part exists from the start and shows when opened.
    Part(COLOR_RAINBOW, PART_CLASS, "", RECT{224, 8, 224 + RAINBOW_SIZE + 4, 8 + RAINBOW_SIZE + 4}, WS_TABSTOP);
    Part(COLOR_LUMSCROLL, PART_CLASS, "", RECT{410, 8, 434, 8 + RAINBOW_SIZE + 4}, WS_TABSTOP);
    Part(COLOR_CURRENT, PART_CLASS, "", RECT{224, 192, 288, 232});
    for (int i = 0; i < 6; ++i) {
        // For i = 4 this gives column 1 and row 1, so the green box starts at 330 + 70 = 400
        // across and 190 + 22 = 212 down.
        const int column = i / 3;
        const int row = i % 3;
        const RECT box{330 + column * 70, 190 + row * 22, 330 + column * 70 + 34, 190 + row * 22 + 20};
        Part(NUMBER_IDS[i], PART_CLASS, "", box, WS_TABSTOP);
    }
    Part(COLOR_ADD, PART_CLASS, "&Add to Custom Colors", RECT{224, 258, 434, 282}, WS_TABSTOP);
    LayOut();

    // Without CC_RGBINIT the value in rgbResult is ignored and the chooser starts at black.
    const COLORREF initial = (m_request.Flags & CC_RGBINIT) ? (m_request.rgbResult & 0x00FFFFFF) : RGB(0, 0, 0);
    for (int i = 0; i < BASIC_COLUMNS * BASIC_ROWS; ++i) {
        // Marks the first basic cell equal to the starting colour. If none matches,
        // m_nBasicSelected keeps its earlier value and the colour is still used.
        if (BasicColour(i) == initial) {
            m_nBasicSelected = i;
            break;
        }
    }
    SetCurrent(initial);
    // Comes after SetCurrent so the number fields are filled from the real starting colour.
    // CC_PREVENTFULLOPEN wins if both flags are set.
    if (m_request.Flags & CC_FULLOPEN && !(m_request.Flags & CC_PREVENTFULLOPEN))
        OpenFully();

    // Centred over the owner, or on the screen.
    RECT placeOn{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    if (m_hOwner)
        GetWindowRect(m_hOwner, &placeOn);
    RECT own{};
    GetWindowRect(m_hWnd, &own);
    const int width = own.right - own.left;
    const int height = own.bottom - own.top;
    // For an owner from 100 to 700 and a window 220 wide, left is (100 + 700 - 220) / 2 = 290. The
    // inner max keeps the upper bound from dropping below 0 when the window is wider than the
    // screen, since std::clamp needs ordered bounds.
    const int left = std::clamp<int>((placeOn.left + placeOn.right - width) / 2, 0, std::max(0, GetSystemMetrics(SM_CXSCREEN) - width));
    const int top = std::clamp<int>((placeOn.top + placeOn.bottom - height) / 2, 0, std::max(0, GetSystemMetrics(SM_CYSCREEN) - height));
    SetWindowPos(m_hWnd, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    return true;
}

// Applies m_bFull to the window: shows or hides the parts of the full side, sets the state of the
// define button and resizes the frame. The position is left alone, so opening fully grows the
// window from the same top left corner.
void CColorChooser::LayOut()
{
    for (int id : {COLOR_RAINBOW, COLOR_LUMSCROLL, COLOR_CURRENT, COLOR_ADD, COLOR_HUE, COLOR_SAT, COLOR_LUM, COLOR_RED,
                   COLOR_GREEN, COLOR_BLUE})
        ShowWindow(GetDlgItem(m_hWnd, id), m_bFull ? SW_SHOWNA : SW_HIDE);
    EnableWindow(GetDlgItem(m_hWnd, COLOR_MIX), !m_bFull && !(m_request.Flags & CC_PREVENTFULLOPEN));
    RECT frame{0, 0, m_bFull ? FULL_WIDTH : COMPACT_WIDTH, CLIENT_HEIGHT};
    // The styles are read back from the live window so the border allowance matches what it really
    // has.
    AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongA(m_hWnd, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongA(m_hWnd, GWL_EXSTYLE)));
    SetWindowPos(m_hWnd, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    InvalidateRect(m_hWnd, nullptr, TRUE);
}

// One way only: once open, a second call returns at once and nothing here sets m_bFull back to
// false.
void CColorChooser::OpenFully()
{
    if (m_bFull)
        return;
    m_bFull = true;
    LayOut();
    ShowNumbers();
}

// --- State ---

void CColorChooser::SetCurrent(COLORREF colour, bool fromNumbers)
{
    // Makes the RGB value the leading one and derives hue, luminance and saturation from it.
    // Passing fromNumbers as true leaves the texts of the number fields untouched.
    m_crCurrent = colour & 0x00FFFFFF;
    m_hls = ToHls(m_crCurrent);
    if (!fromNumbers)
        ShowNumbers();
    for (int id : {COLOR_RAINBOW, COLOR_LUMSCROLL, COLOR_CURRENT})
        InvalidateRect(GetDlgItem(m_hWnd, id), nullptr, FALSE);
}

// The counterpart of SetCurrent, where the three HLS values lead and RGB is derived. Going back
// through ToHls instead could lose them, since a grey has no hue of its own.
void CColorChooser::SetCurrentHls(const CHls& hls)
{
    // The numbers the user sets are kept as given (a grey keeps its hue).
    m_hls = hls;
    m_crCurrent = FromHls(hls);
    ShowNumbers();
    for (int id : {COLOR_RAINBOW, COLOR_LUMSCROLL, COLOR_CURRENT})
        InvalidateRect(GetDlgItem(m_hWnd, id), nullptr, FALSE);
}

void CColorChooser::ShowNumbers()
{
    // The order must match NUMBER_IDS, because index i picks both the value and the field.
    const int values[] = {m_hls.m_nHue, m_hls.m_nSaturation, m_hls.m_nLuminance, GetRValue(m_crCurrent),
                          GetGValue(m_crCurrent), GetBValue(m_crCurrent)};
    // While this is set ReadNumbers returns at once, so writing the fields cannot feed back as if
    // the user had edited them and alter the colour halfway.
    m_bUpdating = true;
    for (int i = 0; i < 6; ++i) {
        HWND field = GetDlgItem(m_hWnd, NUMBER_IDS[i]);
        char shown[16] = {};
        GetWindowTextA(field, shown, sizeof(shown));
        const std::string wanted = std::to_string(values[i]);
        // Unchanged texts are skipped, which saves a repaint of that field.
        if (wanted != shown)
            SetWindowTextA(field, wanted.c_str());
    }
    m_bUpdating = false;
}

// Takes the edited group of three as the source, computes the other form of the colour and
// rewrites the other three fields. The edited group keeps its text, so typing is not disturbed:
// 300 typed for red counts as 255 while the field still reads 300.
void CColorChooser::ReadNumbers(int changedId)
{
    if (m_bUpdating)
        return;
    auto read = [&](int id, int maximum) {
        char text[16] = {};
        GetWindowTextA(GetDlgItem(m_hWnd, id), text, sizeof(text));
        // An empty field gives 0 from atoi, so clearing a number is valid input.
        return std::clamp(std::atoi(text), 0, maximum);
    };
    if (changedId == COLOR_HUE || changedId == COLOR_SAT || changedId == COLOR_LUM) {
        // The record takes its values in the order hue, luminance, saturation, which differs from
        // the order of the fields on screen.
        m_hls = CHls{read(COLOR_HUE, HUE_STEPS - 1), read(COLOR_LUM, HLS_MAX), read(COLOR_SAT, HLS_MAX)};
        m_crCurrent = FromHls(m_hls);
        m_bUpdating = true;
        for (int id : {COLOR_RED, COLOR_GREEN, COLOR_BLUE}) {
            const int value = id == COLOR_RED ? GetRValue(m_crCurrent) : id == COLOR_GREEN ? GetGValue(m_crCurrent) : GetBValue(m_crCurrent);
            SetWindowTextA(GetDlgItem(m_hWnd, id), std::to_string(value).c_str());
        }
        m_bUpdating = false;
    } else {
        m_crCurrent = RGB(read(COLOR_RED, 255), read(COLOR_GREEN, 255), read(COLOR_BLUE, 255));
        m_hls = ToHls(m_crCurrent);
        m_bUpdating = true;
        for (int id : {COLOR_HUE, COLOR_SAT, COLOR_LUM}) {
            const int value = id == COLOR_HUE ? m_hls.m_nHue : id == COLOR_SAT ? m_hls.m_nSaturation : m_hls.m_nLuminance;
            SetWindowTextA(GetDlgItem(m_hWnd, id), std::to_string(value).c_str());
        }
        m_bUpdating = false;
    }
    // A typed colour no longer stands for a basic cell, so the mark is removed and the grid
    // repainted.
    m_nBasicSelected = -1;
    InvalidateRect(GetDlgItem(m_hWnd, COLOR_BOX1), nullptr, FALSE);
    for (int id : {COLOR_RAINBOW, COLOR_LUMSCROLL, COLOR_CURRENT})
        InvalidateRect(GetDlgItem(m_hWnd, id), nullptr, FALSE);
}

// Clamps the index, marks the cell and makes its colour current. Picking a custom cell drops the
// basic mark, but picking a basic one keeps m_nCustomSelected, because AddCustom still needs a
// slot to fill.
void CColorChooser::SelectSwatch(int id, int index)
{
    if (id == COLOR_BOX1) {
        index = std::clamp(index, 0, BASIC_COLUMNS * BASIC_ROWS - 1);
        m_nBasicSelected = index;
        SetCurrent(BasicColour(index));
    } else {
        index = std::clamp(index, 0, CUSTOM_COUNT - 1);
        m_nCustomSelected = index;
        m_nBasicSelected = -1;
        SetCurrent(m_acrCustom[index]);
    }
    InvalidateRect(GetDlgItem(m_hWnd, COLOR_BOX1), nullptr, FALSE);
    InvalidateRect(GetDlgItem(m_hWnd, COLOR_CUSTOM1), nullptr, FALSE);
}

void CColorChooser::AddCustom()
{
    m_acrCustom[m_nCustomSelected] = m_crCurrent;
    // Moves on to the next slot so repeated adds fill the row in turn; after slot 15 it wraps to 0
    // and earlier colours get replaced.
    m_nCustomSelected = (m_nCustomSelected + 1) % CUSTOM_COUNT;
    InvalidateRect(GetDlgItem(m_hWnd, COLOR_CUSTOM1), nullptr, FALSE);
}

void CColorChooser::Close(EResult result)
{
    // Sets the result but does not destroy the window. Run notices the change once the current
    // message has been handled, so code further up the call chain can still use the window.
    m_eResult = result;
    if (result != EResult::Chosen)
        return;
    m_request.rgbResult = m_crCurrent;
    for (int i = 0; i < CUSTOM_COUNT; ++i)
        m_request.lpCustColors[i] = m_acrCustom[i];
}

void CColorChooser::Command(int id)
{
    switch (id) {
    case IDOK: Close(EResult::Chosen); break;
    case IDCANCEL: Close(EResult::Cancelled); break;
    case COLOR_MIX:
        // Opening disables the define button, which may hold the focus at that moment, so the
        // focus moves to the rainbow straight after.
        OpenFully();
        SetFocus(GetDlgItem(m_hWnd, COLOR_RAINBOW));
        break;
    case COLOR_ADD: AddCustom(); break;
    case pshHelp:
        // The owner is told through the registered help message of the
        // platform; the chooser itself has no help of its own.
        if (m_hOwner)
            SendMessageA(m_hOwner, RegisterWindowMessageA("commdlg_help"), reinterpret_cast<WPARAM>(m_hWnd),
                         reinterpret_cast<LPARAM>(&m_request));
        break;
    default: break;
    }
}

// --- Keyboard ---

std::vector<HWND> CColorChooser::FocusOrder() const
{
    std::vector<HWND> order;
    const int ids[] = {COLOR_BOX1, COLOR_CUSTOM1, COLOR_MIX, IDOK, IDCANCEL, pshHelp, COLOR_RAINBOW, COLOR_LUMSCROLL,
                       COLOR_HUE, COLOR_SAT, COLOR_LUM, COLOR_RED, COLOR_GREEN, COLOR_BLUE, COLOR_ADD};
    for (int id : ids) {
        HWND part = GetDlgItem(m_hWnd, id);
        if (part && IsWindowVisible(part) && IsWindowEnabled(part))
            order.push_back(part);
    }
    return order;
}

void CColorChooser::MoveFocus(bool backwards)
{
    const std::vector<HWND> order = FocusOrder();
    if (order.empty())
        return;
    // When the focus is on none of these parts, forward goes to the first and backward to the
    // last. With five parts, backward from index 0 gives (0 + 5 - 1) % 5 = 4.
    auto at = std::find(order.begin(), order.end(), GetFocus());
    size_t index = at == order.end() ? 0 : static_cast<size_t>(at - order.begin());
    index = backwards ? (index + order.size() - 1) % order.size() : (at == order.end() ? 0 : (index + 1) % order.size());
    SetFocus(order[index]);
}

// Handles Tab, Escape and Enter for the whole chooser before a part sees them, since no dialog
// manager does it here. Returning true tells Run to drop the message.
bool CColorChooser::PreTranslate(MSG& message)
{
    // The loop in Run fetches messages for all windows of the thread, so those of other windows
    // must pass through unchanged.
    if (message.hwnd != m_hWnd && !IsChild(m_hWnd, message.hwnd))
        return false;
    if (message.message != WM_KEYDOWN)
        return false;
    switch (message.wParam) {
    case VK_TAB:
        MoveFocus(GetKeyState(VK_SHIFT) < 0);
        return true;
    case VK_ESCAPE:
        Command(IDCANCEL);
        return true;
    case VK_RETURN: {
        // A focused button acts; anywhere else Enter means OK.
        const int focused = GetDlgCtrlID(GetFocus());
        Command(IsButton(focused) && IsChild(m_hWnd, GetFocus()) ? focused : IDOK);
        return true;
    }
    default:
        return false;
    }
}

BOOL CColorChooser::Run()
{
    if (!Create())
        return FALSE;
    // Done after Create has succeeded, so a failed start returns without leaving the owner
    // disabled.
    if (m_hOwner)
        EnableWindow(m_hOwner, FALSE);
    ShowWindow(m_hWnd, SW_SHOW);
    // Without the full side the rainbow is hidden and could not take the focus, so the basic grid
    // gets it.
    HWND first = GetDlgItem(m_hWnd, m_bFull ? COLOR_RAINBOW : COLOR_BOX1);
    // This is a plain window, not one made by the dialog manager, so WM_INITDIALOG is sent by
    // hand, with the caller's record as lParam for a hook to read.
    const BOOL takeFocus = SendMessageA(m_hWnd, WM_INITDIALOG, reinterpret_cast<WPARAM>(first),
                                        reinterpret_cast<LPARAM>(&m_request)) != 0;
    if (takeFocus || !GetFocus() || !IsChild(m_hWnd, GetFocus()))
        SetFocus(first);
    UpdateWindow(m_hWnd);
    while (m_eResult == EResult::Running && IsWindow(m_hWnd)) {
        MSG message{};
        const BOOL got = GetMessageA(&message, nullptr, 0, 0);
        if (got <= 0) {
            // WM_QUIT ends the chooser and goes on to the loop outside.
            if (got == 0)
                PostQuitMessage(static_cast<int>(message.wParam));
            // Reached both on WM_QUIT and when GetMessageA fails with -1, so an error ends the
            // loop instead of spinning on it.
            m_eResult = EResult::Cancelled;
            break;
        }
        // Runs ahead of TranslateMessage, so a key used up here produces no WM_CHAR for the
        // focused part.
        if (PreTranslate(message))
            continue;
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    if (m_hOwner) {
        // The owner is enabled before the chooser is destroyed. In the other order Windows would
        // find the owner disabled and could activate some other window.
        EnableWindow(m_hOwner, TRUE);
        SetActiveWindow(m_hOwner);
    }
    if (IsWindow(m_hWnd))
        DestroyWindow(m_hWnd);
    // Tells the destructor that nothing is left to destroy.
    m_hWnd = nullptr;
    // If the window was destroyed from outside, the result is still Running and the caller gets
    // FALSE.
    return m_eResult == EResult::Chosen ? TRUE : FALSE;
}

// --- Window procedures ---

LRESULT CALLBACK CColorChooser::ChooserProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* chooser = reinterpret_cast<CColorChooser*>(GetPropA(window, CHOOSER_PROPERTY));
    // WM_NCCREATE carries the object pointer given to CreateWindowExA. Messages that arrive
    // earlier find no property and take the default path below.
    if (message == WM_NCCREATE && !chooser) {
        chooser = static_cast<CColorChooser*>(reinterpret_cast<const CREATESTRUCTA*>(lParam)->lpCreateParams);
        SetPropA(window, CHOOSER_PROPERTY, chooser);
        chooser->m_hWnd = window;
    }
    if (!chooser)
        return DefWindowProcA(window, message, wParam, lParam);
    // The property must be removed before the window is gone. This is handled ahead of the hook,
    // which therefore does not see this message.
    if (message == WM_NCDESTROY) {
        RemovePropA(window, CHOOSER_PROPERTY);
        return DefWindowProcA(window, message, wParam, lParam);
    }
    // A hook sees each message first; nonzero means it handled it.
    if ((chooser->m_request.Flags & CC_ENABLEHOOK) && chooser->m_request.lpfnHook
        && chooser->m_request.lpfnHook(window, message, wParam, lParam))
        return message == WM_INITDIALOG ? TRUE : 0;
    return chooser->OnMessage(message, wParam, lParam);
}

LRESULT CColorChooser::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        return TRUE;
    case WM_COMMAND: {
        const int id = LOWORD(wParam);
        // A change notice goes to ReadNumbers with the field's id; other notices are treated as a
        // command with that id.
        if (HIWORD(wParam) == EN_CHANGE) {
            ReadNumbers(id);
            return 0;
        }
        Command(id);
        return 0;
    }
    case WM_CLOSE:
        // Not passed on to the default procedure, which would destroy the window itself; Run does
        // that after enabling the owner again.
        Close(EResult::Cancelled);
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT paint{};
        HDC dc = BeginPaint(m_hWnd, &paint);
        PaintChooser(dc);
        EndPaint(m_hWnd, &paint);
        return 0;
    }
    default:
        return DefWindowProcA(m_hWnd, message, wParam, lParam);
    }
}

LRESULT CALLBACK CColorChooser::PartProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* chooser = reinterpret_cast<CColorChooser*>(GetPropA(window, CHOOSER_PROPERTY));
    if (!chooser)
        return DefWindowProcA(window, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        RemovePropA(window, CHOOSER_PROPERTY);
        return DefWindowProcA(window, message, wParam, lParam);
    }
    return chooser->OnPartMessage(window, message, wParam, lParam);
}

// | part      | event                  | action                                          |
// |-----------|------------------------|-------------------------------------------------|
// | swatches  | press, arrows          | select that colour (custom: also the slot that   |
// |           |                        | "Add to Custom Colors" fills)                    |
// | rainbow   | press, drag            | hue and saturation from the point                |
// | luminance | press, drag, up/down   | luminance from the point                         |
// | button    | press                  | held down while the mouse is on it               |
// | button    | release on it, Space   | the button's command                             |

LRESULT CColorChooser::OnPartMessage(HWND part, UINT message, WPARAM wParam, LPARAM lParam)
{
    const int id = GetDlgCtrlID(part);
    // The macros keep the sign, which matters while the mouse is captured: a drag past the left
    // edge gives a negative x. The value has meaning just for the mouse messages below.
    const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        // The preview of the current colour is no input part, so a click there leaves the focus
        // where it was.
        if (IsWindowEnabled(part) && id != COLOR_CURRENT)
            SetFocus(part);
        PartMouse(part, WM_LBUTTONDOWN, point);
        if (message == WM_LBUTTONDBLCLK && (id == COLOR_BOX1 || id == COLOR_CUSTOM1))
            Command(IDOK);   // a double click on a swatch chooses it
        return 0;
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
        PartMouse(part, message, point);
        return 0;
    case WM_KEYDOWN:
        if (PartKey(part, wParam))
            return 0;
        break;
    case WM_KEYUP:
        // Acts on release of the space bar, so holding it down does not repeat the command.
        if (wParam == VK_SPACE && IsButton(id))
            Command(id);
        return 0;
    case WM_CHAR:
        if (IsNumber(id))
            NumberCharacter(part, static_cast<char>(wParam));
        return 0;
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS | (IsNumber(id) ? DLGC_WANTCHARS : 0);
    case WM_SETFOCUS:
        // A number field takes the focus with its text selected, so typing replaces it.
        m_hNumberSelected = IsNumber(id) ? part : nullptr;
        InvalidateRect(part, nullptr, FALSE);
        return 0;
    case WM_KILLFOCUS:
    case WM_ENABLE:
    case WM_SETTEXT: {
        // The default procedure stores the new text, which GetWindowTextA reads back when
        // painting; the invalidation then makes it show.
        const LRESULT result = message == WM_SETTEXT ? DefWindowProcA(part, message, wParam, lParam) : 0;
        InvalidateRect(part, nullptr, FALSE);
        return message == WM_SETTEXT ? result : 0;
    }
    case WM_ERASEBKGND:
        // Claims the background is erased. PaintPart covers the whole part, and skipping the erase
        // avoids flicker.
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT paint{};
        HDC dc = BeginPaint(part, &paint);
        PaintPart(part, dc);
        EndPaint(part, &paint);
        return 0;
    }
    default:
        break;
    }
    return DefWindowProcA(part, message, wParam, lParam);
}

RECT CColorChooser::SwatchRect(int index) const
{
    const int left = GRID_MARGIN + (index % BASIC_COLUMNS) * CELL_PITCH_X;
    const int top = GRID_MARGIN + (index / BASIC_COLUMNS) * CELL_PITCH_Y;
    return RECT{left, top, left + CELL_WIDTH, top + CELL_HEIGHT};
}

// Returns the cell under the point, or -1. Cells widened by 2 meet exactly at the pitch, and
// PtInRect leaves out the right and bottom edges, so no point falls in two cells: x = 23 belongs
// to column 0 and x = 24 to column 1.
int CColorChooser::SwatchAt(POINT client, int count) const
{
    for (int i = 0; i < count; ++i) {
        RECT cell = SwatchRect(i);
        InflateRect(&cell, 2, 2);   // the gaps belong to the nearest cell
        if (PtInRect(&cell, client))
            return i;
    }
    return -1;
}

// Handles two kinds of part. A button is armed on press and acts on release inside it; the other
// parts act at once on press and go on acting while the mouse moves with the button down.
void CColorChooser::PartMouse(HWND part, UINT message, POINT client)
{
    const int id = GetDlgCtrlID(part);
    const bool pressed = (GetKeyState(VK_LBUTTON) < 0) || message == WM_LBUTTONDOWN;
    if (IsButton(id)) {
        RECT rect{};
        GetClientRect(part, &rect);
        const bool inside = PtInRect(&rect, client) != FALSE;
        if (message == WM_LBUTTONDOWN && IsWindowEnabled(part)) {
            m_hPressed = part;
            m_bPressedInside = true;
            // Capture brings the release here even when the mouse has left the button, so it
            // cannot stay drawn as pressed.
            SetCapture(part);
        } else if (message == WM_MOUSEMOVE && m_hPressed == part && inside != m_bPressedInside) {
            m_bPressedInside = inside;
        } else if (message == WM_LBUTTONUP && m_hPressed == part) {
            // The press is cleared and the capture given up before Command runs, since a command
            // may move the focus or call into the owner.
            m_hPressed = nullptr;
            ReleaseCapture();
            if (inside)
                Command(id);
        }
        InvalidateRect(part, nullptr, FALSE);
        return;
    }
    if (!pressed || message == WM_LBUTTONUP) {
        if (message == WM_LBUTTONUP && GetCapture() == part)
            ReleaseCapture();
        return;
    }
    // Lets a drag on the rainbow or the bar go on outside the part; the clamps below then hold it
    // at the nearest edge.
    if (message == WM_LBUTTONDOWN)
        SetCapture(part);
    if (id == COLOR_BOX1 || id == COLOR_CUSTOM1) {
        const int index = SwatchAt(client, id == COLOR_BOX1 ? BASIC_COLUMNS * BASIC_ROWS : CUSTOM_COUNT);
        if (index >= 0)
            SelectSwatch(id, index);
    } else if (id == COLOR_RAINBOW) {
        // The 2 removes the sunken edge, so x runs from 0 to 175 across the coloured area.
        const int x = std::clamp<int>(client.x - 2, 0, RAINBOW_SIZE - 1);
        const int y = std::clamp<int>(client.y - 2, 0, RAINBOW_SIZE - 1);
        // Starts from the current values so the luminance is kept while hue and saturation change.
        CHls hls = m_hls;
        // Scales so both ends are reached: x = 0 gives hue 0 and x = 175 gives HUE_STEPS - 1.
        // Saturation runs the other way, from HLS_MAX at the top row to 0 at the bottom.
        hls.m_nHue = x * (HUE_STEPS - 1) / (RAINBOW_SIZE - 1);
        hls.m_nSaturation = HLS_MAX - y * HLS_MAX / (RAINBOW_SIZE - 1);
        m_nBasicSelected = -1;
        InvalidateRect(GetDlgItem(m_hWnd, COLOR_BOX1), nullptr, FALSE);
        SetCurrentHls(hls);
    } else if (id == COLOR_LUMSCROLL) {
        const int y = std::clamp<int>(client.y - 2, 0, RAINBOW_SIZE - 1);
        CHls hls = m_hls;
        hls.m_nLuminance = HLS_MAX - y * HLS_MAX / (RAINBOW_SIZE - 1);
        m_nBasicSelected = -1;
        InvalidateRect(GetDlgItem(m_hWnd, COLOR_BOX1), nullptr, FALSE);
        SetCurrentHls(hls);
    }
}

// Returns true when the key belongs to the part, even if it changes nothing, so the default
// procedure does not see it.
bool CColorChooser::PartKey(HWND part, WPARAM key)
{
    const int id = GetDlgCtrlID(part);
    if (id == COLOR_BOX1 || id == COLOR_CUSTOM1) {
        const int count = id == COLOR_BOX1 ? BASIC_COLUMNS * BASIC_ROWS : CUSTOM_COUNT;
        // With no basic cell marked the index is -1, and max makes the arrows start from cell 0.
        int index = id == COLOR_BOX1 ? std::max(m_nBasicSelected, 0) : m_nCustomSelected;
        switch (key) {
        case VK_LEFT: index -= 1; break;
        case VK_RIGHT: index += 1; break;
        case VK_UP: index -= BASIC_COLUMNS; break;
        case VK_DOWN: index += BASIC_COLUMNS; break;
        case VK_SPACE: break;
        default: return false;
        }
        // A step off the grid is ignored instead of clamped. With eight columns, Up from index 3
        // gives -5 and does nothing, while Right from 7 gives 8, the start of the next row.
        if (index >= 0 && index < count)
            SelectSwatch(id, index);
        return true;
    }
    if (IsNumber(id) && (key == VK_UP || key == VK_DOWN)) {
        char text[16] = {};
        GetWindowTextA(part, text, sizeof(text));
        // Hue stops one below HUE_STEPS, since its values count from 0; saturation and luminance
        // include HLS_MAX, and the colour fields end at 255.
        const int maximum = id == COLOR_HUE ? HUE_STEPS - 1 : (id <= COLOR_LUM ? HLS_MAX : 255);
        SetWindowTextA(part, std::to_string(std::clamp(std::atoi(text) + (key == VK_UP ? 1 : -1), 0, maximum)).c_str());
        // The text has been changed by a step, so it no longer counts as selected and the next
        // digit is appended.
        m_hNumberSelected = nullptr;
        ReadNumbers(id);
        return true;
    }
    if (id == COLOR_LUMSCROLL && (key == VK_UP || key == VK_DOWN)) {
        CHls hls = m_hls;
        hls.m_nLuminance = std::clamp(hls.m_nLuminance + (key == VK_UP ? 1 : -1), 0, HLS_MAX);
        SetCurrentHls(hls);
        return true;
    }
    if (id == COLOR_RAINBOW && (key == VK_UP || key == VK_DOWN || key == VK_LEFT || key == VK_RIGHT)) {
        CHls hls = m_hls;
        if (key == VK_LEFT || key == VK_RIGHT)
            hls.m_nHue = std::clamp(hls.m_nHue + (key == VK_RIGHT ? 1 : -1), 0, HUE_STEPS - 1);
        else
            hls.m_nSaturation = std::clamp(hls.m_nSaturation + (key == VK_UP ? 1 : -1), 0, HLS_MAX);
        SetCurrentHls(hls);
        return true;
    }
    return false;
}

// --- Drawing ---

void CColorChooser::PaintChooser(HDC dc)
{
    const COLORREF ink = GetSysColor(COLOR_BTNTEXT);
    Text(dc, "&Basic colors:", RECT{8, 6, 206, 20}, DT_LEFT | DT_SINGLELINE, m_hFont, ink);
    Text(dc, "&Custom colors:", RECT{8, 150, 206, 164}, DT_LEFT | DT_SINGLELINE, m_hFont, ink);
    if (!m_bFull)
        return;
    Text(dc, "Color|Solid", RECT{224, 236, 300, 250}, DT_LEFT | DT_SINGLELINE, m_hFont, ink);
    for (int i = 0; i < 6; ++i) {
        // The same split as in Create: for i = 4 the caption ends at 328 + 70 = 398, just left of
        // the green box at 400.
        const int column = i / 3;
        const int row = i % 3;
        Text(dc, NUMBER_LABELS[i], RECT{292 + column * 70, 190 + row * 22, 328 + column * 70, 210 + row * 22},
             DT_RIGHT | DT_VCENTER | DT_SINGLELINE, m_hFont, ink);
    }
}

void CColorChooser::PaintPart(HWND part, HDC dc)
{
    RECT client{};
    GetClientRect(part, &client);
    const int id = GetDlgCtrlID(part);
    if (IsButton(id)) {
        PaintButton(part, dc);
        return;
    }
    // Paints the whole area first, because the erase step was skipped and anything not drawn below
    // would show old pixels.
    Fill(dc, client, GetSysColor(COLOR_BTNFACE));
    switch (id) {
    case COLOR_BOX1: PaintSwatches(part, dc, true); break;
    case COLOR_CUSTOM1: PaintSwatches(part, dc, false); break;
    case COLOR_RAINBOW: PaintRainbow(dc); break;
    case COLOR_LUMSCROLL: PaintLuminance(part, dc); break;
    case COLOR_CURRENT: Fill(dc, Sunken(dc, client), m_crCurrent); break;
    default:
        if (IsNumber(id))
            PaintNumber(part, dc);
        break;
    }
}

void CColorChooser::PaintSwatches(HWND part, HDC dc, bool basic)
{
    const int count = basic ? BASIC_COLUMNS * BASIC_ROWS : CUSTOM_COUNT;
    const int selected = basic ? m_nBasicSelected : m_nCustomSelected;
    for (int i = 0; i < count; ++i) {
        RECT cell = SwatchRect(i);
        if (i == selected) {
            RECT ring = cell;
            // Grows the 20 by 16 cell to 24 by 20, so the ring lies wholly in the gap and does not
            // cover a neighbouring cell.
            InflateRect(&ring, 2, 2);
            look::Frame(dc, ring, GetSysColor(COLOR_WINDOWTEXT), GetSysColor(COLOR_WINDOWTEXT));
        }
        Fill(dc, Sunken(dc, cell), basic ? BasicColour(i) : m_acrCustom[i]);
    }
    if (GetFocus() == part && selected >= 0) {
        RECT focus = SwatchRect(selected);
        InflateRect(&focus, 2, 2);
        look::FocusRectangle(dc, focus);
    }
}

void CColorChooser::PaintRainbow(HDC dc)
{
    RECT client{0, 0, RAINBOW_SIZE + 4, RAINBOW_SIZE + 4};
    const RECT inside = Sunken(dc, client);
    HDC memory = CreateCompatibleDC(dc);
    if (!m_hRainbow) {
        // Hue across, saturation up, at middle luminance; drawn once.
        m_hRainbow = CreateCompatibleBitmap(dc, RAINBOW_SIZE, RAINBOW_SIZE);
        HGDIOBJ old = SelectObject(memory, m_hRainbow);
        for (int y = 0; y < RAINBOW_SIZE; ++y) {
            for (int x = 0; x < RAINBOW_SIZE; ++x) {
                const CHls hls{x * (HUE_STEPS - 1) / (RAINBOW_SIZE - 1), HLS_MAX / 2, HLS_MAX - y * HLS_MAX / (RAINBOW_SIZE - 1)};
                SetPixelV(memory, x, y, FromHls(hls));
            }
        }
        // A bitmap can be selected into one dc at a time and cannot be deleted while selected, so
        // it is taken out as soon as the drawing is done.
        SelectObject(memory, old);
    }
    HGDIOBJ old = SelectObject(memory, m_hRainbow);
    BitBlt(dc, inside.left, inside.top, RAINBOW_SIZE, RAINBOW_SIZE, memory, 0, 0, SRCCOPY);
    SelectObject(memory, old);
    DeleteDC(memory);
    // The cross marks the current hue and saturation.
    const int x = inside.left + m_hls.m_nHue * (RAINBOW_SIZE - 1) / (HUE_STEPS - 1);
    // The reverse of the mapping in PartMouse: full saturation gives the top row and 0 gives row
    // 175. Integer division can place the cross a pixel away from the clicked point.
    const int y = inside.top + (HLS_MAX - m_hls.m_nSaturation) * (RAINBOW_SIZE - 1) / HLS_MAX;
    const COLORREF black = RGB(0, 0, 0);
    // Each of the four arms is 6 pixels long and 3 thick, and the five pixels around the centre
    // stay free so the chosen colour remains visible.
    Fill(dc, RECT{x - 8, y - 1, x - 2, y + 2}, black);
    Fill(dc, RECT{x + 3, y - 1, x + 9, y + 2}, black);
    Fill(dc, RECT{x - 1, y - 8, x + 2, y - 2}, black);
    Fill(dc, RECT{x - 1, y + 3, x + 2, y + 9}, black);
}

void CColorChooser::PaintLuminance(HWND part, HDC dc)
{
    const RECT bar = Sunken(dc, RECT{0, 0, 14, RAINBOW_SIZE + 4});
    for (int y = 0; y < RAINBOW_SIZE; ++y) {
        // One line per pixel row, from HLS_MAX at the top to 0 at the bottom, in the current hue
        // and saturation. That is why a change of colour has to invalidate this part as well.
        const CHls hls{m_hls.m_nHue, HLS_MAX - y * HLS_MAX / (RAINBOW_SIZE - 1), m_hls.m_nSaturation};
        Fill(dc, RECT{bar.left, bar.top + y, bar.right, bar.top + y + 1}, FromHls(hls));
    }
    // An arrow beside the bar points at the current luminance.
    const int at = bar.top + (HLS_MAX - m_hls.m_nLuminance) * (RAINBOW_SIZE - 1) / HLS_MAX;
    for (int step = 0; step < 5; ++step)
        Fill(dc, RECT{16 + step, at - (4 - step), 17 + step, at + (4 - step) + 1}, GetSysColor(COLOR_BTNTEXT));
    if (GetFocus() == part)
        look::FocusRectangle(dc, RECT{15, at - 6, 23, at + 7});
}

// Edits the text of a number field by one character. With 128 selected, typing 7 gives 7 and then
// 5 gives 75; Backspace on a selected text clears it. Other characters and a fourth digit return
// early and leave the selection as it was.
void CColorChooser::NumberCharacter(HWND part, char character)
{
    char text[16] = {};
    GetWindowTextA(part, text, sizeof(text));
    std::string value = m_hNumberSelected == part ? std::string() : std::string(text);
    if (character == '\b') {
        if (!value.empty())
            value.pop_back();
    } else if (character >= '0' && character <= '9' && value.size() < 3) {
        value += character;
    } else {
        return;
    }
    m_hNumberSelected = nullptr;
    SetWindowTextA(part, value.c_str());
    // The colour follows at each keystroke, with no need to leave the field or press Enter.
    ReadNumbers(GetDlgCtrlID(part));
}

void CColorChooser::PaintNumber(HWND part, HDC dc)
{
    RECT client{};
    GetClientRect(part, &client);
    const RECT inside = Sunken(dc, client);
    Fill(dc, inside, GetSysColor(COLOR_WINDOW));
    char text[16] = {};
    GetWindowTextA(part, text, sizeof(text));
    RECT label = inside;
    label.left += 2;
    // The focus is tested too, because m_hNumberSelected is not cleared when a field loses the
    // focus.
    const bool selected = m_hNumberSelected == part && GetFocus() == part;
    if (selected) {
        SIZE extent{};
        // Text is measured with the font selected in the dc, so the part's own font must be in
        // place or the highlight would have the wrong width.
        HGDIOBJ old = SelectObject(dc, m_hFont);
        GetTextExtentPoint32A(dc, text, static_cast<int>(std::strlen(text)), &extent);
        SelectObject(dc, old);
        Fill(dc, RECT{label.left, label.top + 1, label.left + extent.cx, label.bottom - 1}, GetSysColor(COLOR_HIGHLIGHT));
    }
    Text(dc, text, label, DT_LEFT | DT_VCENTER | DT_SINGLELINE, m_hFont,
         GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    // Without a selection the focus shows as a bar after the text.
    if (GetFocus() == part && !selected) {
        SIZE extent{};
        HGDIOBJ old = SelectObject(dc, m_hFont);
        GetTextExtentPoint32A(dc, text, static_cast<int>(std::strlen(text)), &extent);
        SelectObject(dc, old);
        Fill(dc, RECT{label.left + extent.cx + 1, label.top + 2, label.left + extent.cx + 2, label.bottom - 2},
             GetSysColor(COLOR_WINDOWTEXT));
    }
}

void CColorChooser::PaintButton(HWND part, HDC dc)
{
    RECT client{};
    GetClientRect(part, &client);
    // Drawn as pressed just while the mouse is over the button, which shows the user that letting
    // go elsewhere does nothing.
    const bool down = m_hPressed == part && m_bPressedInside;
    const bool focused = GetFocus() == part;
    const bool isDefault = GetDlgCtrlID(part) == IDOK;
    RECT face = client;
    // OK has the dark frame even without the focus. The face shrinks by 1 to make room, so the
    // edge is drawn inside the frame.
    if (isDefault || focused) {
        look::Frame(dc, face, GetSysColor(COLOR_WINDOWFRAME), GetSysColor(COLOR_WINDOWFRAME));
        InflateRect(&face, -1, -1);
    }
    face = look::Edge(dc, face, down ? look::EEdge::Sunken : look::EEdge::Raised);
    Fill(dc, face, GetSysColor(COLOR_BTNFACE));
    char text[64] = {};
    GetWindowTextA(part, text, sizeof(text));
    RECT label = face;
    if (down)
        OffsetRect(&label, 1, 1);
    Text(dc, text, label, DT_CENTER | DT_VCENTER | DT_SINGLELINE, m_hFont,
         GetSysColor(IsWindowEnabled(part) ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
    if (focused) {
        InflateRect(&face, -2, -2);
        look::FocusRectangle(dc, face);
    }
}

} // namespace platform::comdlg
