// The colour chooser window behind ChooseColorA: basic and custom colour
// swatches, and when opened fully a hue/saturation field, a luminance bar,
// the chosen colour and its six numbers (fields of its own that take
// digits, Backspace and the up and down arrows). It runs its own modal loop, with
// the owner disabled; Tab and Shift+Tab move the keyboard focus through its
// parts, arrows move within the swatches, Enter chooses, Esc cancels.
// Every part is a child window with the platform's control id, so hooks,
// programs and tests find them with GetDlgItem.
#pragma once

#include "CColorSpace.h"

#include <commdlg.h>
#include <windows.h>

#include <vector>

namespace platform::comdlg {

class CColorChooser {
public:
    explicit CColorChooser(CHOOSECOLORA& request);
    CColorChooser(const CColorChooser&) = delete;
    CColorChooser& operator=(const CColorChooser&) = delete;
    ~CColorChooser();

    // Shows the chooser and returns once it is closed: TRUE for OK.
    BOOL Run();

private:
    enum class EResult { Running, Chosen, Cancelled };

    // Building
    bool Create();
    HWND Part(int id, const char* className, const char* text, RECT rect, DWORD style = 0);
    void OpenFully();
    void LayOut();

    // State
    void SetCurrent(COLORREF colour, bool fromNumbers = false);
    void SetCurrentHls(const CHls& hls);
    void ShowNumbers();
    void ReadNumbers(int changedId);
    void SelectSwatch(int id, int index);
    void AddCustom();
    void Close(EResult result);
    void Command(int id);

    // Keyboard: what the modal loop does before dispatching.
    bool PreTranslate(MSG& message);
    void MoveFocus(bool backwards);
    std::vector<HWND> FocusOrder() const;

    // Parts
    void PaintChooser(HDC dc);
    void PaintPart(HWND part, HDC dc);
    void PaintSwatches(HWND part, HDC dc, bool basic);
    void PaintRainbow(HDC dc);
    void PaintLuminance(HWND part, HDC dc);
    void PaintButton(HWND part, HDC dc);
    void PaintNumber(HWND part, HDC dc);
    void NumberCharacter(HWND part, char character);
    void PartMouse(HWND part, UINT message, POINT client);
    bool PartKey(HWND part, WPARAM key);
    RECT SwatchRect(int index) const;
    int SwatchAt(POINT client, int count) const;

    static LRESULT CALLBACK ChooserProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK PartProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnPartMessage(HWND part, UINT message, WPARAM wParam, LPARAM lParam);

    CHOOSECOLORA& m_request;
    HWND m_hWnd = nullptr;
    HWND m_hOwner = nullptr;
    EResult m_eResult = EResult::Running;
    bool m_bFull = false;
    bool m_bUpdating = false;    // numbers being written by the chooser itself
    COLORREF m_crCurrent = RGB(0, 0, 0);
    CHls m_hls;
    COLORREF m_acrCustom[16] = {};
    int m_nBasicSelected = -1;
    int m_nCustomSelected = 0;
    HWND m_hPressed = nullptr;   // a button held down with the mouse
    HWND m_hNumberSelected = nullptr;   // a number field whose text the next digit replaces
    bool m_bPressedInside = false;
    HBITMAP m_hRainbow = nullptr;
    HFONT m_hFont = nullptr;
};

} // namespace platform::comdlg
