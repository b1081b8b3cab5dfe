// A fader bound to a track bar of a page: it paints itself (a lighted
// channel, a level bar and a thumb), answers the reflected scroll message
// by following the position, tells the main window what it is while the
// mouse is over it, and repaints in other colours when the display depth
// changes.
#pragma once

#include <afxcmn.h>

class CDemoFader : public CSliderCtrl {
public:
    CDemoFader() = default;
    void SetHoverText(LPCSTR lpszText) { m_strHover = lpszText; }
    // 0 (silent) .. 100 (full), from the position: the top is loudest.
    int Level() const;
    int DisplayDepth() const { return m_nDepth; }
    int ReflectedScrolls() const { return m_nReflected; }

protected:
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void VScroll(UINT nSBCode, UINT nPos);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnCaptureChanged(CWnd* pWnd);
    afx_msg LRESULT OnDisplayChange(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    // Tells the main window (its message bar) when the mouse comes and goes.
    void SetHovered(BOOL bHovered);

    CString m_strHover;
    BOOL m_bHovered = FALSE;
    int m_nDepth = 32;
    int m_nReflected = 0;
};
