// The COMBOBOX class's behaviour: the drop-down list, selection, keys,
// mouse, the edit field of CBS_DROPDOWN, and the CB_* messages.
//
// Index: the procedure / creation and size / items and selection /
// dropping and closing / keyboard / mouse / geometry / registration.
#include "controls/ComboBoxControl.h"

#include "controls/ControlClasses.h"

#include <algorithm>

namespace platform::controls {

namespace {

// Presents a list window and, for CBS_DROPDOWN and CBS_SIMPLE, a subclassed edit window as one
// control. OnMessage forwards item messages to the list and sends keys, mouse and focus to the
// handlers below. m_nSelected is the committed selection; while the list is dropped, its own
// cursor is merely a highlight, and CloseUp either commits it or puts it back. A user's choice
// runs from UserChoose through WM_COMMAND and OnCommand to Choose and then the parent, whereas a
// choice made by message calls Choose directly and sends no CBN_SELCHANGE. Two heights are kept
// apart: m_nFieldHeight for the closed field and m_nDroppedHeight for the field plus its list.
constexpr int EDIT_ID = 1001;
// The child id of a CBS_SIMPLE list, and the id UserChoose puts in its WM_COMMAND for either kind
// of list. OnCommand tells its senders apart by window handle, not by this id.
constexpr int LIST_ID = 1000;
constexpr int EDGE = 2;   // the sunken frame around the field

} // namespace

// --- The procedure ---

LRESULT CComboBoxControl::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
        // Answering WM_CREATE with -1 makes the creation of the combo window itself fail.
        return OnCreate(reinterpret_cast<const CREATESTRUCTA*>(lParam)) ? 0 : -1;
    case WM_DESTROY:
        OnDestroy();
        return 0;
    // WS_VSCROLL and WS_HSCROLL are for the list: the combo itself has no
    // frame, the whole window is its client area.
    case WM_NCCALCSIZE:
        return 0;
    case WM_NCHITTEST:
        return HTCLIENT;
    case WM_NCPAINT:
        return 0;
    case WM_WINDOWPOSCHANGING:
        OnWindowPosChanging(reinterpret_cast<WINDOWPOS*>(lParam));
        return 0;
    case WM_SIZE:
        OnSize();
        return 0;
    case WM_SETFONT:
        OnSetFont(reinterpret_cast<HFONT>(wParam), LOWORD(lParam) != 0);
        return DefWindowProcA(m_hWnd, message, wParam, 0);
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(m_font.Get());
    case WM_PAINT:
        // A DC in wParam is a layer of the caller's.
        PaintMessage(m_hWnd, wParam, [this, wParam](HDC dc) { Paint(dc, wParam != 0); });
        return 0;
    case WM_ERASEBKGND:
        // Nonzero claims the background is already erased, which leaves all drawing to WM_PAINT
        // and avoids a flash between the two.
        return 1;
    case WM_ENABLE:
        if (m_hEdit)
            EnableWindow(m_hEdit, wParam != 0);
        if (!wParam && m_bDropped)
            CloseUp(EClose::Cancel);
        InvalidateRect(m_hWnd, nullptr, FALSE);
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        OnFocus(message == WM_SETFOCUS);
        return 0;
    case WM_GETDLGCODE:
        // While the list is open the combo asks for every key; otherwise a dialog would take Enter
        // and Escape for its default and cancel buttons before OnKeyDown saw them.
        return DLGC_WANTARROWS | DLGC_WANTCHARS | (m_bDropped ? DLGC_WANTALLKEYS : 0);
    case WM_KEYDOWN:
        if (!OnKeyDown(static_cast<UINT>(wParam)))
            return DefWindowProcA(m_hWnd, message, wParam, lParam);
        return 0;
    case WM_SYSKEYDOWN:
        // Alt+Down and Alt+Up open and close the list.
        if (wParam == VK_DOWN || wParam == VK_UP) {
            // Both keys act as the F4 toggle, so either one opens a closed list and either one
            // closes an open list with a commit.
            OnKeyDown(VK_F4);
            return 0;
        }
        return DefWindowProcA(m_hWnd, message, wParam, lParam);
    case WM_CHAR:
        OnChar(static_cast<char>(wParam));
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        OnMouseDown(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
    case WM_MOUSEMOVE:
        OnMouseMove(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
    case WM_LBUTTONUP:
        OnMouseUp(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
    case WM_CAPTURECHANGED:
        // An open list relies on the capture to hear of clicks elsewhere, so losing it to another
        // window cancels the drop.
        if (m_bDropped && reinterpret_cast<HWND>(lParam) != m_hWnd)
            CloseUp(EClose::Cancel);
        m_mouse = EMouse::Idle;
        return 0;
    case WM_MOUSEWHEEL:
        OnMouseWheel(GET_WHEEL_DELTA_WPARAM(wParam));
        return 0;
    case WM_COMMAND:
        OnCommand(wParam, lParam);
        return 0;
    // The parts ask the combo for their colours; what the combo does not
    // answer itself (a skin may), its parent does.
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORSTATIC:
        return SendMessageA(GetParent(m_hWnd), message, wParam, lParam);
    // Owner-drawn items are measured, drawn and compared by the combo's parent.
    case WM_MEASUREITEM:
    case WM_DRAWITEM:
    case WM_COMPAREITEM:
    case WM_DELETEITEM:
        return SendMessageA(GetParent(m_hWnd), message, wParam, lParam);
    case WM_SETTEXT:
        if (m_hEdit)
            return SendMessageA(m_hEdit, WM_SETTEXT, wParam, lParam);
        // Without an edit field, setting the text means selecting the first item that
        // LB_FINDSTRING matches; no match leaves the selection as it was.
        return OnSelectString(-1, lParam) == CB_ERR ? CB_ERR : TRUE;
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH: {
        if (m_hEdit)
            return SendMessageA(m_hEdit, message, wParam, lParam);
        // Without an edit field the combo's text is the selected item's; no selection, or items
        // that hold no strings, gives an empty text.
        const std::string text = m_nSelected >= 0 && HasStrings() ? ItemText(m_nSelected) : std::string();
        if (message == WM_GETTEXTLENGTH)
            return static_cast<LRESULT>(text.size());
        if (!lParam || !wParam)
            return 0;
        // wParam counts the terminator too: "Hello" into a buffer of 4 copies "Hel" plus the null
        // and returns 3. The test above keeps a size of 0 from wrapping round in the subtraction.
        const size_t copied = std::min(text.size(), static_cast<size_t>(wParam) - 1);
        text.copy(reinterpret_cast<LPSTR>(lParam), copied);
        reinterpret_cast<LPSTR>(lParam)[copied] = '\0';
        return static_cast<LRESULT>(copied);
    }
    case CB_ADDSTRING:
    case CB_INSERTSTRING:
    case CB_DELETESTRING: {
        // Indexed by the distance from CB_ADDSTRING: delete is 1 and insert is 7. The zeros fill
        // the gaps between them, which these three case labels cannot reach.
        static constexpr UINT LIST_MESSAGE[] = {LB_ADDSTRING, 0, LB_DELETESTRING, 0, 0, 0, 0, LB_INSERTSTRING};
        // LB_ERR and CB_ERR are both -1, so the list's result can go back to the caller unchanged,
        // here and in the forwarding cases below.
        const LRESULT result = ToList(LIST_MESSAGE[message - CB_ADDSTRING], wParam, lParam);
        if (!m_bDropped) {
            const int before = m_nSelected;
            // On a closed combo the list's cursor is the selection, so its index after the change
            // is taken over. On an open one it is the highlight and must not become the selection.
            m_nSelected = static_cast<int>(ToList(LB_GETCURSEL));
            // The edit is rewritten only when the selection was lost. An index that merely shifted
            // leaves whatever the user has typed alone.
            if (before != m_nSelected && m_nSelected < 0)
                ShowSelectionInEdit();
        }
        InvalidateRect(m_hWnd, nullptr, FALSE);
        return result;
    }
    case CB_RESETCONTENT:
        ToList(LB_RESETCONTENT);
        m_nSelected = -1;
        if (m_hEdit)
            SetWindowTextA(m_hEdit, "");
        InvalidateRect(m_hWnd, nullptr, FALSE);
        return CB_OKAY;
    case CB_GETCOUNT:
        return Count();
    case CB_GETCURSEL:
        // The committed selection, which stays put while the highlight moves through an open list.
        return m_nSelected;
    case CB_SETCURSEL:
        return OnSetCurSel(static_cast<int>(wParam));
    case CB_SELECTSTRING:
        return OnSelectString(static_cast<int>(wParam), lParam);
    case CB_GETLBTEXT:
        return ToList(LB_GETTEXT, wParam, lParam);
    case CB_GETLBTEXTLEN:
        return ToList(LB_GETTEXTLEN, wParam, lParam);
    case CB_FINDSTRING:
        return ToList(LB_FINDSTRING, wParam, lParam);
    case CB_FINDSTRINGEXACT:
        return ToList(LB_FINDSTRINGEXACT, wParam, lParam);
    case CB_GETITEMDATA:
        return ToList(LB_GETITEMDATA, wParam, lParam);
    case CB_SETITEMDATA:
        return ToList(LB_SETITEMDATA, wParam, lParam);
    case CB_GETTOPINDEX:
        return ToList(LB_GETTOPINDEX);
    case CB_SETTOPINDEX:
        return ToList(LB_SETTOPINDEX, wParam) == LB_ERR ? CB_ERR : CB_OKAY;
    case CB_SHOWDROPDOWN:
        if (wParam && !m_bDropped)
            DropDown();
        else if (!wParam && m_bDropped)
            CloseUp(EClose::Cancel);
        return TRUE;
    case CB_GETDROPPEDSTATE:
        return m_bDropped ? TRUE : FALSE;
    case CB_GETDROPPEDCONTROLRECT:
        return OnGetDroppedControlRect(reinterpret_cast<RECT*>(lParam));
    case CB_SETITEMHEIGHT:
        return OnSetItemHeight(static_cast<int>(wParam), static_cast<int>(lParam));
    case CB_GETITEMHEIGHT:
        // Item -1 means the selection field. Its height is given without the frame and padding
        // that FieldHeight() adds.
        return static_cast<int>(wParam) == -1 ? m_nFieldHeight : ToList(LB_GETITEMHEIGHT, wParam);
    case CB_SETEXTENDEDUI:
        m_bExtendedUI = wParam != 0;
        return CB_OKAY;
    case CB_GETEXTENDEDUI:
        return m_bExtendedUI ? TRUE : FALSE;
    case CB_GETDROPPEDWIDTH: {
        RECT window{};
        GetWindowRect(m_hWnd, &window);
        // The list is at least as wide as the combo: a stored width of 80 on a combo 120 wide
        // reports 120.
        return std::max<LRESULT>(m_nDroppedWidth, window.right - window.left);
    }
    case CB_SETDROPPEDWIDTH:
        m_nDroppedWidth = std::max(0, static_cast<int>(wParam));
        return CB_OKAY;
    case CB_GETEDITSEL:
        return m_hEdit ? SendMessageA(m_hEdit, EM_GETSEL, wParam, lParam) : CB_ERR;
    case CB_SETEDITSEL:
        if (!m_hEdit)
            return CB_ERR;
        // Going through short keeps the sign, so a word of 0xFFFF reaches the edit as -1: as the
        // start it removes the selection, as the end it means the end of the text.
        SendMessageA(m_hEdit, EM_SETSEL, static_cast<WPARAM>(static_cast<short>(LOWORD(lParam))),
                     static_cast<short>(HIWORD(lParam)));
        return TRUE;
    case CB_LIMITTEXT:
        if (!m_hEdit)
            return CB_ERR;
        SendMessageA(m_hEdit, EM_LIMITTEXT, wParam, 0);
        return TRUE;
    default:
        return DefWindowProcA(m_hWnd, message, wParam, lParam);
    }
}

// The edit field of CBS_DROPDOWN hands the keys that move the list to its combo.
LRESULT CALLBACK CComboBoxControl::EditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    const HWND comboWindow = GetParent(window);
    CComboBoxControl* combo = ControlOf<CComboBoxControl>(comboWindow);
    // With no combo object behind the parent there is no saved procedure to chain to, so the
    // default one answers.
    if (!combo)
        return DefWindowProcA(window, message, wParam, lParam);
    const WNDPROC original = combo->m_pfnEditProc;
    switch (message) {
    case WM_KEYDOWN:
        switch (wParam) {
        case VK_UP:
        case VK_DOWN:
        case VK_PRIOR:
        case VK_NEXT:
        case VK_F4:
            // These keys are swallowed, so the edit does not act on them as well. Left, Right,
            // Home and End are not in the list and keep moving the caret.
            combo->OnKeyDown(static_cast<UINT>(wParam));
            return 0;
        case VK_RETURN:
        case VK_ESCAPE:
            // Enter and Escape belong to the combo just while there is a list to close; otherwise
            // the edit handles them.
            if (combo->m_bDropped) {
                combo->OnKeyDown(static_cast<UINT>(wParam));
                return 0;
            }
            break;
        default:
            break;
        }
        break;
    case WM_SYSKEYDOWN:
        if (wParam == VK_DOWN || wParam == VK_UP) {
            combo->OnKeyDown(VK_F4);
            return 0;
        }
        break;
    case WM_GETDLGCODE:
        // The edit's own answer is kept and only widened while the list is open, for the same
        // reason as in the combo's WM_GETDLGCODE.
        return CallWindowProcA(original, window, message, wParam, lParam) | (combo->m_bDropped ? DLGC_WANTALLKEYS : 0);
    case WM_MOUSEWHEEL:
        return SendMessageA(comboWindow, message, wParam, lParam);
    default:
        break;
    }
    return CallWindowProcA(original, window, message, wParam, lParam);
}

// --- Creation and size ---

bool CComboBoxControl::OnCreate(const CREATESTRUCTA* create)
{
    const DWORD style = static_cast<DWORD>(create->style);
    // The height asked for at creation is the dropped height. It has to be saved before OnSetFont
    // below shrinks the window to one field.
    m_nDroppedHeight = create->cy;
    // CBS_SIMPLE shows its list for good, as a child under the edit field.
    const bool bSimple = (style & 3) == CBS_SIMPLE;
    // A popup list is not clipped to the combo or its parent, so it can hang below a field that is
    // one line high.
    DWORD listStyle = (bSimple ? WS_CHILD | WS_VISIBLE : WS_POPUP) | WS_BORDER | LBS_COMBOBOX | LBS_NOTIFY;
    if (style & CBS_SORT)
        listStyle |= LBS_SORT;
    if (style & CBS_HASSTRINGS)
        listStyle |= LBS_HASSTRINGS;
    if (style & CBS_OWNERDRAWFIXED)
        listStyle |= LBS_OWNERDRAWFIXED;
    if (style & CBS_OWNERDRAWVARIABLE)
        listStyle |= LBS_OWNERDRAWVARIABLE;
    if (style & WS_VSCROLL)
        listStyle |= WS_VSCROLL;
    if (style & CBS_DISABLENOSCROLL)
        listStyle |= LBS_DISABLENOSCROLL;
    // A popup takes no child id, so the menu argument is null for it. The combo's window is its
    // owner, and is also passed as the creation parameter.
    m_hList = CreateWindowExA(bSimple ? 0 : WS_EX_TOOLWINDOW | WS_EX_TOPMOST, "ComboLBox", "", listStyle, 0, 0, 10, 10,
                              m_hWnd, bSimple ? reinterpret_cast<HMENU>(static_cast<INT_PTR>(LIST_ID)) : nullptr,
                              create->hInstance, m_hWnd);
    if (!m_hList)
        return false;
    if ((style & 3) == CBS_DROPDOWN || (style & 3) == CBS_SIMPLE) {
        const DWORD editStyle = WS_CHILD | WS_VISIBLE | ((style & CBS_AUTOHSCROLL) ? ES_AUTOHSCROLL : 0)
                                | ((style & CBS_UPPERCASE) ? ES_UPPERCASE : 0) | ((style & CBS_LOWERCASE) ? ES_LOWERCASE : 0);
        // lpszName may be a resource ordinal instead of a pointer; reading such a value as a
        // string would fault.
        m_hEdit = CreateWindowExA(0, "Edit", create->lpszName && !IS_INTRESOURCE(create->lpszName) ? create->lpszName : "",
                                  editStyle, 0, 0, 10, 10, m_hWnd, reinterpret_cast<HMENU>(static_cast<INT_PTR>(EDIT_ID)),
                                  create->hInstance, nullptr);
        if (!m_hEdit)
            return false;
        // The edit's previous procedure is kept because EditProc passes on to it whatever the
        // combo does not take.
        m_pfnEditProc = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrA(m_hEdit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CComboBoxControl::EditProc)));
    }
    // Comes last because it measures the field, passes the font to both parts and then sizes and
    // places them, so the list and the edit must already exist.
    OnSetFont(nullptr, false);
    return true;
}

