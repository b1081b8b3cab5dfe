// The COMBOBOX class: a selection field with a drop-down list (a
// "ComboLBox" popup that holds the items), and for CBS_DROPDOWN an edit
// field to type into.
//
// The list window is the one store of the items: the CB_* item messages go
// to it as their LB_* twins. The combo keeps the committed selection; while
// the list is dropped its highlight moves with mouse and keys, and only a
// choice (click, Enter) comes back to the combo as WM_COMMAND LBN_SELCHANGE
// from the list, through the combo's own window procedure.
#pragma once

#include "controls/ControlSupport.h"

namespace platform::controls {

class CComboBoxControl {
public:
    CComboBoxControl(const CComboBoxControl&) = delete;
    CComboBoxControl& operator=(const CComboBoxControl&) = delete;

private:
    template <typename T>
    friend LRESULT CALLBACK ControlWindowProc(HWND, UINT, WPARAM, LPARAM);
    template <typename State>
    friend State* ControlStateFor(HWND, UINT);

    CComboBoxControl() = default;
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK EditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    // --- Message handlers ---
    bool OnCreate(const CREATESTRUCTA* create);
    void OnDestroy();
    void OnWindowPosChanging(WINDOWPOS* position);
    void OnSize();
    void OnSetFont(HFONT font, bool bRedraw);
    void OnFocus(bool bFocused);
    bool OnKeyDown(UINT virtualKey);
    // Keys and characters go to the list, which moves its highlight; a
    // closed combo then takes the highlighted item as its choice.
    void OnChar(char character);
    void FollowList();
    void OnMouseDown(POINT point);
    void OnMouseMove(POINT point);
    void OnMouseUp(POINT point);
    void OnMouseWheel(int delta);
    void OnCommand(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetCurSel(int index);
    LRESULT OnSelectString(int start, LPARAM text);
    LRESULT OnGetDroppedControlRect(RECT* rect) const;
    LRESULT OnSetItemHeight(int index, int height);

    // --- Behaviour ---
    DWORD Style() const { return static_cast<DWORD>(GetWindowLongA(m_hWnd, GWL_STYLE)); }
    DWORD Kind() const { return Style() & 3; }   // CBS_SIMPLE, CBS_DROPDOWN or CBS_DROPDOWNLIST
    bool IsOwnerDrawn() const { return (Style() & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) != 0; }
    bool HasStrings() const { return !IsOwnerDrawn() || (Style() & CBS_HASSTRINGS); }
    LRESULT ToList(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    int Count() const { return static_cast<int>(ToList(LB_GETCOUNT)); }
    std::string ItemText(int index) const;
    void NotifyParent(UINT code) const;
    // Makes `index` the combo's selection; shows it in the field.
    void Choose(int index);
    void ShowSelectionInEdit();
    // The user changed the selection (closed combo, keys or wheel).
    void UserChoose(int index);
    void DropDown();
    enum class EClose { Commit, Cancel };
    void CloseUp(EClose how);
    int ListIndexAt(POINT comboPoint) const;
    bool IsOverList(POINT comboPoint) const;

    // --- Geometry ---
    int FieldHeight() const;     // closed height of the whole window
    RECT ButtonRect() const;     // the drop-down button, client coordinates
    RECT TextRect() const;       // the selection field, client coordinates
    void PlaceEdit() const;
    // Makes the window one field high (not CBS_SIMPLE, which shows its list).
    void FitClosedHeight();

    // --- Painting (ComboBoxPainting.cpp) ---
    void Paint(HDC dc, bool bIntoCallersLayer);
    void PaintButton(HDC dc, const RECT& button) const;
    void PaintField(HDC dc, const RECT& field, bool bIntoCallersLayer);

    // Mouse on the closed and the dropped combo:
    //   Idle     -> press on the field (list) or the button       -> drop, capture: Pressed
    //   Pressed  -> move: highlight under the point; release on an item: choose, close: Idle
    //               release elsewhere: stay dropped, keep the capture: Dropped
    //   Dropped  -> move: highlight; press on an item: Pressed; press outside the list:
    //               cancel, close: Idle; capture lost: cancel, close: Idle
    enum class EMouse { Idle, Pressed, Dropped };

    HWND m_hWnd = nullptr;
    HWND m_hList = nullptr;
    HWND m_hEdit = nullptr;
    WNDPROC m_pfnEditProc = nullptr;
    CControlFont m_font;
    int m_nSelected = -1;
    int m_nFieldHeight = 18;     // the selection field's item height (CB_SETITEMHEIGHT -1)
    int m_nDroppedHeight = 100;  // the whole combo's height when dropped
    int m_nDroppedWidth = 0;     // 0: as wide as the combo
    bool m_bDropped = false;
    bool m_bFocused = false;
    bool m_bButtonDown = false;  // drawn pushed
    bool m_bExtendedUI = false;
    EMouse m_mouse = EMouse::Idle;
};

} // namespace platform::controls
