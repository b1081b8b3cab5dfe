// The EDIT class: single- and multi-line text fields.
//
// The object behind each window joins the model (text, selection, undo),
// the layout (lines and x positions) and the view state (scrolling, focus,
// mouse selection); EditPainting.cpp draws it. The procedure unpacks every
// message in one switch and hands it to one handler.
#pragma once

#include "controls/ControlSupport.h"
#include "controls/EditLayout.h"
#include "controls/EditModel.h"

namespace platform::controls {

class CEditControl {
public:
    CEditControl(const CEditControl&) = delete;
    CEditControl& operator=(const CEditControl&) = delete;

private:
    template <typename T>
    friend LRESULT CALLBACK ControlWindowProc(HWND, UINT, WPARAM, LPARAM);
    template <typename State>
    friend State* ControlStateFor(HWND, UINT);

    CEditControl() = default;
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);

    // --- Message handlers ---
    void OnCreate(const CREATESTRUCTA* create);
    void OnSetFont(HFONT font, bool bRedraw);
    void OnSize();
    void OnSetFocus();
    void OnKillFocus();
    void OnKeyDown(UINT virtualKey);
    void OnChar(char character);
    void OnMouseDown(POINT point, bool bDoubleClick);
    void OnMouseMove(POINT point);
    void OnMouseUp();
    void OnMouseWheel(int delta);
    void OnContextMenu(POINT screen);
    LRESULT OnGetDlgCode(const MSG* message) const;
    LRESULT OnGetText(WPARAM count, LPSTR buffer) const;
    void OnSetText(LPCSTR text);
    LRESULT OnSetSel(int start, int end);
    LRESULT OnGetLine(int line, LPSTR buffer) const;
    LRESULT OnLineIndex(int line) const;
    LRESULT OnLineLength(int pos) const;
    LRESULT OnPosFromChar(size_t pos) const;
    LRESULT OnCharFromPos(POINT point) const;
    void OnSetMargins(UINT which, int left, int right);
    void OnSetReadOnly(bool bReadOnly);
    void OnLineScroll(int lines, int pixels);
    // WM_VSCROLL and EM_SCROLL (vertical), WM_HSCROLL: an SB_* code and the
    // thumb's position; answers the lines moved.
    int OnScroll(bool bVertical, UINT code, int thumb);

    // --- Editing ---
    DWORD Style() const { return static_cast<DWORD>(GetWindowLongA(m_hWnd, GWL_STYLE)); }
    bool IsMultiLine() const { return (Style() & ES_MULTILINE) != 0; }
    bool IsReadOnly() const { return (Style() & ES_READONLY) != 0; }
    // Typing, pasting and EM_REPLACESEL: within the limit and, for a
    // single-line edit without ES_AUTOHSCROLL, within the width.
    void InsertUserText(std::string text, CEditModel::EEdit kind);
    void DeleteUserText(bool bForward);
    void Copy() const;
    void Cut();
    void Paste();
    void Undo();
    // After the text changed: layout, view, and EN_UPDATE then EN_CHANGE.
    void TextChanged(bool bNotify = true);
    // The same after the user's edit of `before` (laid out already),
    // repainting only the lines (and for one line, the part) that changed.
    void UserTextChanged(const CEditModel& before, const std::vector<CEditLine>& linesBefore);
    void InvalidateChange(const std::string& before, const std::vector<CEditLine>& linesBefore);
    void NotifyChange();
    void SelectionChanged();
    void MoveCaretTo(size_t pos, bool bExtend);
    size_t LineStep(size_t pos, int lines) const;

    // --- View ---
    void UpdateFormatRect();
    void Relayout();
    void ScrollCaretIntoView();
    // Tells the scroll bars a multi-line edit was made with (WS_VSCROLL,
    // WS_HSCROLL) the lines or width, the page and the position; they stay,
    // disabled, while everything fits.
    void UpdateScrollBars();
    void PlaceCaret();
    int VisibleLines() const;
    int AlignOffset(size_t line) const;
    POINT ClientPointOf(size_t pos) const;
    size_t PosFromClient(POINT point) const;
    void Invalidate() { InvalidateRect(m_hWnd, nullptr, FALSE); }

    // --- Painting (EditPainting.cpp) ---
    void Paint(HDC dc, bool bIntoCallersLayer);
    // Draws what of the line lies between x = clipLeft and clipRight.
    void PaintLine(HDC dc, size_t line, bool bShowSelection, int clipLeft, int clipRight) const;
    // Draws [start, end) whose first character is at lineX of its line, the
    // line starting at screenLeft; answers the lineX after it.
    int PaintRun(HDC dc, int screenLeft, int lineX, int y, size_t start, size_t end, bool bSelected) const;

    enum class EMouse { Idle, SelectingCharacters, SelectingWords };

    HWND m_hWnd = nullptr;
    CEditModel m_model;
    CEditLayout m_layout;
    CControlFont m_font;
    RECT m_rcFormat{};
    int m_nLeftMargin = 2;
    int m_nRightMargin = 2;
    size_t m_nFirstLine = 0;
    int m_nScrollX = 0;
    int m_nDesiredX = -1;        // x kept while the caret moves up and down
    char m_chPassword = '*';
    bool m_bVerticalBar = false;
    bool m_bHorizontalBar = false;
    SCROLLINFO m_lastBars[2]{};   // what the bars were last told (vertical, horizontal)
    bool m_bFocused = false;
    EMouse m_mouse = EMouse::Idle;
    std::pair<size_t, size_t> m_wordAnchor{};
};

} // namespace platform::controls
