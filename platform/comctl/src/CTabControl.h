// The tab control ("SysTabControl32"): items with text, image, state and
// data, TCM_* messages, a selection the user changes with the mouse or the
// keyboard (TCN_SELCHANGING may refuse, TCN_SELCHANGE follows), and an
// up-down child that scrolls a single row of tabs that does not fit.
#pragma once

#include "CTabLayout.h"

#include <commctrl.h>
#include <windows.h>

#include <string>
#include <vector>

namespace platform::comctl {

class CTabControl {
public:
    explicit CTabControl(HWND window) : m_hWnd(window) {}
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);

private:
    struct CItem {
        std::string m_strText;
        int m_nImage = -1;
        DWORD m_dwState = 0;
        LPARAM m_lParam = 0;
    };

    DWORD Style() const { return static_cast<DWORD>(GetWindowLongA(m_hWnd, GWL_STYLE)); }
    int Count() const { return static_cast<int>(m_aItems.size()); }
    bool Valid(int index) const { return index >= 0 && index < Count(); }

    // Layout, recomputed when something it depends on changed.
    void Invalidate();
    const CTabLayoutResult& Layout();
    int TabHeight();
    int TabWidth(HDC dc, const CItem& item) const;
    RECT ItemRect(int index);
    void UpdateScroller();
    void ScrollIntoView(int index);
    RECT DisplayArea();

    // Items
    LRESULT InsertItem(int index, const TCITEMA& item);
    BOOL SetItem(int index, const TCITEMA& item);
    BOOL GetItem(int index, TCITEMA& item) const;
    BOOL DeleteItem(int index);
    int SetCurrentSelection(int index);
    int HitTest(POINT client, UINT* flags);

    // Changes the user makes: asks the parent first.
    bool UserSelect(int index);
    void OnButtonDown(POINT client);
    bool OnKeyDown(WPARAM key);

    // Drawing
    void Paint(HDC dc);
    void PaintTab(HDC dc, int index, RECT rect, bool selected);

    HWND m_hWnd;
    std::vector<CItem> m_aItems;
    int m_nSelected = -1;
    int m_nFocus = -1;
    int m_nFirstVisible = 0;
    HIMAGELIST m_hImages = nullptr;
    HFONT m_hFont = nullptr;
    SIZE m_sizeFixed{};            // TCM_SETITEMSIZE
    SIZE m_sizePadding{6, 3};
    int m_nMinWidth = -1;          // -1: the default
    HWND m_hScroller = nullptr;    // the up-down child, when the row overflows
    bool m_bLayoutValid = false;
    CTabLayoutResult m_layout;
};

} // namespace platform::comctl
