// The controls demo: a modeless property sheet with a page per common
// control. Each page is a dialog the sheet makes when it is first shown; it
// holds the controls and a status line that tells what they report.
#pragma once

#include <commctrl.h>
#include <prsht.h>
#include <windows.h>

#include <string>
#include <vector>

class CControlsDemo {
public:
    enum EId {
        ID_SLIDER_H = 200, ID_SLIDER_V, ID_SLIDER_SEL,
        ID_PROGRESS_BLOCKS = 300, ID_PROGRESS_SMOOTH, ID_PROGRESS_VERTICAL, ID_SPIN, ID_SPIN_BUDDY,
        ID_LIST = 400,
        ID_FIELD = 500,
        ID_TABS_ROW = 600, ID_TABS_ROWS, ID_TABS_BUTTONS,
        ID_REPORT = 700,
        ID_SWATCH = 800,
    };
    enum EPage { PAGE_SLIDERS, PAGE_PROGRESS, PAGE_LIST, PAGE_IMAGES, PAGE_TABS, PAGE_TEXT, PAGE_COLOUR, PAGE_COUNT };

    CControlsDemo() = default;
    ~CControlsDemo();
    CControlsDemo(const CControlsDemo&) = delete;
    CControlsDemo& operator=(const CControlsDemo&) = delete;

    HWND Create();
    HWND Window() const { return m_hWnd; }
    // True once the sheet was closed (its window is then destroyed).
    bool Closed();
    HWND Page(EPage page) const { return m_ahPages[page]; }
    HWND Control(int id) const;
    // What a message loop does for the demo before dispatching: the sheet's
    // keys (Tab, Ctrl+Tab) and dialog navigation.
    bool PreTranslate(MSG& message);
    // The badge's place in the image field (client coordinates).
    POINT BadgePosition() const { return m_ptBadge; }
    COLORREF SwatchColour() const { return m_crSwatch; }
    std::string Status(EPage page) const { return m_astrStatus[page]; }

private:
    static INT_PTR CALLBACK PageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK FieldProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK LabelProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK SwatchProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    void BuildPage(int page);
    int PageIndex(HWND page) const;
    HWND Child(HWND parent, const char* className, DWORD style, RECT rect, int id, const char* text = "");
    void BuildSliders();
    void BuildProgress();
    void BuildList();
    void BuildImages();
    void BuildTabs();
    void BuildText();
    void BuildColour();
    void ChooseSwatchColour();
    void OnPageScroll(EPage page, HWND control);
    LRESULT OnPageNotify(EPage page, const NMHDR& header);
    void SetStatus(EPage page, const std::string& text);
    void UpdateSliderTip(HWND slider);

    // The image field: the badge can be dragged with an image-list drag.
    void FieldButtonDown(POINT client);
    void FieldMouseMove(POINT client);
    void FieldButtonUp(POINT client);
    void PaintField(HDC dc);

    HWND m_hWnd = nullptr;
    std::vector<std::vector<WORD>> m_aTemplates;   // the pages' dialog templates
    std::vector<PROPSHEETPAGEA> m_aRecords;
    HWND m_hTip = nullptr;
    HWND m_ahPages[PAGE_COUNT] = {};
    std::string m_astrStatus[PAGE_COUNT];
    HIMAGELIST m_hBadges = nullptr;
    HIMAGELIST m_hIcons = nullptr;
    HMODULE m_hRichEdit = nullptr;
    POINT m_ptBadge{60, 60};
    bool m_bDragging = false;
    COLORREF m_crSwatch = RGB(0, 120, 180);
    COLORREF m_acrCustom[16] = {};
};
