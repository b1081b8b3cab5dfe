#include "CDemoFader.h"

#include <afxpriv.h>

BEGIN_MESSAGE_MAP(CDemoFader, CSliderCtrl)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_VSCROLL_REFLECT()
    ON_WM_MOUSEMOVE()
    ON_WM_CAPTURECHANGED()
    ON_MESSAGE(WM_DISPLAYCHANGE, OnDisplayChange)
END_MESSAGE_MAP()

int CDemoFader::Level() const
{
    const int nMax = GetRangeMax();
    return nMax > 0 ? (nMax - GetPos()) * 100 / nMax : 0;
}

BOOL CDemoFader::OnEraseBkgnd(CDC*)
{
    return TRUE;   // OnPaint covers every pixel
}

void CDemoFader::OnPaint()
{
    CPaintDC dc(this);
    CRect rcClient;
    GetClientRect(&rcClient);
    // In 16 bits the fader uses its flat, few-colour look.
    const bool bFlat = m_nDepth < 24;
    const COLORREF clrBack = bFlat ? RGB(192, 192, 192) : RGB(40, 44, 52);
    const COLORREF clrLevel = bFlat ? RGB(0, 128, 0) : RGB(80, 200, 120);
    dc.FillSolidRect(&rcClient, clrBack);

    CRect rcChannel(rcClient.CenterPoint().x - 3, rcClient.top + 8, rcClient.CenterPoint().x + 3, rcClient.bottom - 8);
    dc.Draw3dRect(&rcChannel, RGB(20, 20, 20), RGB(230, 230, 230));
    // The level fills the channel from the bottom.
    CRect rcLevel = rcChannel;
    rcLevel.DeflateRect(1, 1);
    rcLevel.top = rcLevel.bottom - rcLevel.Height() * Level() / 100;
    if (!bFlat) {
        // A lighted bar: brighter towards the top.
        for (int y = rcLevel.top; y < rcLevel.bottom; ++y) {
            const int nLight = 255 - (y - rcChannel.top) * 120 / std::max(1, rcChannel.Height());
            dc.FillSolidRect(rcLevel.left, y, rcLevel.Width(), 1, RGB(nLight / 3, nLight, nLight / 2));
        }
    } else {
        dc.FillSolidRect(&rcLevel, clrLevel);
    }

    CRect rcThumb;
    GetThumbRect(&rcThumb);
    rcThumb.left = rcClient.left + 4;
    rcThumb.right = rcClient.right - 4;
    dc.FillSolidRect(&rcThumb, m_bHovered ? RGB(255, 210, 90) : RGB(200, 200, 210));
    dc.Draw3dRect(&rcThumb, RGB(255, 255, 255), RGB(60, 60, 60));
}

void CDemoFader::VScroll(UINT, UINT)
{
    ++m_nReflected;
    Invalidate(FALSE);
}

void CDemoFader::OnMouseMove(UINT nFlags, CPoint point)
{
    CSliderCtrl::OnMouseMove(nFlags, point);
    // Hover only while no button is down: a drag owns the capture then.
    if (nFlags & (MK_LBUTTON | MK_RBUTTON))
        return;
    CRect rcClient;
    GetClientRect(&rcClient);
    if (!rcClient.PtInRect(point)) {
        if (GetCapture() == this)
            ::ReleaseCapture();   // WM_CAPTURECHANGED ends the hover
        return;
    }
    // Holding the capture, this fader sees the move that leaves it before
    // the next window sees one that enters, so the bar hears them in order.
    if (GetCapture() != this)
        SetCapture();
    SetHovered(TRUE);
}

void CDemoFader::OnCaptureChanged(CWnd* pWnd)
{
    // Released, or taken by a drag: the next move inside hovers again.
    SetHovered(FALSE);
    CSliderCtrl::OnCaptureChanged(pWnd);
}

void CDemoFader::SetHovered(BOOL bHovered)
{
    if (m_bHovered == bHovered)
        return;
    m_bHovered = bHovered;
    if (CWnd* pMain = AfxGetMainWnd())
        pMain->SendMessage(WM_SETMESSAGESTRING, 0,
                           bHovered ? reinterpret_cast<LPARAM>(static_cast<LPCSTR>(m_strHover)) : 0);
    Invalidate(FALSE);
}

LRESULT CDemoFader::OnDisplayChange(WPARAM wParam, LPARAM)
{
    if (static_cast<int>(wParam) != m_nDepth) {
        m_nDepth = static_cast<int>(wParam);
        Invalidate(FALSE);
    }
    return Default();
}
