/*
 * Builds a dialog window and its controls from a parsed template. Create makes the font first,
 * because the base units taken from it turn the template's dialog units into pixels in PlaceWindow
 * and CreateItem. It then creates the window hidden, records units, modality and font in the
 * window's CDialogState, adds the items in template order and has Initialise send WM_INITDIALOG
 * and set the focus. Message handlers run during these steps and may destroy the window, so
 * IsWindow is checked between them.
 */
#include "dialogs/CDialogBuilder.h"

#include "dialogs/CDialogState.h"
#include "dialogs/DialogNavigation.h"
#include "dialogs/DialogPlacement.h"
#include "dialogs/DialogUnits.h"

#include <algorithm>
#include <vector>

namespace platform::user {

namespace {

// The template's x when it asks for the default position.
constexpr short DEFAULT_POSITION = static_cast<short>(0x8000);

} // namespace

CDialogBuilder::CDialogBuilder(HINSTANCE instance, const CDialogTemplate& dialogTemplate, HWND parent,
                               DLGPROC procedure, LPARAM initParam)
    : m_hInstance(instance), m_template(dialogTemplate), m_hParent(parent), m_pfnProcedure(procedure),
      m_lInitParam(initParam)
{
}

std::string CDialogBuilder::Ansi(const std::u16string& text)
{
    // WideCharToMultiByte treats a length of zero as an error, so empty text is answered here.
    if (text.empty())
        return {};
    // The first call only measures. The length is passed explicitly, so the size counts no
    // terminator; a failed call gives 0 and so an empty string.
    const int size = WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr,
                                         nullptr);
    std::string ansi(static_cast<size_t>(std::max(size, 0)), '\0');
    WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), ansi.data(), size, nullptr, nullptr);
    return ansi;
}

std::string CDialogBuilder::NameOf(const CTemplateName& name)
{
    // Ordinal 5 becomes "#5", the text form in which resource functions accept a number, so an
    // image static can load its image from such a title.
    return name.m_bIsOrdinal ? "#" + std::to_string(name.m_nOrdinal) : Ansi(name.m_strText);
}

std::string CDialogBuilder::ItemClassOf(const CTemplateName& name)
{
    if (!name.m_bIsOrdinal)
        return Ansi(name.m_strText);
    switch (name.m_nOrdinal) {
    case CONTROL_CLASS_BUTTON: return "Button";
    case CONTROL_CLASS_EDIT: return "Edit";
    case CONTROL_CLASS_STATIC: return "Static";
    case CONTROL_CLASS_LISTBOX: return "ListBox";
    case CONTROL_CLASS_SCROLLBAR: return "ScrollBar";
    case CONTROL_CLASS_COMBOBOX: return "ComboBox";
    default: return "#" + std::to_string(name.m_nOrdinal);
    }
}

HFONT CDialogBuilder::MakeFont() const
{
    // No font means that Create falls back to the system base units and sends no WM_SETFONT.
    if (!m_template.m_bHasFont)
        return nullptr;
    HDC screen = GetDC(nullptr);
    const int pixelsPerInch = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    const std::string face = Ansi(m_template.m_strFace);
    // Weight, character set and italic count only in an extended template; a weight of 0 there
    // means normal.
    const int weight = m_template.m_bExtended && m_template.m_nWeight ? m_template.m_nWeight : FW_NORMAL;
    const BYTE charSet = m_template.m_bExtended ? m_template.m_nCharSet : DEFAULT_CHARSET;
    // A negative height asks for the character height without internal leading. 8 points at 96
    // pixels per inch is 10.67, rounded to -11.
    return CreateFontA(-MulDiv(m_template.m_nPointSize, pixelsPerInch, 72), 0, 0, 0, weight,
                       m_template.m_bExtended && m_template.m_bItalic, FALSE, FALSE, charSet, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, face.c_str());
}

