#include <afxwin.h>

#include <utility>

void CRect::NormalizeRect()
{
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
}

BOOL CRect::IntersectRect(LPCRECT lpRect1, LPCRECT lpRect2)
{
    // The sources may be this rectangle itself.
    const RECT first = *lpRect1;
    const RECT second = *lpRect2;
    return ::IntersectRect(this, &first, &second);
}

BOOL CRect::UnionRect(LPCRECT lpRect1, LPCRECT lpRect2)
{
    // The sources may be this rectangle itself.
    const RECT first = *lpRect1;
    const RECT second = *lpRect2;
    return ::UnionRect(this, &first, &second);
}

BOOL CRect::SubtractRect(LPCRECT lpRectSrc1, LPCRECT lpRectSrc2)
{
    // The sources may be this rectangle itself.
    const RECT first = *lpRectSrc1;
    const RECT second = *lpRectSrc2;
    return ::SubtractRect(this, &first, &second);
}
