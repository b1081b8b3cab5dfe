// The list view ("SysListView32") in its list mode: items in columns read
// top to bottom and then left to right, single or multiple selection with
// the mouse and keys, LVN_*/NM_* notifications, its own colours, and the
// window's horizontal scroll bar when the columns do not fit (scrolling
// comes as WM_HSCROLL, which an owner that subclasses it sees).
// WM_PAINT draws the items only, into the DC in wParam when one is given;
// the background comes from WM_ERASEBKGND.
#pragma once

#include "CListItems.h"

#include <commctrl.h>
#include <windows.h>

namespace platform::comctl {

class CListView {
public:
    explicit CListView(HWND window) : m_hWnd(window) {}
    ~CListView();
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);

private:
    DWORD Style() const { return static_cast<DWORD>(GetWindowLongA(m_hWnd, GWL_STYLE)); }
    bool SingleSelection() const { return (Style() & LVS_SINGLESEL) != 0; }
    ESortOrder SortOrder() const;

    // Geometry
    void Measure();
    int ItemHeight();
    int ColumnWidth();
    int RowsPerColumn();
    int ColumnCount();
    int VisibleColumns();
    RECT ItemsArea();
    RECT ItemRect(int index, int part);
    int ItemAt(POINT client, UINT* flags);
    void ScrollTo(int firstColumn);
    // Shows the scroll bar when the columns do not fit, with the range,
    // page and position of the columns.
    void UpdateScrollBar();
    void EnsureVisible(int index);

    // Items and states
    // Text, image, data and indent of `source` by its mask (not the state).
    static void ApplyFields(CListItem& item, const LVITEMA& source);
    LRESULT Insert(const LVITEMA& item);
    BOOL Delete(int index);
    BOOL DeleteAll();
    BOOL SetItem(const LVITEMA& item);
    BOOL GetItem(LVITEMA& item) const;
    // Changes the state bits in `mask`; asks the parent first. False when
    // refused.
    bool ChangeState(int index, UINT state, UINT mask);
    void SelectOnly(int index);
    void SelectRange(int from, int to);
    void Focus(int index);
    int NextItem(int start, UINT flags);
    NMLISTVIEW Header(int index) const;
    void InvalidateItem(int index);

    // Input
    void OnButtonDown(POINT client, bool right, bool doubleClick);
    bool OnKeyDown(WPARAM key);
    void OnCharacter(char character);
    void OnScroll(WORD code, int position);
    void Activate(int index, POINT at);

    // Drawing
    void Paint(HDC dc);
    void PaintItem(HDC dc, int index, HFONT font);
    HFONT TextFont();

    HWND m_hWnd;
    CListItems m_items;
    int m_nFocus = -1;
    int m_nMark = -1;
    int m_nFirstColumn = 0;
    int m_nColumnWidth = 0;        // LVM_SETCOLUMNWIDTH; 0: the widest item's
    int m_nMeasuredWidth = 0;
    int m_nItemHeight = 0;
    bool m_bMeasured = false;
    bool m_bFocused = false;
    HIMAGELIST m_hSmallImages = nullptr;
    HIMAGELIST m_hNormalImages = nullptr;
    HIMAGELIST m_hStateImages = nullptr;
    COLORREF m_crBack = CLR_DEFAULT;
    COLORREF m_crText = CLR_DEFAULT;
    COLORREF m_crTextBack = CLR_DEFAULT;
    HFONT m_hFont = nullptr;
    HFONT m_hAliasedFont = nullptr;   // m_hFont without grey-scale edges
    HFONT m_hAliasedFrom = nullptr;
    bool m_bUpdatingBar = false;
    int m_nLastClick = -1;
    std::string m_strTyped;
    DWORD m_dwTypedAt = 0;
};

} // namespace platform::comctl
