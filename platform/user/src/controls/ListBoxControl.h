// The LISTBOX class, and "ComboLBox", the same list serving a combo box as
// its drop-down part.
//
// A list made for a combo box (LBS_COMBOBOX, the combo's handle in the
// creation parameter) reports to the combo and lets the combo's parent draw
// and measure its owner-drawn items as ODT_COMBOBOX items of the combo.
#pragma once

#include "controls/ControlSupport.h"
#include "controls/ListBoxModel.h"

namespace platform::controls {

class CListBoxControl {
public:
    CListBoxControl(const CListBoxControl&) = delete;
    CListBoxControl& operator=(const CListBoxControl&) = delete;

private:
    template <typename T>
    friend LRESULT CALLBACK ControlWindowProc(HWND, UINT, WPARAM, LPARAM);
    template <typename State>
    friend State* ControlStateFor(HWND, UINT);

    CListBoxControl() = default;
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);

    // --- Message handlers ---
    void OnCreate(const CREATESTRUCTA* create);
    void OnSetFont(HFONT font, bool bRedraw);
    void OnFocus(bool bFocused);
    void OnKeyDown(UINT virtualKey);
    void OnChar(char character);
    void OnMouseDown(POINT point, bool bDoubleClick);
    void OnMouseMove(POINT point);
    void OnMouseUp();
    void OnMouseWheel(int delta);
    // WM_VSCROLL: the SB_* code, and the thumb's position for SB_THUMB*.
    void OnVScroll(UINT code, int thumb);
    LRESULT OnAddString(LPARAM value);
    LRESULT OnInsertString(int index, LPARAM value);
    LRESULT OnDeleteString(int index);
    void OnResetContent();
    LRESULT OnSetCurSel(int index);
    LRESULT OnGetText(int index, LPSTR buffer) const;
    LRESULT OnGetTextLength(int index) const;
    LRESULT OnFindString(int start, LPARAM value, bool bExact) const;
    LRESULT OnSelectString(int start, LPARAM value);
    LRESULT OnGetItemRect(int index, RECT* rect) const;
    LRESULT OnSetItemHeight(int index, int height);
    LRESULT OnItemFromPoint(POINT point) const;
    LRESULT OnSetTopIndex(int index);

    // --- Behaviour ---
    DWORD Style() const { return static_cast<DWORD>(GetWindowLongA(m_hWnd, GWL_STYLE)); }
    bool HasStrings() const;
    bool IsOwnerDrawn() const { return (Style() & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0; }
    bool IsVariable() const { return (Style() & LBS_OWNERDRAWVARIABLE) != 0; }
    CListItem ItemFor(LPARAM value) const;
    // Measures (variable lists), inserts and repaints; LB_ERR when the index is bad.
    int InsertItem(int index, CListItem item);
    int Compare(const CListItem& a, const CListItem& b) const;
    void MeasureItem(int index, CListItem& item) const;
    // The user moved the selection: select, show, and tell (LBN_SELCHANGE).
    void UserSelect(int index);
    void NotifyOwner(UINT code) const;
    bool Notifies() const { return m_hCombo || (Style() & LBS_NOTIFY); }
    // A combo's drop-down list is driven by its combo (which keeps the
    // capture); the always-shown list of CBS_SIMPLE takes its own mouse.
    bool IsDrivenByCombo() const { return m_hCombo && (Style() & WS_POPUP); }
    void DeleteItemData(int index) const;

    // --- Geometry ---
    int ItemHeight(int index) const;
    int ClientHeight() const;
    // Items that fit from the top one down, at least 1.
    int PageSize() const;
    void ScrollIntoView(int index);
    int ItemAt(POINT point) const;
    RECT ItemRect(int index) const;
    void InvalidateItem(int index);
    // Tells the vertical scroll bar (WS_VSCROLL at creation) the items, the
    // page and the top item; it hides itself when all fit, unless
    // LBS_DISABLENOSCROLL keeps it, disabled.
    void UpdateScrollBar();

    // --- Painting (ListBoxPainting.cpp) ---
    void Paint(HDC dc, bool bIntoCallersLayer);
    void PaintItem(HDC dc, int index, const RECT& rect, bool bIntoCallersLayer);

    HWND m_hWnd = nullptr;
    HWND m_hCombo = nullptr;
    CListBoxModel m_model;
    CControlFont m_font;
    int m_nItemHeight = 16;
    bool m_bFocused = false;
    bool m_bTracking = false;       // the button went down on the list and is held
    bool m_bVerticalBar = false;    // created with WS_VSCROLL (the bit goes while the bar hides)
    bool m_bUpdatingBar = false;
    std::string m_strTyped;         // type-ahead prefix
    DWORD m_dwTypedAt = 0;
};

} // namespace platform::controls