// Clears the handle before destroying the list, so that messages arriving meanwhile get CB_ERR
// from ToList instead of reaching a dying window. The edit is a child and goes with the combo.
void CComboBoxControl::OnDestroy()
{
    if (m_hList) {
        const HWND list = m_hList;
        m_hList = nullptr;
        m_bDropped = false;
        DestroyWindow(list);
    }
}

void CComboBoxControl::OnWindowPosChanging(WINDOWPOS* position)
{
    // The height a combo is given is its dropped height; closed, it is one
    // field high. A CBS_SIMPLE combo is as high as it is made.
    if (!position || (position->flags & SWP_NOSIZE) || Kind() == CBS_SIMPLE)
        return;
    // A height equal to the closed one is what FitClosedHeight asks for and must not replace the
    // dropped height. With a closed height of 21, a request for 200 stores 200 and yields a window
    // 21 high; a later request for 21 leaves the 200 in place.
    if (position->cy != FieldHeight())
        m_nDroppedHeight = position->cy;
    position->cy = FieldHeight();
}

// Brings the window to the current field height, keeping its width and position. Needed after each
// change of m_nFieldHeight, since the window does not follow the field by itself.
void CComboBoxControl::FitClosedHeight()
{
    if (Kind() == CBS_SIMPLE)
        return;
    RECT window{};
    GetWindowRect(m_hWnd, &window);
    SetWindowPos(m_hWnd, nullptr, 0, 0, window.right - window.left, FieldHeight(),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CComboBoxControl::OnSize()
{
    // The open list was placed and sized against the old window rectangle, so it is closed rather
    // than left out of line.
    if (m_bDropped)
        CloseUp(EClose::Cancel);
    PlaceEdit();
    InvalidateRect(m_hWnd, nullptr, FALSE);
}

void CComboBoxControl::OnSetFont(HFONT font, bool bRedraw)
{
    m_font.Set(font);
    const TEXTMETRICA metrics = FontMetrics(m_hWnd, m_font.ForDrawing(false));
    // A text height of 13 gives a field of 15; the lower bound of 1 covers a font that reports no
    // height.
    m_nFieldHeight = std::max<int>(1, metrics.tmHeight) + 2;
    if (IsOwnerDrawn()) {
        // The owner says how tall the selection field is (item -1).
        MEASUREITEMSTRUCT measure{};
        measure.CtlType = ODT_COMBOBOX;
        measure.CtlID = static_cast<UINT>(GetDlgCtrlID(m_hWnd));
        measure.itemID = static_cast<UINT>(-1);
        // The font's height goes out as the proposal, so an owner that leaves the structure alone
        // gets the ordinary field.
        measure.itemHeight = static_cast<UINT>(m_nFieldHeight);
        SendMessageA(GetParent(m_hWnd), WM_MEASUREITEM, measure.CtlID, reinterpret_cast<LPARAM>(&measure));
        m_nFieldHeight = std::max(1, static_cast<int>(measure.itemHeight));
    }
    if (m_hEdit)
        SendMessageA(m_hEdit, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    if (m_hList)
        SendMessageA(m_hList, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    FitClosedHeight();
    PlaceEdit();
    if (bRedraw)
        InvalidateRect(m_hWnd, nullptr, FALSE);
}

// Sets the field's height for index -1 and hands other indexes to the list. Heights outside 1 to
// 255 are refused before anything changes.
LRESULT CComboBoxControl::OnSetItemHeight(int index, int height)
{
    if (height <= 0 || height > 255)
        return CB_ERR;
    if (index != -1)
        return ToList(LB_SETITEMHEIGHT, static_cast<WPARAM>(index), height);
    m_nFieldHeight = height;
    FitClosedHeight();
    PlaceEdit();
    InvalidateRect(m_hWnd, nullptr, FALSE);
    return CB_OKAY;
}

// --- Items and selection ---

LRESULT CComboBoxControl::ToList(UINT message, WPARAM wParam, LPARAM lParam) const
{
    // Before the list is created and after it is destroyed, each forwarded message fails with
    // CB_ERR instead of being sent to a null window.
    return m_hList ? SendMessageA(m_hList, message, wParam, lParam) : CB_ERR;
}

std::string CComboBoxControl::ItemText(int index) const
{
    const LRESULT length = ToList(LB_GETTEXTLEN, static_cast<WPARAM>(index));
    if (length == LB_ERR)
        return {};
    // One byte more than the length, because LB_GETTEXT also writes a terminator; the resize below
    // drops it again.
    std::string text(static_cast<size_t>(length) + 1, '\0');
    ToList(LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<size_t>(length));
    return text;
}

void CComboBoxControl::NotifyParent(UINT code) const
{
    Notify(GetParent(m_hWnd), m_hWnd, code);
}

// Copies the selected item into the edit, or empties it when nothing is selected, and then marks
// the whole text so that typing replaces it. Does nothing for a combo without an edit.
void CComboBoxControl::ShowSelectionInEdit()
{
    if (!m_hEdit)
        return;
    SetWindowTextA(m_hEdit, m_nSelected >= 0 ? ItemText(m_nSelected).c_str() : "");
    SendMessageA(m_hEdit, EM_SETSEL, 0, -1);
}

// The place where the selection, the list's cursor and the edit are brought into step. An index
// out of range clears the selection: 7 among 5 items becomes -1. It sends no selection notice, so
// callers acting for the user do that themselves.
void CComboBoxControl::Choose(int index)
{
    m_nSelected = index >= 0 && index < Count() ? index : -1;
    ToList(LB_SETCURSEL, static_cast<WPARAM>(m_nSelected));
    ShowSelectionInEdit();
    InvalidateRect(m_hWnd, nullptr, FALSE);
}

LRESULT CComboBoxControl::OnSetCurSel(int index)
{
    Choose(index);
    // A cleared selection is -1, which equals CB_ERR, so clearing on purpose with -1 also returns
    // CB_ERR.
    return m_nSelected;
}

// Searches from start with LB_FINDSTRING and selects what it finds. A failed search returns before
// Choose, so the old selection stands.
LRESULT CComboBoxControl::OnSelectString(int start, LPARAM text)
{
    const LRESULT found = ToList(LB_FINDSTRING, static_cast<WPARAM>(start), text);
    if (found == LB_ERR)
        return CB_ERR;
    Choose(static_cast<int>(found));
    return m_nSelected;
}

// Takes a choice made by key, wheel or closing list. One that is out of range or already selected
// just puts the list's cursor back and tells nobody.
void CComboBoxControl::UserChoose(int index)
{
    if (index < 0 || index >= Count() || index == m_nSelected) {
        ToList(LB_SETCURSEL, static_cast<WPARAM>(m_nSelected));
        return;
    }
    // The cursor must move first, because OnCommand learns the new index by reading it back from
    // the list.
    ToList(LB_SETCURSEL, static_cast<WPARAM>(index));
    // The list's report comes through the combo's own procedure, where a
    // subclass sees it; the handler there takes the choice and tells the parent.
    SendMessageA(m_hWnd, WM_COMMAND, MAKEWPARAM(LIST_ID, LBN_SELCHANGE), reinterpret_cast<LPARAM>(m_hList));
}

void CComboBoxControl::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const HWND from = reinterpret_cast<HWND>(lParam);
    const UINT code = HIWORD(wParam);
    // The null test keeps menu and accelerator commands, which carry no window, from matching a
    // part that does not exist.
    if (from && from == m_hList) {
        if (code == LBN_SELCHANGE) {
            // The choice is stored before the parent is told, so a handler that asks for
            // CB_GETCURSEL sees the new index.
            Choose(static_cast<int>(ToList(LB_GETCURSEL)));
            NotifyParent(CBN_SELCHANGE);
        } else if (code == LBN_DBLCLK) {
            NotifyParent(CBN_DBLCLK);
        }
        return;
    }
    if (from && from == m_hEdit) {
        switch (code) {
        case EN_UPDATE: NotifyParent(CBN_EDITUPDATE); break;
        case EN_CHANGE: NotifyParent(CBN_EDITCHANGE); break;
        // The edit's focus counts as the combo's own, so it goes through OnFocus, which drops
        // repeats before telling the parent.
        case EN_SETFOCUS: OnFocus(true); break;
        case EN_KILLFOCUS: OnFocus(false); break;
        default: break;
        }
    }
}

// --- Dropping and closing ---

void CComboBoxControl::DropDown()
{
    if (m_bDropped || !m_hList || Kind() == CBS_SIMPLE)
        return;
    // Sent before anything is measured, so a parent that fills the list in its handler gets a drop
    // sized for the new items.
    NotifyParent(CBN_DROPDOWN);
    // The parent's handler may have destroyed the combo or its list.
    if (!IsWindow(m_hWnd) || !m_hList)
        return;
    RECT window{};
    GetWindowRect(m_hWnd, &window);
    const int width = std::max<int>(m_nDroppedWidth, window.right - window.left);
    // As tall as asked, but no taller than its items and at least one item.
    const int itemHeight = static_cast<int>(ToList(LB_GETITEMHEIGHT, 0));
    const int count = std::max(1, Count());
    // With rows of 13, a closed height of 21 and a dropped height of 121, the space asked for is
    // 100. Three items cut that to 3 * 13 + 2 = 41; twenty would need 262, so 100 stays and the
    // list scrolls.
    int height = std::max(itemHeight + 2, m_nDroppedHeight - FieldHeight());
    const bool bVariable = (Style() & CBS_OWNERDRAWVARIABLE) != 0;
    // Rows of a variable list differ in height, so the first row's height cannot give the total,
    // and the asked height is used uncut.
    if (!bVariable)
        height = std::min(height, count * itemHeight + 2);
    // Below the field when it fits on the screen, else above it.
    int top = window.bottom;
    // On a screen 768 high, a field from 679 to 700 with a list of 100 would end at 800, so the
    // list goes to 579. If it fits neither way it stays below.
    if (top + height > GetSystemMetrics(SM_CYSCREEN) && window.top - height >= 0)
        top = window.top - height;
    // Shown without activation, so the keyboard focus stays with the combo or its edit.
    SetWindowPos(m_hList, HWND_TOPMOST, window.left, top, width, height, SWP_NOACTIVATE | SWP_SHOWWINDOW);
    // From the top, scrolled only as far as the selection needs.
    ToList(LB_SETTOPINDEX, 0);
    ToList(LB_SETCURSEL, static_cast<WPARAM>(m_nSelected));
    m_bDropped = true;
    m_mouse = EMouse::Dropped;
    // With the capture held, a click outside the combo and its list also reaches OnMouseDown,
    // which closes the list.
    SetCapture(m_hWnd);
    InvalidateRect(m_hWnd, nullptr, FALSE);
}

void CComboBoxControl::CloseUp(EClose how)
{
    if (!m_bDropped)
        return;
    // Cleared before anything else: releasing the capture below sends WM_CAPTURECHANGED, and with
    // the flag still set that would start a second, cancelling close.
    m_bDropped = false;
    m_bButtonDown = false;
    m_mouse = EMouse::Idle;
    SetWindowPos(m_hList, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_HIDEWINDOW);
    if (GetCapture() == m_hWnd)
        ReleaseCapture();
    const int highlighted = static_cast<int>(ToList(LB_GETCURSEL));
    // A commit reports a selection change just when the highlight differs from the selection. In
    // the other cases the list's cursor returns to the selection, ready for the next drop.
    if (how == EClose::Commit && highlighted >= 0 && highlighted != m_nSelected)
        UserChoose(highlighted);
    else
        ToList(LB_SETCURSEL, static_cast<WPARAM>(m_nSelected));
    // The parent may have destroyed the combo while handling the selection change.
    if (!IsWindow(m_hWnd))
        return;
    // The end of selection is reported even when nothing changed, and before CBN_CLOSEUP.
    NotifyParent(how == EClose::Commit ? CBN_SELENDOK : CBN_SELENDCANCEL);
    NotifyParent(CBN_CLOSEUP);
    if (m_hEdit && how == EClose::Commit)
        SendMessageA(m_hEdit, EM_SETSEL, 0, -1);
    InvalidateRect(m_hWnd, nullptr, FALSE);
}

LRESULT CComboBoxControl::OnGetDroppedControlRect(RECT* rect) const
{
    if (!rect)
        return CB_ERR;
    GetWindowRect(m_hWnd, rect);
    rect->right = rect->left + std::max<int>(m_nDroppedWidth, rect->right - rect->left);
    // Measured from the top of the field with the full dropped height, not the height DropDown
    // cuts to the number of items.
    rect->bottom = rect->top + std::max(m_nDroppedHeight, FieldHeight());
    return CB_OKAY;
}

// --- Keyboard ---

void CComboBoxControl::OnFocus(bool bFocused)
{
    // SetFocus makes the edit send EN_SETFOCUS, which comes back here through OnCommand. By then
    // the focus is on the edit, so this test fails and the normal path runs.
    if (bFocused && m_hEdit && GetFocus() == m_hWnd) {
        // The edit field takes the focus of a CBS_DROPDOWN combo; it reports it.
        SetFocus(m_hEdit);
        return;
    }
    if (m_hEdit && !bFocused && GetFocus() == m_hEdit)
        return;   // the focus only moved into the combo's own edit
    // Focus news can arrive from both the combo and its edit; this lets one notice through per
    // real change.
    if (m_bFocused == bFocused)
        return;
    m_bFocused = bFocused;
    if (!bFocused && m_bDropped)
        CloseUp(EClose::Cancel);
    InvalidateRect(m_hWnd, nullptr, FALSE);
    NotifyParent(bFocused ? CBN_SETFOCUS : CBN_KILLFOCUS);
}

// Turns the list's cursor into the selection after a key when the list is closed. While it is open
// the cursor stays a highlight until CloseUp commits it.
void CComboBoxControl::FollowList()
{
    if (!m_bDropped)
        UserChoose(static_cast<int>(ToList(LB_GETCURSEL)));
}

// Returns whether the key was used; OnMessage gives an unused one to the default procedure.
bool CComboBoxControl::OnKeyDown(UINT virtualKey)
{
    switch (virtualKey) {
    case VK_F4:
        if (m_bDropped)
            CloseUp(EClose::Commit);
        else
            DropDown();
        return true;
    case VK_RETURN:
    case VK_ESCAPE:
        if (!m_bDropped)
            return false;
        CloseUp(virtualKey == VK_RETURN ? EClose::Commit : EClose::Cancel);
        return true;
    case VK_DOWN:
        // In the extended interface Down opens a closed list instead of changing the selection.
        if (m_bExtendedUI && !m_bDropped) {
            DropDown();
            return true;
        }
        [[fallthrough]];
    case VK_UP:
    case VK_LEFT:
    case VK_RIGHT:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_HOME:
    case VK_END:
        // The list works out the new position itself, page size and ends included, even while
        // hidden.
        ToList(WM_KEYDOWN, virtualKey);
        FollowList();
        return true;
    default:
        return false;
    }
}

void CComboBoxControl::OnChar(char character)
{
    // The cast matters: as a signed char, characters from 0x80 up would be negative and be dropped
    // with the control characters.
    if (m_hEdit || static_cast<unsigned char>(character) < 0x20)
        return;
    ToList(WM_CHAR, static_cast<unsigned char>(character));
    FollowList();
}

// --- Mouse ---

bool CComboBoxControl::IsOverList(POINT comboPoint) const
{
    POINT screen = comboPoint;
    // A dropped list is a window of its own, so the two can be compared only in screen
    // coordinates.
    ClientToScreen(m_hWnd, &screen);
    RECT list{};
    GetWindowRect(m_hList, &list);
    return PtInRect(&list, screen) != FALSE;
}

int CComboBoxControl::ListIndexAt(POINT comboPoint) const
{
    if (!IsOverList(comboPoint))
        return -1;
    POINT point = comboPoint;
    MapWindowPoints(m_hWnd, m_hList, &point, 1);
    const LRESULT hit = ToList(LB_ITEMFROMPOINT, 0, MAKELPARAM(point.x, point.y));
    // LB_ITEMFROMPOINT sets the high word for a point outside the list's client area, such as its
    // border, and that counts as no item.
    return HIWORD(hit) ? -1 : static_cast<int>(LOWORD(hit));
}

// An open list holds the capture, so the point may lie anywhere on the screen. A press on the list
// just moves the highlight, and the release commits it; a press elsewhere, the combo's own button
// included, cancels.
void CComboBoxControl::OnMouseDown(POINT point)
{
    RECT client{};
    GetClientRect(m_hWnd, &client);
    const bool bOnCombo = PtInRect(&client, point) != FALSE;
    if (m_bDropped) {
        if (IsOverList(point)) {
            m_mouse = EMouse::Pressed;
            const int index = ListIndexAt(point);
            if (index >= 0)
                ToList(LB_SETCURSEL, static_cast<WPARAM>(index));
            return;
        }
        CloseUp(EClose::Cancel);
        return;
    }
    if (!bOnCombo)
        return;
    const RECT button = ButtonRect();
    if (m_hEdit && !PtInRect(&button, point))
        return;   // the edit field has its own clicks
    // The focus is taken before dropping, because a later loss of focus would close the list
    // again.
    SetFocus(m_hEdit ? m_hEdit : m_hWnd);
    m_bButtonDown = true;
    DropDown();
    // Set after DropDown, which puts the state at Dropped. Pressed lets one drag from the button
    // to an item choose it on release.
    m_mouse = EMouse::Pressed;
}

void CComboBoxControl::OnMouseMove(POINT point)
{
    if (!m_bDropped)
        return;
    const int index = ListIndexAt(point);
    // The highlight follows the pointer with or without a button held. Off the items it stays
    // where it was, and an unchanged index is not sent again.
    if (index >= 0 && index != static_cast<int>(ToList(LB_GETCURSEL)))
        ToList(LB_SETCURSEL, static_cast<WPARAM>(index));
}

void CComboBoxControl::OnMouseUp(POINT point)
{
    if (m_bButtonDown) {
        m_bButtonDown = false;
        InvalidateRect(m_hWnd, nullptr, FALSE);
    }
    // A release counts only after a press that began on the combo or its list, so a list opened by
    // key is not committed by a stray one.
    if (!m_bDropped || m_mouse != EMouse::Pressed)
        return;
    if (ListIndexAt(point) >= 0) {
        CloseUp(EClose::Commit);
        return;
    }
    m_mouse = EMouse::Dropped;   // released off the list: it stays open for a click
}

void CComboBoxControl::OnMouseWheel(int delta)
{
    if (m_bDropped) {
        ToList(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(delta)));
        return;
    }
    // Whole notches count and the rest is dropped: a delta of 119 gives no step.
    const int steps = delta / WHEEL_DELTA;
    if (steps == 0 || Count() == 0)
        return;
    // With nothing selected, wheeling down starts before the first item and wheeling up after the
    // last, so one notch among 5 items lands on 0 or 4.
    const int from = m_nSelected < 0 ? (steps < 0 ? -1 : Count()) : m_nSelected;
    // Wheeling down has a negative delta: -240 from item 3 gives 3 + 2 = 5, held to the last item.
    // The count was tested above because an empty range would be invalid here.
    UserChoose(std::clamp(from - steps, 0, Count() - 1));
}

// --- Geometry ---

int CComboBoxControl::FieldHeight() const
{
    // A field of 15 gives 15 + 4 + 2 = 21. The last 2 is the one-pixel gap that PlaceEdit leaves
    // above and below the edit.
    return m_nFieldHeight + 2 * EDGE + 2;
}

RECT CComboBoxControl::ButtonRect() const
{
    RECT client{};
    GetClientRect(m_hWnd, &client);
    // A CBS_SIMPLE combo has no button. The rectangle has no width but keeps its place, so
    // TextRect can still take its right and bottom edges from it.
    if (Kind() == CBS_SIMPLE)
        return RECT{client.right - EDGE, client.top + EDGE, client.right - EDGE, client.top + FieldHeight() - EDGE};
    const int width = GetSystemMetrics(SM_CXVSCROLL);
    // On a combo narrower than the button, the left edge stops at the frame instead of crossing
    // it.
    return RECT{std::max(client.left + EDGE, client.right - EDGE - width), client.top + EDGE, client.right - EDGE,
                client.bottom - EDGE};
}

RECT CComboBoxControl::TextRect() const
{
    RECT client{};
    GetClientRect(m_hWnd, &client);
    const RECT button = ButtonRect();
    return RECT{client.left + EDGE, client.top + EDGE, button.left, button.bottom};
}

void CComboBoxControl::PlaceEdit() const
{
    if (Kind() == CBS_SIMPLE && m_hList) {
        RECT client{};
        GetClientRect(m_hWnd, &client);
        // The permanent list takes what is left under the field, and no height at all when the
        // combo is shorter than its field.
        SetWindowPos(m_hList, nullptr, 0, FieldHeight(), client.right, std::max<LONG>(0, client.bottom - FieldHeight()),
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (!m_hEdit)
        return;
    const RECT text = TextRect();
    // For a closed height of 21 the text area is 17 high, and the edit gets 15 of it, which is
    // m_nFieldHeight again.
    SetWindowPos(m_hEdit, nullptr, text.left + 1, text.top + 1, text.right - text.left - 1, text.bottom - text.top - 2,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

} // namespace platform::controls

void RegisterComboBoxClass(HINSTANCE hSystem)
{
    using namespace platform::controls;
    // Window class names are matched without regard to case, so a window created as "COMBOBOX"
    // finds this class too.
    RegisterControlClass(hSystem, "ComboBox", ControlWindowProc<CComboBoxControl>, 0);
}