RECT CDialogBuilder::PlaceWindow(DWORD style, DWORD exStyle, bool hasMenu) const
{
    const RECT units{0, 0, m_template.m_nWidth, m_template.m_nHeight};
    // The template gives the size of the client area; AdjustWindowRectEx grows it by frame,
    // caption and menu, which usually makes left and top negative.
    RECT rect = DialogUnitsToPixels(units, m_baseUnits);
    AdjustWindowRectEx(&rect, style, hasMenu, exStyle);
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    // A horizontal unit is a quarter of the base width, a vertical one an eighth of the base
    // height. With base units of 6 by 13, the point 10, 10 becomes 15, 16.
    POINT origin{MulDiv(m_template.m_nX, m_baseUnits.cx, 4), MulDiv(m_template.m_nY, m_baseUnits.cy, 8)};
    const bool child = (style & WS_CHILD) != 0;
    if (child) {
        // A child dialog's position is its parent's client coordinates.
        return RECT{origin.x, origin.y, origin.x + width, origin.y + height};
    }
    RECT placed{};
    // DS_CENTERMOUSE wins over DS_CENTER. The owner's rectangle is used only for a default
    // position without either style, and only while the owner is visible and not minimised;
    // otherwise the work area is.
    if ((m_template.m_dwStyle & (DS_CENTER | DS_CENTERMOUSE)) || m_template.m_nX == DEFAULT_POSITION) {
        RECT around = WorkArea();
        if (m_template.m_dwStyle & DS_CENTERMOUSE) {
            POINT cursor{};
            GetCursorPos(&cursor);
            // An empty rectangle at the cursor lets the centring below serve this case too: cursor
            // x 500 and width 200 give left 400.
            around = RECT{cursor.x, cursor.y, cursor.x, cursor.y};
        } else if (m_hParent && IsWindowVisible(m_hParent) && !IsIconic(m_hParent) && !(m_template.m_dwStyle & DS_CENTER)) {
            GetWindowRect(m_hParent, &around);
        }
        const int left = (around.left + around.right - width) / 2;
        const int top = (around.top + around.bottom - height) / 2;
        placed = RECT{left, top, left + width, top + height};
    } else {
        // The client area's corner sits at the template's point, counted from
        // the owner's client area (the screen with DS_ABSALIGN or no owner).
        if (m_hParent && !(m_template.m_dwStyle & DS_ABSALIGN))
            ClientToScreen(m_hParent, &origin);
        // Adding the negative left and top moves the frame outwards, so the client corner lands on
        // the point: origin 100 and left -8 place the window at 92.
        placed = RECT{origin.x + rect.left, origin.y + rect.top, origin.x + rect.left + width,
                      origin.y + rect.top + height};
    }
    KeepOnWorkArea(placed);
    return placed;
}

bool CDialogBuilder::CreateItem(HWND dialog, const CDialogItem& item)
{
    const RECT units{item.m_nX, item.m_nY, item.m_nX + item.m_nWidth, item.m_nY + item.m_nHeight};
    const RECT rect = DialogUnitsToPixels(units, m_baseUnits);
    const std::string className = ItemClassOf(item.m_class);
    const std::string title = NameOf(item.m_title);
    // Creation data reaches the control through lpCreateParams, led by its size.
    std::vector<BYTE> data;
    if (!item.m_creationData.empty()) {
        // The size word counts itself: 4 bytes of data are passed as 6, 0 and then the data.
        const WORD size = static_cast<WORD>(item.m_creationData.size() + sizeof(WORD));
        data.resize(size);
        data[0] = static_cast<BYTE>(size & 0xFF);
        data[1] = static_cast<BYTE>(size >> 8);
        std::copy(item.m_creationData.begin(), item.m_creationData.end(), data.begin() + 2);
    }
    // Dialogs have the three-dimensional look: a control's flat border
    // becomes the sunken client edge.
    DWORD style = (item.m_dwStyle | WS_CHILD) & ~WS_POPUP;
    // Keeps the controls from sending WM_PARENTNOTIFY to the dialog when they are created or
    // destroyed.
    DWORD exStyle = item.m_dwExStyle | WS_EX_NOPARENTNOTIFY;
    if (style & WS_BORDER) {
        style &= ~WS_BORDER;
        exStyle |= WS_EX_CLIENTEDGE;
    }
    // The creation data lives in a local buffer, so a control must copy what it needs while it is
    // being created.
    HWND control = CreateWindowExA(exStyle, className.c_str(), title.c_str(), style, rect.left, rect.top,
                                   rect.right - rect.left, rect.bottom - rect.top, dialog,
                                   reinterpret_cast<HMENU>(static_cast<UINT_PTR>(item.m_nId)), m_hInstance,
                                   data.empty() ? nullptr : data.data());
    if (!control)
        return false;
    if (m_hFont)
        SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(m_hFont), FALSE);
    // The first control that reports itself as a default push button sets the default id; an id of
    // 0 counts as not set yet.
    CDialogState* state = CDialogState::Find(dialog);
    if (state && !state->m_nDefaultId && (DialogCode(control) & DLGC_DEFPUSHBUTTON))
        state->m_nDefaultId = static_cast<UINT>(item.m_nId);
    return true;
}

