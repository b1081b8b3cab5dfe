/*
 * Drives the platform's tooltip control by turning calls into TTM_ messages for the window that
 * Create makes. Calls that name a tool go through FillInToolInfo, which builds the key the control
 * finds tools by, and then add a text, rectangle or buffer. The control itself holds the tools, so
 * Create must come first, and later calls must repeat the window and id given to AddTool.
 */
#include <afxcmn.h>

IMPLEMENT_DYNAMIC(CToolTipCtrl, CWnd)

BOOL CToolTipCtrl::Create(CWnd* pParentWnd, DWORD dwStyle)
{
    return CWnd::CreateEx(0, TOOLTIPS_CLASSA, NULL, WS_POPUP | dwStyle, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                          CW_USEDEFAULT, pParentWnd ? pParentWnd->m_hWnd : NULL, NULL);
}

void CToolTipCtrl::FillInToolInfo(TTTOOLINFOA& toolInfo, CWnd* pWnd, UINT_PTR nIDTool)
{
    // Clearing first leaves no flags, a null text and an empty rectangle, so callers set just the
    // fields their message needs.
    toolInfo = TTTOOLINFOA{};
    toolInfo.cbSize = sizeof toolInfo;
    if (nIDTool == 0) {
        // The window is the tool; its parent gets the notifications.
        toolInfo.hwnd = ::GetParent(pWnd->m_hWnd);
        toolInfo.uFlags = TTF_IDISHWND;
        toolInfo.uId = reinterpret_cast<UINT_PTR>(pWnd->m_hWnd);
    } else {
        // hwnd and uId form the key together: id 5 in two windows makes two tools.
        toolInfo.hwnd = pWnd->m_hWnd;
        toolInfo.uId = nIDTool;
    }
}

void CToolTipCtrl::Activate(BOOL bActivate) { SendMessage(TTM_ACTIVATE, bActivate); }

BOOL CToolTipCtrl::AddTool(CWnd* pWnd, LPCSTR lpszText, LPCRECT lpRectTool, UINT_PTR nIDTool)
{
    TTTOOLINFOA toolInfo;
    FillInToolInfo(toolInfo, pWnd, nIDTool);
    // Without a rectangle it stays empty, which suits a window tool (TTF_IDISHWND): its area is
    // the whole window.
    if (lpRectTool)
        toolInfo.rect = *lpRectTool;
    // The pointer is passed on unread, so LPSTR_TEXTCALLBACK works here too.
    toolInfo.lpszText = const_cast<LPSTR>(lpszText);
    return static_cast<BOOL>(SendMessage(TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&toolInfo)));
}

BOOL CToolTipCtrl::AddTool(CWnd* pWnd, UINT nIDText, LPCRECT lpRectTool, UINT_PTR nIDTool)
{
    CString strText;
    strText.LoadString(nIDText);
    return AddTool(pWnd, strText, lpRectTool, nIDTool);
}

void CToolTipCtrl::DelTool(CWnd* pWnd, UINT_PTR nIDTool)
{
    TTTOOLINFOA toolInfo;
    FillInToolInfo(toolInfo, pWnd, nIDTool);
    SendMessage(TTM_DELTOOLA, 0, reinterpret_cast<LPARAM>(&toolInfo));
}

void CToolTipCtrl::UpdateTipText(LPCSTR lpszText, CWnd* pWnd, UINT_PTR nIDTool)
{
    TTTOOLINFOA toolInfo;
    FillInToolInfo(toolInfo, pWnd, nIDTool);
    toolInfo.lpszText = const_cast<LPSTR>(lpszText);
    SendMessage(TTM_UPDATETIPTEXTA, 0, reinterpret_cast<LPARAM>(&toolInfo));
}

void CToolTipCtrl::SetToolRect(CWnd* pWnd, UINT_PTR nIDTool, LPCRECT lpRect)
{
    TTTOOLINFOA toolInfo;
    FillInToolInfo(toolInfo, pWnd, nIDTool);
    // Unlike in AddTool, lpRect must not be null.
    toolInfo.rect = *lpRect;
    SendMessage(TTM_NEWTOOLRECTA, 0, reinterpret_cast<LPARAM>(&toolInfo));
}

BOOL CToolTipCtrl::GetToolInfo(TTTOOLINFOA& toolInfo, CWnd* pWnd, UINT_PTR nIDTool) const
{
    FillInToolInfo(toolInfo, pWnd, nIDTool);
    return static_cast<BOOL>(SendMessage(TTM_GETTOOLINFOA, 0, reinterpret_cast<LPARAM>(&toolInfo)));
}

void CToolTipCtrl::SetToolInfo(TTTOOLINFOA* lpToolInfo) { SendMessage(TTM_SETTOOLINFOA, 0, reinterpret_cast<LPARAM>(lpToolInfo)); }

void CToolTipCtrl::GetText(CString& str, CWnd* pWnd, UINT_PTR nIDTool) const
{
    TTTOOLINFOA toolInfo;
    FillInToolInfo(toolInfo, pWnd, nIDTool);
    // The control copies at most 80 characters, as the platform's does.
    toolInfo.lpszText = str.GetBuffer(256);
    SendMessage(TTM_GETTEXTA, 0, reinterpret_cast<LPARAM>(&toolInfo));
    str.ReleaseBuffer();
}

int CToolTipCtrl::GetToolCount() const { return static_cast<int>(SendMessage(TTM_GETTOOLCOUNT)); }
// Tools from AddTool lack TTF_SUBCLASS, so the control does not see their mouse messages by
// itself; they must be relayed here for tips to appear.
void CToolTipCtrl::RelayEvent(LPMSG lpMsg) { SendMessage(TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(lpMsg)); }
// TTDT_AUTOMATIC derives all three times from one: 500 gives 500 ms before a tip, 5000 ms on show
// and 100 ms between tools.
void CToolTipCtrl::SetDelayTime(UINT nDelay) { SendMessage(TTM_SETDELAYTIME, TTDT_AUTOMATIC, static_cast<LPARAM>(nDelay)); }
void CToolTipCtrl::SetDelayTime(DWORD dwDuration, int iTime) { SendMessage(TTM_SETDELAYTIME, dwDuration, MAKELPARAM(iTime, 0)); }
int CToolTipCtrl::GetDelayTime(DWORD dwDuration) const { return static_cast<int>(SendMessage(TTM_GETDELAYTIME, dwDuration)); }
void CToolTipCtrl::SetTipBkColor(COLORREF clr) { SendMessage(TTM_SETTIPBKCOLOR, clr); }
void CToolTipCtrl::SetTipTextColor(COLORREF clr) { SendMessage(TTM_SETTIPTEXTCOLOR, clr); }
COLORREF CToolTipCtrl::GetTipBkColor() const { return static_cast<COLORREF>(SendMessage(TTM_GETTIPBKCOLOR)); }
COLORREF CToolTipCtrl::GetTipTextColor() const { return static_cast<COLORREF>(SendMessage(TTM_GETTIPTEXTCOLOR)); }
// Returns the previous width. Setting a width also lets long tips break into lines; -1 removes the
// limit.
int CToolTipCtrl::SetMaxTipWidth(int iWidth) { return static_cast<int>(SendMessage(TTM_SETMAXTIPWIDTH, 0, iWidth)); }
void CToolTipCtrl::Pop() { SendMessage(TTM_POP); }
void CToolTipCtrl::Update() { SendMessage(TTM_UPDATE); }
