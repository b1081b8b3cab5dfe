// The progress bar ("msctls_progress32"): a range, a position and a step,
// drawn as blocks (or one smooth bar with PBS_SMOOTH) filling from the left,
// or from the bottom with PBS_VERTICAL.
#pragma once

#include <windows.h>

namespace platform::comctl {

class CProgressBar {
public:
    explicit CProgressBar(HWND window) : m_hWnd(window) {}
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);

    // Length of the filled part for a bar `extent` pixels long; 0 for an
    // empty range.
    static int FilledLength(int low, int high, int position, int extent);

private:
    int SetPosition(int position);   // returns the previous one
    void Paint(HDC dc) const;

    HWND m_hWnd;
    int m_nLow = 0;
    int m_nHigh = 100;
    int m_nPosition = 0;
    int m_nStep = 10;
    COLORREF m_crBar = CLR_DEFAULT_VALUE;
    COLORREF m_crBackground = CLR_DEFAULT_VALUE;

    static constexpr COLORREF CLR_DEFAULT_VALUE = 0xFF000000;
};

} // namespace platform::comctl
