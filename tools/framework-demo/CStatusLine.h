// The frame's message bar: a child with the framework's status-bar id that
// shows one line of text.
#pragma once

#include <afxwin.h>

class CStatusLine : public CWnd {
public:
    BOOL CreateLine(CWnd* pParent, const RECT& rect);
    void SetText(LPCSTR lpszText);
    const CString& Text() const { return m_strText; }

protected:
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    CString m_strText;
};
