// The EDIT class's behaviour: messages, keys, mouse, clipboard, scrolling.
//
// Index: the procedure / creation and fonts / focus and the caret /
// keyboard / mouse / editing and the clipboard / queries / the view.
#include "controls/EditControl.h"

#include "controls/ControlClasses.h"

#include <algorithm>
#include <cstring>

namespace platform::controls {

namespace {

bool KeyHeld(int virtualKey) { return GetKeyState(virtualKey) < 0; }

// EM_GETSEL and friends pack two positions into one answer.
LRESULT PackPair(size_t low, size_t high)
{
    // The answer has 16 bits per position, so a larger one is held at 0xFFFF instead of wrapping:
    // 70000 gives 65535, not 4464.
    return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(std::min<size_t>(low, 0xFFFF)),
                                         static_cast<WORD>(std::min<size_t>(high, 0xFFFF))));
}

} // namespace

// --- The procedure ---

LRESULT CEditControl::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_NCCREATE:
        // ControlWindowProc has set m_hWnd by now, so the font can be measured on the window's own
        // DC. DefWindowProcA still has to answer, since its result decides whether creation goes
        // on.
        OnCreate(reinterpret_cast<const CREATESTRUCTA*>(lParam));
        return DefWindowProcA(m_hWnd, message, wParam, lParam);
    case WM_PAINT:
        // A DC in wParam is a layer of the caller's.
        PaintMessage(m_hWnd, wParam, [this, wParam](HDC dc) { Paint(dc, wParam != 0); });
        return 0;
    case WM_ERASEBKGND:
        return 1;   // WM_PAINT fills the background with the WM_CTLCOLOR* brush
    case WM_SETFONT:
        OnSetFont(reinterpret_cast<HFONT>(wParam), LOWORD(lParam) != 0);
        return DefWindowProcA(m_hWnd, message, wParam, 0);
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(m_font.Get());
    case WM_SIZE:
        OnSize();
        return 0;
    case WM_ENABLE:
        Invalidate();
        return 0;
    case WM_SETFOCUS:
        OnSetFocus();
        return 0;
    case WM_KILLFOCUS:
        OnKillFocus();
        return 0;
    case WM_GETDLGCODE:
        return OnGetDlgCode(reinterpret_cast<const MSG*>(lParam));
    case WM_KEYDOWN:
        OnKeyDown(static_cast<UINT>(wParam));
        return 0;
    case WM_CHAR:
        OnChar(static_cast<char>(wParam));
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        OnMouseDown(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, message == WM_LBUTTONDBLCLK);
        return 0;
    case WM_MOUSEMOVE:
        OnMouseMove(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
    case WM_LBUTTONUP:
        OnMouseUp();
        return 0;
    case WM_CAPTURECHANGED:
        m_mouse = EMouse::Idle;
        return 0;
    case WM_MOUSEWHEEL:
        OnMouseWheel(GET_WHEEL_DELTA_WPARAM(wParam));
        return 0;
    case WM_VSCROLL:
    case WM_HSCROLL:
        OnScroll(message == WM_VSCROLL, LOWORD(wParam), static_cast<short>(HIWORD(wParam)));
        return 0;
    case EM_SCROLL: {
        // wParam must be one of the line or page codes, 0 to 3; the thumb and end codes are
        // refused. The low word of the answer is the number of lines really moved, negative when
        // going up.
        if (!IsMultiLine() || wParam > SB_PAGEDOWN)
            return FALSE;
        const int moved = OnScroll(true, static_cast<UINT>(wParam), 0);
        return MAKELONG(static_cast<WORD>(moved), TRUE);
    }
    case WM_CONTEXTMENU:
        OnContextMenu(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
    case WM_SETTEXT:
        OnSetText(reinterpret_cast<LPCSTR>(lParam));
        return TRUE;
    case WM_GETTEXT:
        return OnGetText(wParam, reinterpret_cast<LPSTR>(lParam));
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(m_model.Length());
    case WM_CUT:
        Cut();
        return 0;
    case WM_COPY:
        Copy();
        return 0;
    case WM_PASTE:
        Paste();
        return 0;
    case WM_CLEAR:
        if (!IsReadOnly() && m_model.HasSelection())
            DeleteUserText(true);
        return 0;
    case WM_UNDO:
    case EM_UNDO:
        Undo();
        return m_model.CanUndo() ? TRUE : FALSE;
    case EM_GETSEL:
        if (wParam)
            *reinterpret_cast<DWORD*>(wParam) = static_cast<DWORD>(m_model.SelectionStart());
        if (lParam)
            *reinterpret_cast<DWORD*>(lParam) = static_cast<DWORD>(m_model.SelectionEnd());
        return PackPair(m_model.SelectionStart(), m_model.SelectionEnd());
    case EM_SETSEL:
        return OnSetSel(static_cast<int>(wParam), static_cast<int>(lParam));
    case EM_REPLACESEL:
        // There is no read-only test here: the program may change a text the user can't. A null
        // string counts as empty, so the selection is replaced by nothing.
        InsertUserText(lParam ? reinterpret_cast<LPCSTR>(lParam) : "", CEditModel::EEdit::Other);
        if (!wParam)
            m_model.ForgetUndo();
        return 0;
    case EM_SCROLLCARET:
        ScrollCaretIntoView();
        return TRUE;
    case EM_LIMITTEXT:
        m_model.SetLimit(wParam ? static_cast<size_t>(wParam) : (IsMultiLine() ? 0xFFFFFFFFu : 0x7FFFFFFEu));
        return 0;
    case EM_GETLIMITTEXT:
        return static_cast<LRESULT>(m_model.Limit());
    case EM_SETREADONLY:
        OnSetReadOnly(wParam != 0);
        return TRUE;
    case EM_GETMODIFY:
        return m_model.IsModified() ? TRUE : FALSE;
    case EM_SETMODIFY:
        m_model.SetModified(wParam != 0);
        return 0;
    case EM_CANUNDO:
        return m_model.CanUndo() ? TRUE : FALSE;
    case EM_EMPTYUNDOBUFFER:
        m_model.ForgetUndo();
        return 0;
    case EM_GETLINECOUNT:
        return static_cast<LRESULT>(m_layout.LineCount());
    case EM_LINEINDEX:
        return OnLineIndex(static_cast<int>(wParam));
    case EM_LINELENGTH:
        return OnLineLength(static_cast<int>(wParam));
    case EM_LINEFROMCHAR:
        return static_cast<LRESULT>(
            m_layout.LineOf(static_cast<int>(wParam) < 0 ? m_model.SelectionStart() : static_cast<size_t>(wParam)));
    case EM_GETLINE:
        return OnGetLine(static_cast<int>(wParam), reinterpret_cast<LPSTR>(lParam));
    case EM_GETFIRSTVISIBLELINE:
        // A single line has no rows to scroll by, so the answer is the index of the character at
        // the left edge.
        return IsMultiLine() ? static_cast<LRESULT>(m_nFirstLine)
                             : static_cast<LRESULT>(m_layout.PosAt(m_model.Text(), 0, m_nScrollX));
    case EM_LINESCROLL:
        OnLineScroll(static_cast<int>(lParam), static_cast<int>(wParam) * m_layout.AverageCharWidth());
        return TRUE;
    case EM_POSFROMCHAR:
        return OnPosFromChar(static_cast<size_t>(wParam));
    case EM_CHARFROMPOS:
        return OnCharFromPos(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    case EM_GETRECT:
        if (lParam)
            *reinterpret_cast<RECT*>(lParam) = m_rcFormat;
        return 0;
    case EM_SETMARGINS:
        OnSetMargins(static_cast<UINT>(wParam), static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
        return 0;
    case EM_GETMARGINS:
        return MAKELONG(static_cast<WORD>(m_nLeftMargin), static_cast<WORD>(m_nRightMargin));
    case EM_SETPASSWORDCHAR:
        m_chPassword = static_cast<char>(wParam);
        TextChanged(false);
        return 0;
    case EM_GETPASSWORDCHAR:
        return static_cast<unsigned char>(m_chPassword);
    default:
        return DefWindowProcA(m_hWnd, message, wParam, lParam);
    }
}

// --- Creation and fonts ---

void CEditControl::OnCreate(const CREATESTRUCTA* create)
{
    // The name may be null or an ordinal packed into the pointer, and an ordinal must not be read
    // as a string.
    if (create && create->lpszName && !IS_INTRESOURCE(create->lpszName))
        m_model.SetText(create->lpszName);
    if (create && (create->style & ES_MULTILINE)) {
        m_model.SetLimit(0xFFFFFFFFu);
        m_bVerticalBar = (create->style & WS_VSCROLL) != 0;
        m_bHorizontalBar = (create->style & WS_HSCROLL) != 0;
    }
    // Comes after the text is set: choosing the system font also measures it and builds the first
    // layout, which the line queries rely on.
    OnSetFont(nullptr, false);
}

void CEditControl::OnSetFont(HFONT font, bool bRedraw)
{
    m_font.Set(font);
    HDC dc = GetDC(m_hWnd);
    HGDIOBJ old = SelectObject(dc, m_font.ForDrawing(false));
    // Measured before UpdateFormatRect, which needs the line height; that in turn comes before
    // Relayout, which wraps to the rectangle's width.
    m_layout.MeasureFont(dc);
    SelectObject(dc, old);
    ReleaseDC(m_hWnd, dc);
    UpdateFormatRect();
    Relayout();
    if (m_bFocused) {
        // The caret is as tall as a line of the new font.
        DestroyCaret();
        OnSetFocus();
    }
    if (bRedraw)
        Invalidate();
}

void CEditControl::OnSize()
{
    // Rectangle, layout, scroll position: each step reads what the one before computed. A wider
    // field can unwrap lines, so the old first line may lie too far down until ScrollCaretIntoView
    // has limited it.
    UpdateFormatRect();
    Relayout();
    ScrollCaretIntoView();
    Invalidate();
}

void CEditControl::OnSetMargins(UINT which, int left, int right)
{
    const int fromFont = std::max(1, m_layout.AverageCharWidth() / 3);
    if (which & EC_LEFTMARGIN)
        m_nLeftMargin = left == EC_USEFONTINFO ? fromFont : std::max(0, left);
    if (which & EC_RIGHTMARGIN)
        m_nRightMargin = right == EC_USEFONTINFO ? fromFont : std::max(0, right);
    OnSize();
}

void CEditControl::OnSetReadOnly(bool bReadOnly)
{
    const DWORD style = Style();
    const DWORD wanted = bReadOnly ? (style | ES_READONLY) : (style & ~static_cast<DWORD>(ES_READONLY));
    if (wanted != style)
        SetWindowLongA(m_hWnd, GWL_STYLE, static_cast<LONG>(wanted));
    Invalidate();   // read-only edits take WM_CTLCOLORSTATIC colours
}

// --- Focus and the caret ---

void CEditControl::OnSetFocus()
{
    // Must be set before PlaceCaret, which does nothing while the flag is false.
    m_bFocused = true;
    CreateCaret(m_hWnd, nullptr, 1, m_layout.LineHeight());
    PlaceCaret();
    // A new caret starts hidden, so it is moved to its place first and shown afterwards.
    ShowCaret(m_hWnd);
    Invalidate();
    Notify(GetParent(m_hWnd), m_hWnd, EN_SETFOCUS);
}

void CEditControl::OnKillFocus()
{
    m_bFocused = false;
    DestroyCaret();
    if (m_model.HasSelection() && !(Style() & ES_NOHIDESEL))
        Invalidate();
    Notify(GetParent(m_hWnd), m_hWnd, EN_KILLFOCUS);
}

void CEditControl::PlaceCaret()
{
    // The windows of a thread share one caret. Moving it without the focus would displace the
    // caret another window has made.
    if (!m_bFocused)
        return;
    const POINT point = ClientPointOf(m_model.Caret());
    SetCaretPos(point.x, point.y);
}

// --- Keyboard ---

LRESULT CEditControl::OnGetDlgCode(const MSG* message) const
{
    LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    if (!IsMultiLine())
        return code;
    // All keys are claimed first, then the claim is withdrawn for the one key message asked about.
    // A null message gets the general answer.
    code |= DLGC_WANTALLKEYS;
    // Tab and Esc still belong to the dialog, and Enter too unless the
    // edit asks for it (ES_WANTRETURN); Ctrl+Tab types a tab.
    if (message && message->message == WM_KEYDOWN) {
        const bool bDialogKey = (message->wParam == VK_TAB && !KeyHeld(VK_CONTROL)) || message->wParam == VK_ESCAPE
                                || (message->wParam == VK_RETURN && !(Style() & ES_WANTRETURN));
        if (bDialogKey)
            code &= ~static_cast<LRESULT>(DLGC_WANTALLKEYS);
    }
    return code;
}

size_t CEditControl::LineStep(size_t pos, int lines) const
{
    const size_t line = m_layout.LineOf(pos);
    // The sum is signed so that a step above the first line is clamped to 0 instead of wrapping.
    // Up on the first line therefore stays on that line and goes to the desired column. The caller
    // must have set m_nDesiredX.
    const long target = std::clamp<long>(static_cast<long>(line) + lines, 0, static_cast<long>(m_layout.LineCount()) - 1);
    return m_layout.PosAt(m_model.Text(), static_cast<size_t>(target), m_nDesiredX);
}

void CEditControl::OnKeyDown(UINT virtualKey)
{
    const bool bShift = KeyHeld(VK_SHIFT);
    const bool bControl = KeyHeld(VK_CONTROL);
    const size_t caret = m_model.Caret();
    // Without Shift or Ctrl, Left and Right first drop the selection at one of its ends: with 3 to
    // 7 selected, Left goes to 3 and Right to 7, not one step from the caret.
    const bool bCollapse = m_model.HasSelection() && !bShift;
    const bool bMulti = IsMultiLine();
    const CEditLine& line = m_layout.Line(m_layout.LineOf(caret));
    const bool bVertical = bMulti && (virtualKey == VK_UP || virtualKey == VK_DOWN || virtualKey == VK_PRIOR
                                      || virtualKey == VK_NEXT);
    // The column, in pixels, is remembered at the first vertical step and kept for the following
    // ones. From x = 80, Down through a line only 30 wide and on to a long one returns to 80. A
    // negative value means none is held, and a key that isn't vertical clears it.
    if (bVertical && m_nDesiredX < 0)
        m_nDesiredX = m_layout.XOf(m_model.Text(), caret);
    switch (virtualKey) {
    case VK_LEFT:
    case VK_UP:
        // In a single line Up and Down have no line to go to, so they act as Left and Right.
        if (virtualKey == VK_UP && bMulti) {
            MoveCaretTo(LineStep(caret, -1), bShift);
        } else if (bCollapse && !bControl) {
            MoveCaretTo(m_model.SelectionStart(), false);
        } else {
            MoveCaretTo(bControl ? m_model.PreviousWordStart(caret) : m_model.Previous(caret), bShift);
        }
        break;
    case VK_RIGHT:
    case VK_DOWN:
        if (virtualKey == VK_DOWN && bMulti) {
            MoveCaretTo(LineStep(caret, 1), bShift);
        } else if (bCollapse && !bControl) {
            MoveCaretTo(m_model.SelectionEnd(), false);
        } else {
            MoveCaretTo(bControl ? m_model.NextWordStart(caret) : m_model.Next(caret), bShift);
        }
        break;
    case VK_HOME:
        MoveCaretTo(bControl ? 0 : line.m_nStart, bShift);
        break;
    case VK_END:
        MoveCaretTo(bControl ? m_model.Length() : line.m_nStart + line.m_nLength, bShift);
        break;
    case VK_PRIOR:
    case VK_NEXT:
        // One line less than a full page, so a line stays in view as a link: 10 visible lines step
        // by 9. With a single visible line the step is still 1.
        if (bMulti)
            MoveCaretTo(LineStep(caret, (virtualKey == VK_PRIOR ? -1 : 1) * std::max(1, VisibleLines() - 1)), bShift);
        break;
    case VK_DELETE:
        if (bShift)
            Cut();
        else if (!IsReadOnly())
            DeleteUserText(true);
        break;
    case VK_INSERT:
        if (bControl)
            Copy();
        else if (bShift)
            Paste();
        break;
    default:
        break;
    }
    if (!bVertical)
        m_nDesiredX = -1;
}

void CEditControl::OnChar(char character)
{
    constexpr char CTRL_A = 0x01, CTRL_C = 0x03, CTRL_V = 0x16, CTRL_X = 0x18, CTRL_Z = 0x1A;
    const DWORD style = Style();
    // Ctrl with a letter arrives as a control character, so these shortcuts need no test of the
    // Ctrl key.
    switch (character) {
    case CTRL_A:
        m_model.Select(0, m_model.Length());
        SelectionChanged();
        return;
    case CTRL_C:
        Copy();
        return;
    case CTRL_V:
        Paste();
        return;
    case CTRL_X:
        Cut();
        return;
    case CTRL_Z:
        Undo();
        return;
    case '\b':
        if (!IsReadOnly())
            DeleteUserText(false);
        return;
    case '\r':
        if (IsMultiLine() && !IsReadOnly())
            InsertUserText("\r\n", CEditModel::EEdit::Typing);
        return;
    case '\t':
        if (IsMultiLine() && !IsReadOnly())
            InsertUserText("\t", CEditModel::EEdit::Typing);
        return;
    default:
        break;
    }
    // The unsigned cast matters: a character above 0x7F can be negative as a char and would
    // otherwise be dropped as a control character. Read-only is tested before the digit rule, so a
    // read-only edit doesn't beep.
    if (static_cast<unsigned char>(character) < 0x20 || IsReadOnly())
        return;
    if ((style & ES_NUMBER) && (character < '0' || character > '9')) {
        MessageBeep(MB_OK);
        return;
    }
    if ((style & ES_UPPERCASE) && character >= 'a' && character <= 'z')
        character = static_cast<char>(character - 32);
    if ((style & ES_LOWERCASE) && character >= 'A' && character <= 'Z')
        character = static_cast<char>(character + 32);
    InsertUserText(std::string(1, character), CEditModel::EEdit::Typing);
}

// --- Mouse ---
//
// Selecting with the left button:
//
//   state       | event                 | action                                   | next
//   ------------+-----------------------+------------------------------------------+------------
//   Idle        | button down           | focus, capture, caret to the point       | Characters
//               |                       | (Shift: the selection grows to it)       |
//   Idle        | double click          | select the word there, capture           | Words
//   Characters  | move                  | caret to the point, anchor stays         | Characters
//   Words       | move                  | selection from the first word to the     | Words
//               |                       | word under the point, whole words        |
//   any but Idle| button up, capture    | release the capture                      | Idle
//               | lost                  |                                          |
//
// A point outside the text rectangle scrolls the text towards it.

void CEditControl::OnMouseDown(POINT point, bool bDoubleClick)
{
    // Focus comes first because the parent's EN_SETFOCUS handler runs during the call and may
    // change or scroll the text; the position is worked out afterwards, from what is then shown.
    if (GetFocus() != m_hWnd)
        SetFocus(m_hWnd);
    const size_t pos = PosFromClient(point);
    if (bDoubleClick) {
        m_wordAnchor = m_model.WordAround(pos);
        m_model.Select(m_wordAnchor.first, m_wordAnchor.second);
        m_mouse = EMouse::SelectingWords;
    } else {
        m_model.MoveCaret(pos, KeyHeld(VK_SHIFT));
        m_mouse = EMouse::SelectingCharacters;
    }
    SetCapture(m_hWnd);
    m_nDesiredX = -1;
    SelectionChanged();
}

void CEditControl::OnMouseMove(POINT point)
{
    if (m_mouse == EMouse::Idle || GetCapture() != m_hWnd)
        return;
    const size_t pos = PosFromClient(point);
    if (m_mouse == EMouse::SelectingCharacters) {
        m_model.MoveCaret(pos, true);
    } else {
        const std::pair<size_t, size_t> word = m_model.WordAround(pos);
        // Dragging left of the first word moves the anchor to that word's end, so it stays
        // selected. With a first word at 4 to 7, a drag into a word at 0 to 3 selects from 7 back
        // to 0, and into one at 8 to 13 from 4 to 13. The maximum keeps the end from falling
        // before the first word's own.
        if (pos < m_wordAnchor.first)
            m_model.Select(m_wordAnchor.second, word.first);
        else
            m_model.Select(m_wordAnchor.first, std::max(word.second, m_wordAnchor.second));
    }
    SelectionChanged();
}

void CEditControl::OnMouseUp()
{
    if (m_mouse == EMouse::Idle)
        return;
    // Set before ReleaseCapture, which sends WM_CAPTURECHANGED back into this object while it
    // runs.
    m_mouse = EMouse::Idle;
    if (GetCapture() == m_hWnd)
        ReleaseCapture();
}

void CEditControl::OnMouseWheel(int delta)
{
    // One notch forward (120) gives -3, three lines towards the start; two notches in one message
    // give six.
    if (IsMultiLine())
        OnLineScroll(-3 * delta / WHEEL_DELTA, 0);
}

// The edit's own menu (right click, Shift+F10, the Menu key). Its commands
// are the messages they stand for, as on the platform.
void CEditControl::OnContextMenu(POINT screen)
{
    if (GetFocus() != m_hWnd)
        SetFocus(m_hWnd);
    if (screen.x == -1 && screen.y == -1) {
        // From the keyboard: at the caret.
        screen = ClientPointOf(m_model.Caret());
        screen.y += m_layout.LineHeight();
        ClientToScreen(m_hWnd, &screen);
    }
    const bool bEditable = !IsReadOnly();
    const bool bSelection = m_model.HasSelection();
    const bool bHidden = !IsMultiLine() && (Style() & ES_PASSWORD);
    const bool bAllSelected = m_model.SelectionStart() == 0 && m_model.SelectionEnd() == m_model.Length();
    struct CEntry {
        UINT m_nCommand;   // 0: a separator
        const char* m_pszText;
        bool m_bEnabled;
    };
    const CEntry entries[] = {
        {WM_UNDO, "&Undo", bEditable && m_model.CanUndo()},
        {0, nullptr, false},
        {WM_CUT, "Cu&t", bEditable && bSelection && !bHidden},
        {WM_COPY, "&Copy", bSelection && !bHidden},
        {WM_PASTE, "&Paste", bEditable && IsClipboardFormatAvailable(CF_TEXT)},
        {WM_CLEAR, "&Delete", bEditable && bSelection},
        {0, nullptr, false},
        {EM_SETSEL, "Select &All", m_model.Length() > 0 && !bAllSelected},
    };
    HMENU menu = CreatePopupMenu();
    // The command ids are the message numbers, so a choice can be sent straight back to the window
    // as a message, and 0 is free to mark a separator.
    for (const CEntry& entry : entries) {
        if (!entry.m_nCommand)
            AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
        else
            AppendMenuA(menu, MF_STRING | (entry.m_bEnabled ? MF_ENABLED : MF_GRAYED), entry.m_nCommand, entry.m_pszText);
    }
    // TPM_RETURNCMD hands the choice back here, and TPM_NONOTIFY keeps the menu's own messages
    // from the window. Zero means the menu closed without a choice.
    const UINT chosen = static_cast<UINT>(
        TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, screen.x, screen.y, 0, m_hWnd, nullptr));
    DestroyMenu(menu);
    if (!IsWindow(m_hWnd) || !chosen)
        return;
    // Select All is the one entry whose message needs parameters: 0 and -1 cover the whole text.
    if (chosen == EM_SETSEL)
        SendMessageA(m_hWnd, EM_SETSEL, 0, -1);
    else
        SendMessageA(m_hWnd, chosen, 0, 0);
}

// --- Editing and the clipboard ---

void CEditControl::MoveCaretTo(size_t pos, bool bExtend)
{
    m_model.MoveCaret(pos, bExtend);
    SelectionChanged();
}

void CEditControl::SelectionChanged()
{
    // The text is unchanged here, so the layout still holds and isn't rebuilt. Scrolling comes
    // before the caret is placed, since its point depends on the scroll position.
    ScrollCaretIntoView();
    PlaceCaret();
    Invalidate();
}

void CEditControl::TextChanged(bool bNotify)
{
    // The layout must match the new text before the scroll position and caret point are read from
    // it. Unlike UserTextChanged, this method has no earlier state to compare with and repaints
    // the whole client area.
    Relayout();
    ScrollCaretIntoView();
    PlaceCaret();
    Invalidate();
    if (bNotify)
        NotifyChange();
}

void CEditControl::NotifyChange()
{
    // The callers settle layout, scroll position and caret first, so a handler that queries the
    // edit gets the new state.
    Notify(GetParent(m_hWnd), m_hWnd, EN_UPDATE);
    Notify(GetParent(m_hWnd), m_hWnd, EN_CHANGE);
}

void CEditControl::UserTextChanged(const CEditModel& before, const std::vector<CEditLine>& linesBefore)
{
    // The caller has laid out the new text already, and `linesBefore` is the layout from before
    // the change. Partial repainting works only if the view didn't scroll, since a scroll moves
    // the pixels of unchanged lines too.
    const size_t firstLine = m_nFirstLine;
    const int scrollX = m_nScrollX;
    ScrollCaretIntoView();
    PlaceCaret();
    if (m_nFirstLine == firstLine && m_nScrollX == scrollX)
        InvalidateChange(before.Text(), linesBefore);
    else
        Invalidate();
    NotifyChange();
}

// Lines before the first changed character keep their pixels when their
// bounds did not move; so do lines after the last changed one whose bounds
// only shifted with the text. Typing into a long text thus repaints one
// line, from the caret on.
void CEditControl::InvalidateChange(const std::string& before, const std::vector<CEditLine>& linesBefore)
{
    const std::string& text = m_model.Text();
    const std::vector<CEditLine>& lines = m_layout.Lines();
    // Measures the equal start and the equal end; what lies between is the change. The suffix is
    // bounded by what the prefix left, so no character is counted twice: "aa" becoming "aaa" gives
    // common 2 and suffix 0, and the change is the last character.
    const size_t shorter = std::min(text.size(), before.size());
    size_t common = 0;
    while (common < shorter && text[common] == before[common])
        ++common;
    size_t suffix = 0;
    while (suffix < shorter - common && text[text.size() - 1 - suffix] == before[before.size() - 1 - suffix])
        ++suffix;
    const size_t changeEnd = text.size() - suffix;
    const size_t delta = text.size() - before.size();   // wraps for a shorter text; only added to positions

    size_t top = 0;
    while (top < lines.size() && top < linesBefore.size() && lines[top].m_nStart == linesBefore[top].m_nStart
           && lines[top].m_nNext == linesBefore[top].m_nNext && lines[top].m_nNext <= common)
        ++top;
    size_t bottom = lines.size();
    size_t bottomBefore = linesBefore.size();
    while (bottom > top && bottomBefore > top && lines[bottom - 1].m_nStart >= changeEnd
           && lines[bottom - 1].m_nStart == linesBefore[bottomBefore - 1].m_nStart + delta
           && lines[bottom - 1].m_nLength == linesBefore[bottomBefore - 1].m_nLength) {
        --bottom;
        --bottomBefore;
    }
    RECT client{};
    GetClientRect(m_hWnd, &client);
    const int lineHeight = m_layout.LineHeight();
    const long firstRow = static_cast<long>(top) - static_cast<long>(m_nFirstLine);
    RECT changed{client.left, m_rcFormat.top + static_cast<int>(firstRow) * lineHeight, client.right, client.bottom};
    // If the number of changed lines differs, the lines below have moved, and the area down to the
    // client's bottom is repainted.
    const bool bSameCount = bottom - top == bottomBefore - top;
    if (bSameCount)
        changed.bottom = std::min<LONG>(client.bottom, changed.top + static_cast<LONG>(bottom - top) * lineHeight);
    // Within one line whose start stayed, the text left of the change stays too.
    const bool bOneLine = bSameCount && bottom == top + 1 && top < linesBefore.size()
                          && lines[top].m_nStart == linesBefore[top].m_nStart;
    // A centred or right-aligned line shifts as a whole when its width changes, so it is repainted
    // from the left edge. The style is tested as well as the offset, because the offset is also 0
    // for an aligned line that fills the field.
    if (bOneLine && AlignOffset(top) == 0 && !(Style() & (ES_CENTER | ES_RIGHT)))
        changed.left = std::max<LONG>(client.left, ClientPointOf(std::max(common, lines[top].m_nStart)).x - 2);
    // No new line differs but the old text had more of them: the last line is included, and the
    // rows below it are cleared.
    if (top == lines.size() && !bSameCount)
        changed.top = std::max<LONG>(client.top, changed.top - lineHeight);
    // No erase is requested, as WM_ERASEBKGND paints nothing here and WM_PAINT fills the
    // background.
    if (changed.bottom > changed.top)
        InvalidateRect(m_hWnd, &changed, FALSE);
}

void CEditControl::InsertUserText(std::string text, CEditModel::EEdit kind)
{
    if (!IsMultiLine()) {
        // A single line takes what comes before the first line break.
        const size_t lineBreak = text.find_first_of("\r\n");
        if (lineBreak != std::string::npos)
            text.resize(lineBreak);
    }
    // The whole model is copied, so a refused insertion can be taken back, and the old text is at
    // hand for finding what changed.
    const CEditModel before = m_model;
    const std::vector<CEditLine> linesBefore = m_layout.Lines();
    bool bTruncated = false;
    if (!m_model.ReplaceSelection(text, kind, &bTruncated)) {
        if (bTruncated)
            Notify(GetParent(m_hWnd), m_hWnd, EN_MAXTEXT);
        return;
    }
    Relayout();
    const bool bFixedWidth = !IsMultiLine() && !(Style() & ES_AUTOHSCROLL);
    // The width is known only after the text has been laid out, so the insertion is made first and
    // withdrawn if too wide. The second layout brings the lines back in step with the restored
    // text; EN_UPDATE and EN_CHANGE are not sent.
    if (bFixedWidth && m_layout.Width() > m_rcFormat.right - m_rcFormat.left) {
        // Without ES_AUTOHSCROLL a single line holds only what fits.
        m_model = before;
        Relayout();
        Notify(GetParent(m_hWnd), m_hWnd, EN_MAXTEXT);
        return;
    }
    if (bTruncated)
        Notify(GetParent(m_hWnd), m_hWnd, EN_MAXTEXT);
    UserTextChanged(before, linesBefore);
}

void CEditControl::DeleteUserText(bool bForward)
{
    const CEditModel before = m_model;
    const std::vector<CEditLine> linesBefore = m_layout.Lines();
    const bool bChanged = bForward ? m_model.DeleteForward() : m_model.DeleteBackward();
    if (!bChanged)
        return;
    Relayout();
    UserTextChanged(before, linesBefore);
}

void CEditControl::Copy() const
{
    // A password is never handed out.
    if (!m_model.HasSelection() || (!IsMultiLine() && (Style() & ES_PASSWORD)))
        return;
    WriteClipboardText(m_hWnd, m_model.SelectedText());
}

void CEditControl::Cut()
{
    // Copy's password test is repeated because Copy refuses silently: the selection would
    // otherwise be deleted without having been copied.
    if (IsReadOnly() || !m_model.HasSelection() || (!IsMultiLine() && (Style() & ES_PASSWORD)))
        return;
    Copy();
    DeleteUserText(true);
}

void CEditControl::Paste()
{
    if (IsReadOnly())
        return;
    std::string text = ReadClipboardText(m_hWnd);
    // An empty result is not inserted, since that would replace the selection with nothing.
    if (!text.empty())
        InsertUserText(std::move(text), CEditModel::EEdit::Other);
}

void CEditControl::Undo()
{
    if (!IsReadOnly() && m_model.Undo())
        TextChanged();
}

void CEditControl::OnSetText(LPCSTR text)
{
    m_model.SetText(text ? text : "");
    // The old scroll position belongs to the old text and is dropped before TextChanged works out
    // the new one.
    m_nScrollX = 0;
    m_nFirstLine = 0;
    // The platform's multi-line edit does not report text set by WM_SETTEXT.
    TextChanged(!IsMultiLine());
}

LRESULT CEditControl::OnSetSel(int start, int end)
{
    const size_t length = m_model.Length();
    if (start == -1) {
        m_model.Select(m_model.Caret(), m_model.Caret());   // no selection, the caret stays
    } else {
        // A negative value here means the end of the text: 0 and -1 select everything with the
        // caret at the end. If start is greater than end, the caret sits at the front of the
        // selection.
        const size_t anchor = start < 0 ? length : static_cast<size_t>(start);
        const size_t caret = end < 0 ? length : static_cast<size_t>(end);
        m_model.Select(anchor, caret);
    }
    // The view isn't scrolled; EM_SCROLLCARET does that when the caller wants it.
    PlaceCaret();
    Invalidate();
    return TRUE;
}

// --- Queries ---

LRESULT CEditControl::OnGetText(WPARAM count, LPSTR buffer) const
{
    if (!buffer || count == 0)
        return 0;
    // The count includes the terminator: 5 for a text of 7 characters copies 4 and writes the zero
    // at index 4. A count of 0 has left above, as the subtraction would wrap.
    const size_t copied = std::min(m_model.Length(), static_cast<size_t>(count) - 1);
    std::memcpy(buffer, m_model.Text().data(), copied);
    buffer[copied] = '\0';
    return static_cast<LRESULT>(copied);
}

LRESULT CEditControl::OnLineIndex(int line) const
{
    if (line < 0)
        return static_cast<LRESULT>(m_layout.Line(m_layout.LineOf(m_model.Caret())).m_nStart);
    if (static_cast<size_t>(line) >= m_layout.LineCount())
        return -1;
    return static_cast<LRESULT>(m_layout.Line(static_cast<size_t>(line)).m_nStart);
}

LRESULT CEditControl::OnLineLength(int pos) const
{
    if (pos < 0) {
        // The unselected characters of the lines the selection touches.
        const CEditLine& first = m_layout.Line(m_layout.LineOf(m_model.SelectionStart()));
        const CEditLine& last = m_layout.Line(m_layout.LineOf(m_model.SelectionEnd()));
        // With lines at 0 to 5 and 7 to 12 and positions 2 to 9 selected, 2 characters precede the
        // selection and 3 follow it, giving 5. The minimum covers a selection that ends inside the
        // line break, where the subtraction would wrap.
        return static_cast<LRESULT>((m_model.SelectionStart() - first.m_nStart)
                                    + (last.m_nStart + last.m_nLength - std::min(m_model.SelectionEnd(),
                                                                                 last.m_nStart + last.m_nLength)));
    }
    if (static_cast<size_t>(pos) > m_model.Length())
        return 0;
    return static_cast<LRESULT>(m_layout.Line(m_layout.LineOf(static_cast<size_t>(pos))).m_nLength);
}

LRESULT CEditControl::OnGetLine(int line, LPSTR buffer) const
{
    if (!buffer || line < 0 || static_cast<size_t>(line) >= m_layout.LineCount())
        return 0;
    // The buffer's first WORD says how many characters fit; no terminator is written.
    WORD room = 0;
    // Read before the copy below overwrites it; memcpy also works for a buffer that isn't aligned
    // for a WORD.
    std::memcpy(&room, buffer, sizeof(room));
    const CEditLine& entry = m_layout.Line(static_cast<size_t>(line));
    const size_t copied = std::min<size_t>(entry.m_nLength, room);
    std::memcpy(buffer, m_model.Text().data() + entry.m_nStart, copied);
    return static_cast<LRESULT>(copied);
}

LRESULT CEditControl::OnPosFromChar(size_t pos) const
{
    if (pos > m_model.Length())
        return -1;
    const POINT point = ClientPointOf(pos);
    // Text scrolled out above or to the left has negative coordinates, so a caller reads the two
    // words as signed.
    return MAKELONG(static_cast<WORD>(point.x), static_cast<WORD>(point.y));
}

LRESULT CEditControl::OnCharFromPos(POINT point) const
{
    const size_t pos = PosFromClient(point);
    return PackPair(pos, m_layout.LineOf(pos));
}

// --- The view ---

void CEditControl::UpdateFormatRect()
{
    RECT client{};
    GetClientRect(m_hWnd, &client);
    // The right edge never goes left of the left one, so margins wider than the window give a
    // width of 0, not a negative one.
    m_rcFormat = RECT{client.left + m_nLeftMargin, client.top, std::max(client.left + m_nLeftMargin,
                                                                       client.right - m_nRightMargin),
                      client.bottom};
    if (!IsMultiLine()) {
        // One line sits in the middle of a taller field.
        const int spare = (client.bottom - client.top) - m_layout.LineHeight();
        // A field 20 high with a line of 16 has 4 to spare and starts the text at 2. In a field
        // lower than the line the top stays at the client's top, and the rectangle reaches past
        // the client's bottom so that a full line fits.
        m_rcFormat.top = client.top + std::max(0, spare / 2);
        m_rcFormat.bottom = std::max(m_rcFormat.top + m_layout.LineHeight(), client.bottom);
    } else {
        m_rcFormat.top = client.top + 1;
    }
}

void CEditControl::Relayout()
{
    const DWORD style = Style();
    CEditLayout::CFormat format;
    format.m_bMultiLine = (style & ES_MULTILINE) != 0;
    // Only a multi-line edit without sideways scrolling wraps. The style is read at each call, so
    // a change of style takes effect with the next layout.
    format.m_bWrap = format.m_bMultiLine && !(style & (ES_AUTOHSCROLL | WS_HSCROLL));
    format.m_nWidth = m_rcFormat.right - m_rcFormat.left;
    format.m_chPassword = (style & ES_PASSWORD) ? m_chPassword : 0;
    m_layout.Lay(m_model.Text(), format);
}

int CEditControl::VisibleLines() const
{
    // Counts whole lines, 100 pixels of 16-pixel lines giving 6, and at least 1, so paging still
    // moves in a very low window.
    return std::max(1, static_cast<int>((m_rcFormat.bottom - m_rcFormat.top) / m_layout.LineHeight()));
}

int CEditControl::AlignOffset(size_t line) const
{
    // A line of 40 in a field of 100 starts at 30 when centred and at 59 when right-aligned. A
    // line as wide as the field or wider starts at 0 and is shifted by m_nScrollX alone.
    const int room = (m_rcFormat.right - m_rcFormat.left) - m_layout.Line(line).m_nWidth;
    if (room <= 0)
        return 0;
    const DWORD style = Style();
    if (style & ES_CENTER)
        return room / 2;
    if (style & ES_RIGHT)
        return room - 1;   // the caret after the last character still shows
    return 0;
}

void CEditControl::ScrollCaretIntoView()
{
    const size_t caretLine = m_layout.LineOf(m_model.Caret());
    bool bScrolled = false;
    if (IsMultiLine()) {
        const size_t visible = static_cast<size_t>(VisibleLines());
        size_t first = m_nFirstLine;
        if (caretLine < first)
            first = caretLine;
        else if (caretLine >= first + visible)
            first = caretLine - visible + 1;
        // After lines are deleted the first line moves back, so no empty rows show at the end
        // while text is hidden above.
        first = std::min(first, m_layout.LineCount() > visible ? m_layout.LineCount() - visible : 0);
        first = std::min(first, caretLine);
        bScrolled = first != m_nFirstLine;
        m_nFirstLine = first;
    }
    // Horizontally the text jumps by a third of the field, as the platform's does.
    const int width = m_rcFormat.right - m_rcFormat.left;
    const int x = m_layout.XOf(m_model.Text(), m_model.Caret());
    // In a field 90 wide, a caret at 100 gives a scroll of 100 - 90 + 30 = 40 and stands at 60;
    // going back to 20 gives max(0, 20 - 30) = 0. Typing thus scrolls now and then, not at every
    // character.
    int scroll = m_nScrollX;
    if (m_layout.Width() < width)
        scroll = 0;
    else if (x < scroll)
        scroll = std::max(0, x - width / 3);
    else if (x >= scroll + width)
        scroll = x - width + width / 3;
    // One pixel beyond the text's width leaves room for the caret after the last character.
    scroll = std::min(scroll, std::max(0, m_layout.Width() - width + 1));
    bScrolled = bScrolled || scroll != m_nScrollX;
    m_nScrollX = scroll;
    // EM_SCROLLCARET calls this method alone, so the caret and the repaint are seen to here.
    if (bScrolled) {
        PlaceCaret();
        Invalidate();
    }
    UpdateScrollBars();
}

void CEditControl::UpdateScrollBars()
{
    const bool wanted[2] = {m_bVerticalBar, m_bHorizontalBar};
    for (int bar = 0; bar < 2; ++bar) {
        if (!wanted[bar])
            continue;
        SCROLLINFO info{};
        info.cbSize = sizeof(info);
        info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
        if (bar == 0) {
            // The range counts from 0, and the thumb stops at nMax - nPage + 1: 20 lines with 5
            // visible stop at 15, the same limit OnLineScroll uses.
            info.nMax = std::max(0, static_cast<int>(m_layout.LineCount()) - 1);
            info.nPage = static_cast<UINT>(VisibleLines());
            info.nPos = static_cast<int>(m_nFirstLine);
        } else {
            info.nMax = m_layout.Width();
            info.nPage = static_cast<UINT>(std::max(1, static_cast<int>(m_rcFormat.right - m_rcFormat.left)));
            info.nPos = m_nScrollX;
        }
        // Typing rarely changes them: only a change is passed on.
        const SCROLLINFO& last = m_lastBars[bar];
        // A zero cbSize marks a bar that has not been set yet, so its first values go through.
        if (last.cbSize && last.nMax == info.nMax && last.nPage == info.nPage && last.nPos == info.nPos)
            continue;
        m_lastBars[bar] = info;
        SetScrollInfo(m_hWnd, bar == 0 ? SB_VERT : SB_HORZ, &info, TRUE);
    }
}

void CEditControl::OnLineScroll(int lines, int pixels)
{
    if (!IsMultiLine())
        return;
    const long maxFirst = std::max<long>(0, static_cast<long>(m_layout.LineCount()) - VisibleLines());
    m_nFirstLine = static_cast<size_t>(std::clamp<long>(static_cast<long>(m_nFirstLine) + lines, 0, maxFirst));
    m_nScrollX = std::clamp(m_nScrollX + pixels, 0, std::max(0, m_layout.Width()));
    // The caret may leave the view here. ScrollCaretIntoView is not called, since it would scroll
    // straight back to it.
    PlaceCaret();
    Invalidate();
    UpdateScrollBars();
}

int CEditControl::OnScroll(bool bVertical, UINT code, int thumb)
{
    if (!IsMultiLine())
        return 0;
    const int page = bVertical ? std::max(1, VisibleLines() - 1) : std::max(1, (m_rcFormat.right - m_rcFormat.left) * 2 / 3);
    const int line = bVertical ? 1 : m_layout.AverageCharWidth();
    const int current = bVertical ? static_cast<int>(m_nFirstLine) : m_nScrollX;
    const int end = bVertical ? static_cast<int>(m_layout.LineCount()) : m_layout.Width();
    int target = current;
    // The SB_ codes for left and right have the same values as those for up and down, so one
    // switch serves both bars.
    switch (code) {
    case SB_LINEUP: target = current - line; break;
    case SB_LINEDOWN: target = current + line; break;
    case SB_PAGEUP: target = current - page; break;
    case SB_PAGEDOWN: target = current + page; break;
    case SB_TOP: target = 0; break;
    case SB_BOTTOM: target = end; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: target = thumb; break;
    default: return 0;
    }
    const size_t firstBefore = m_nFirstLine;
    if (bVertical)
        OnLineScroll(target - current, 0);
    else
        OnLineScroll(0, target - current);
    return static_cast<int>(m_nFirstLine) - static_cast<int>(firstBefore);
}

POINT CEditControl::ClientPointOf(size_t pos) const
{
    const size_t line = m_layout.LineOf(pos);
    // Goes from text to window coordinates; PosFromClient takes the same terms off again. The
    // point can lie outside the client area when the text is scrolled.
    const int x = m_rcFormat.left + AlignOffset(line) + m_layout.XOf(m_model.Text(), pos) - m_nScrollX;
    const int y = m_rcFormat.top + (static_cast<int>(line) - static_cast<int>(m_nFirstLine)) * m_layout.LineHeight();
    return POINT{x, y};
}

size_t CEditControl::PosFromClient(POINT point) const
{
    // Above the rectangle the row is set to -1, because division rounds towards zero and would
    // give row 0 for a point just above. A drag there puts the caret one line above the view, and
    // ScrollCaretIntoView follows it.
    const int row = point.y < m_rcFormat.top ? -1 : (point.y - m_rcFormat.top) / m_layout.LineHeight();
    const long line = std::clamp<long>(static_cast<long>(m_nFirstLine) + row, 0,
                                       static_cast<long>(m_layout.LineCount()) - 1);
    const int x = point.x - m_rcFormat.left - AlignOffset(static_cast<size_t>(line)) + m_nScrollX;
    return m_layout.PosAt(m_model.Text(), static_cast<size_t>(line), x);
}

} // namespace platform::controls

void RegisterEditClass(HINSTANCE hSystem)
{
    using namespace platform::controls;
    // CS_DBLCLKS is needed for WM_LBUTTONDBLCLK, which starts the selection by words.
    RegisterControlClass(hSystem, "Edit", ControlWindowProc<CEditControl>, CS_DBLCLKS, IDC_IBEAM);
}