void CDialogBuilder::Initialise(HWND dialog)
{
    HWND first = GetNextDlgTabItem(dialog, nullptr, FALSE);
    // A nonzero answer asks for the default focus; zero means the handler has dealt with the focus
    // itself.
    const LRESULT setFocus = SendMessageA(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), m_lInitParam);
    if (!IsWindow(dialog) || !setFocus)
        return;
    // A child dialog (a page) leaves the focus to its parent.
    if (GetWindowLongA(dialog, GWL_STYLE) & WS_CHILD)
        return;
    // Looked up again, because the handler may have disabled, hidden or destroyed the control
    // found before.
    first = GetNextDlgTabItem(dialog, nullptr, FALSE);
    if (first)
        SetDialogFocus(dialog, first);
}

HWND CDialogBuilder::Create(bool modal)
{
    DWORD style = m_template.m_dwStyle;
    DWORD exStyle = m_template.m_dwExStyle;
    if (style & DS_MODALFRAME)
        exStyle |= WS_EX_DLGMODALFRAME;
    if (style & DS_CONTROL) {
        // A dialog inside a dialog: no frame of its own, and its controls
        // join the tab order of the one around it.
        style &= ~(WS_CAPTION | WS_SYSMENU);
        exStyle |= WS_EX_CONTROLPARENT;
    }
    if (style & DS_SYSMODAL)
        exStyle |= WS_EX_TOPMOST;
    // Taken out so that the window does not appear half built. A modeless dialog is shown at the
    // end; a modal one is left for the caller to show.
    const bool visible = (style & WS_VISIBLE) != 0;
    style &= ~WS_VISIBLE;

    m_hFont = MakeFont();
    m_baseUnits = m_hFont ? FontBaseUnits(m_hFont) : SystemBaseUnits();
    HMENU menu = nullptr;
    // A child window cannot have a menu: CreateWindowExA reads that argument as the child's id.
    if (!m_template.m_menu.IsEmpty() && !(style & WS_CHILD)) {
        const std::string menuName = NameOf(m_template.m_menu);
        menu = LoadMenuA(m_hInstance, m_template.m_menu.m_bIsOrdinal ? MAKEINTRESOURCEA(m_template.m_menu.m_nOrdinal)
                                                                     : menuName.c_str());
    }
    // Uses the styles as changed above and the menu as really loaded, so a menu that failed to
    // load takes no space.
    const RECT rect = PlaceWindow(style, exStyle, menu != nullptr);
    const std::string className = m_template.m_class.IsEmpty() ? std::string("#32770") : NameOf(m_template.m_class);
    const std::string caption = Ansi(m_template.m_strCaption);
    HWND dialog = CreateWindowExA(exStyle, className.c_str(), caption.c_str(), style, rect.left, rect.top,
                                  rect.right - rect.left, rect.bottom - rect.top, m_hParent, menu, m_hInstance,
                                  reinterpret_cast<LPVOID>(m_lInitParam));
    // No window has taken over the font and the menu yet, so both are freed here.
    if (!dialog) {
        if (m_hFont)
            DeleteObject(m_hFont);
        if (menu)
            DestroyMenu(menu);
        return nullptr;
    }
    CDialogState* state = CDialogState::Of(dialog);
    state->m_baseUnits = m_baseUnits;
    state->m_bModal = modal;
    // Set after creation, so the procedure misses WM_CREATE but is in place for WM_SETFONT and for
    // what the controls send.
    SetWindowLongPtrA(dialog, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(m_pfnProcedure));
    if (m_hFont) {
        // The dialog manager made this font: it goes with the dialog.
        state->m_hOwnedFont = m_hFont;
        SendMessageA(dialog, WM_SETFONT, reinterpret_cast<WPARAM>(m_hFont), FALSE);
    }
    for (const CDialogItem& item : m_template.m_items) {
        if (!IsWindow(dialog))
            return nullptr;
        // With DS_NOFAILCREATE a control that cannot be created is left out; otherwise the whole
        // dialog fails.
        if (!CreateItem(dialog, item) && !(m_template.m_dwStyle & DS_NOFAILCREATE)) {
            // DestroyWindow may change the last error, so the reason for the failure is saved
            // around it.
            const DWORD error = GetLastError();
            DestroyWindow(dialog);
            SetLastError(error);
            return nullptr;
        }
    }
    if (!IsWindow(dialog))
        return nullptr;
    Initialise(dialog);
    if (!IsWindow(dialog))
        return nullptr;
    // The state is fetched again after WM_INITDIALOG; a dialog already ended by its handler is not
    // shown, though its handle is still returned.
    const CDialogState* after = CDialogState::Find(dialog);
    if (visible && !modal && !(after && after->m_bEnded))
        ShowWindow(dialog, SW_SHOWNORMAL);
    return dialog;
}

} // namespace platform::user
