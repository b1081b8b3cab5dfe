// The tool tip, in sections: tools, behaviour (the relayed mouse and the
// timers), drawing, the messages.
#include "CToolTip.h"

#include <platform/classic_look.h>
#include "ControlClasses.h"
#include "ControlWindow.h"

#include <algorithm>
#include <cstring>

namespace platform::comctl {

namespace {

// These ids share the tip's own window, so they must differ for OnTimer to tell them apart.
// Setting an id that is already running restarts it, and that is how a mouse move postpones a
// waiting tip.
constexpr UINT_PTR SHOW_TIMER = 1;
constexpr UINT_PTR POP_TIMER = 2;
constexpr UINT_PTR WATCH_TIMER = 3;
constexpr UINT WATCH_MILLISECONDS = 100;
constexpr int TEXT_MARGIN = 3;
constexpr int CURSOR_DROP = 20;          // a tip appears this far below the pointer
constexpr size_t LEGACY_TEXT_CHARS = 80; // TTM_GETTEXT without a buffer size
// Window properties under which a hooked window keeps its tip and its previous procedure.
// SubclassProc is static and has no object, so this is how it finds both. The names are the same
// for each tip, so a window can be hooked by one tip at a time.
constexpr char SUBCLASS_TIP[] = "platform.tooltip.window";
constexpr char SUBCLASS_PROC[] = "platform.tooltip.proc";

// The filter shared by Relay and SubclassProc. Relay treats WM_MOUSEMOVE as hovering and the
// button messages, releases included, as a reason to dismiss. Wheel and non-client messages are
// not listed and leave the state alone.
bool IsMouseMessage(UINT message)
{
    return message == WM_MOUSEMOVE || message == WM_LBUTTONDOWN || message == WM_LBUTTONUP
        || message == WM_RBUTTONDOWN || message == WM_RBUTTONUP || message == WM_MBUTTONDOWN
        || message == WM_MBUTTONUP || message == WM_LBUTTONDBLCLK || message == WM_RBUTTONDBLCLK
        || message == WM_MBUTTONDBLCLK;
}

} // namespace

// CS_SAVEBITS asks the system to keep the screen image under the popup, so hiding a short-lived
// tip need not make the windows below repaint.
bool RegisterToolTip()
{
    return RegisterControlClass(TOOLTIPS_CLASSA, ControlProc<CToolTip>, CS_SAVEBITS, COLOR_INFOBK);
}

// --- Tools ---

int CToolTip::Find(HWND owner, UINT_PTR id) const
{
    // Owner and id identify a tool together, since two windows may use the same id. The index
    // returned is valid only until the list changes: erasing an entry shifts those behind it.
    for (size_t i = 0; i < m_aTools.size(); ++i) {
        if (m_aTools[i].m_hOwner == owner && m_aTools[i].m_nId == id)
            return static_cast<int>(i);
    }
    return -1;
}

// Gives -1 for a null record or one shorter than the oldest layout, before hwnd or uId is read. A
// handler that gets an index of 0 or more from here may therefore dereference info without a test
// of its own.
int CToolTip::Find(const TOOLINFOA* info) const
{
    return info && info->cbSize >= TTTOOLINFOA_V1_SIZE ? Find(info->hwnd, info->uId) : -1;
}

void CToolTip::Store(CTool& tool, const TOOLINFOA& info, bool withText)
{
    tool.m_nFlags = info.uFlags;
    tool.m_hOwner = info.hwnd;
    tool.m_nId = info.uId;
    tool.m_rect = info.rect;
    tool.m_hInstance = info.hinst;
    // Callers built for an older layout pass a shorter record that may end before lParam. The size
    // is tested first so that nothing is read past its end, and the tool keeps the lParam it had.
    if (info.cbSize >= sizeof(TOOLINFOA))
        tool.m_lParam = info.lParam;
    if (!withText)
        return;
    // lpszText has four meanings: the callback marker, a string resource id, a real string, or
    // null for no text. The marker has to be recognised before the pointer is read as a string,
    // because it points at nothing.
    tool.m_bCallback = info.lpszText == LPSTR_TEXTCALLBACKA;
    if (tool.m_bCallback) {
        tool.m_strText.clear();
    } else if (info.lpszText && IS_INTRESOURCE(info.lpszText)) {
        // IS_INTRESOURCE also holds for null, hence the separate null test in the condition. If
        // the resource can't be loaded, the zeroed buffer leaves the tool with an empty text, and
        // ShowTool shows no tip for that.
        char text[256] = {};
        LoadStringA(info.hinst, static_cast<UINT>(reinterpret_cast<ULONG_PTR>(info.lpszText)), text, sizeof(text));
        tool.m_strText = text;
    } else {
        tool.m_strText = info.lpszText ? info.lpszText : "";
    }
}

// The reverse of Store, except that lpszText is left as the caller set it; the text is fetched
// with TTM_GETTEXT. cbSize must be set by the caller, as it decides whether lParam may be written.
void CToolTip::Fill(const CTool& tool, TOOLINFOA& info) const
{
    info.uFlags = tool.m_nFlags;
    info.hwnd = tool.m_hOwner;
    info.uId = tool.m_nId;
    info.rect = tool.m_rect;
    info.hinst = tool.m_hInstance;
    if (info.cbSize >= sizeof(TOOLINFOA))
        info.lParam = tool.m_lParam;
}

std::string CToolTip::TextOf(const CTool& tool)
{
    if (!tool.m_bCallback)
        return tool.m_strText;
    // Asked from the tool's owner each time it is needed.
    NMTTDISPINFOA info{};
    info.hdr.hwndFrom = m_hWnd;
    info.hdr.idFrom = tool.m_nId;
    info.hdr.code = TTN_GETDISPINFOA;
    info.uFlags = tool.m_nFlags;
    info.lParam = tool.m_lParam;
    // The owner answers synchronously and may point lpszText at its own string, set it to a
    // resource id with hinst, or write into szText. The checks below try them in that order, and
    // the result is copied into a std::string because the record dies with this call.
    SendMessageA(tool.m_hOwner, WM_NOTIFY, tool.m_nId, reinterpret_cast<LPARAM>(&info));
    if (info.lpszText && IS_INTRESOURCE(info.lpszText)) {
        char text[256] = {};
        LoadStringA(info.hinst, static_cast<UINT>(reinterpret_cast<ULONG_PTR>(info.lpszText)), text, sizeof(text));
        return text;
    }
    if (info.lpszText && info.lpszText != LPSTR_TEXTCALLBACKA)
        return info.lpszText;
    // The owner fills this fixed array itself, so the last byte is forced to zero before the array
    // is read as a string. An untouched array is empty and gives no tip.
    info.szText[sizeof(info.szText) - 1] = '\0';
    return info.szText;
}

bool CToolTip::Contains(const CTool& tool, HWND window, POINT client) const
{
    // With TTF_IDISHWND the id is a window handle and the point plays no part. Otherwise the
    // rectangle is in the owner's client coordinates, and PtInRect leaves out its right and bottom
    // edges: a tool from 0 to 10 contains 9 but not 10.
    if (tool.m_nFlags & TTF_IDISHWND)
        return window == reinterpret_cast<HWND>(tool.m_nId);
    return window == tool.m_hOwner && PtInRect(&tool.m_rect, client);
}

int CToolTip::ToolAt(HWND window, POINT client) const
{
    // Where tools overlap, the one added first wins. Tracked tools are skipped because their owner
    // shows and hides them through TTM_TRACKACTIVATE, not the mouse.
    for (size_t i = 0; i < m_aTools.size(); ++i) {
        if (!(m_aTools[i].m_nFlags & TTF_TRACK) && Contains(m_aTools[i], window, client))
            return static_cast<int>(i);
    }
    return -1;
}

int CToolTip::ToolAtScreen(POINT screen) const
{
    // Tool rectangles are relative to a window, so the window under the point is found first and
    // the point converted to its client area. The watch timer uses this because it has no relayed
    // message to take a window from.
    HWND window = WindowFromPoint(screen);
    if (!window)
        return -1;
    POINT client = screen;
    ScreenToClient(window, &client);
    return ToolAt(window, client);
}

void CToolTip::Subclass(const CTool& tool, bool attach)
{
    if (!(tool.m_nFlags & TTF_SUBCLASS))
        return;
    // The hooked window is the one that receives the mouse messages: the tool itself with
    // TTF_IDISHWND, otherwise the owner. It may already have been destroyed, which the IsWindow
    // test catches.
    HWND window = (tool.m_nFlags & TTF_IDISHWND) ? reinterpret_cast<HWND>(tool.m_nId) : tool.m_hOwner;
    if (!IsWindow(window))
        return;
    const bool attached = GetPropA(window, SUBCLASS_PROC) != nullptr;
    if (attach && !attached) {
        // Both properties must be in place before the procedure is swapped, since SubclassProc
        // looks them up from its first message on. A window that is already hooked is left alone;
        // hooking it again would store SubclassProc as its own predecessor and recurse without
        // end.
        SetPropA(window, SUBCLASS_TIP, m_hWnd);
        SetPropA(window, SUBCLASS_PROC, reinterpret_cast<HANDLE>(GetWindowLongPtrA(window, GWLP_WNDPROC)));
        SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(SubclassProc));
    } else if (!attach && attached && GetPropA(window, SUBCLASS_TIP) == m_hWnd) {
        // Only the tip that hooked the window may unhook it. The old procedure goes back before
        // the properties are removed, so SubclassProc is not left installed without its
        // predecessor.
        SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(GetPropA(window, SUBCLASS_PROC)));
        RemovePropA(window, SUBCLASS_PROC);
        RemovePropA(window, SUBCLASS_TIP);
    }
}

LRESULT CALLBACK CToolTip::SubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Both values are read up front because the WM_NCDESTROY branch removes the properties, while
    // the last message must still reach the previous procedure.
    auto previous = reinterpret_cast<WNDPROC>(GetPropA(window, SUBCLASS_PROC));
    HWND tip = static_cast<HWND>(GetPropA(window, SUBCLASS_TIP));
    if (IsMouseMessage(message) && IsWindow(tip)) {
        // The tip sees this message before the window does. The screen point in the record stays
        // zero, as Relay works from the client coordinates in lParam.
        MSG relayed{window, message, wParam, lParam, static_cast<DWORD>(GetMessageTime()), {}};
        SendMessageA(tip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&relayed));
    }
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
        RemovePropA(window, SUBCLASS_PROC);
        RemovePropA(window, SUBCLASS_TIP);
    }
    return previous ? CallWindowProcA(previous, window, message, wParam, lParam)
                    : DefWindowProcA(window, message, wParam, lParam);
}

// --- Behaviour ---
//
// | state   | event                         | action                               | next    |
// |---------|-------------------------------|--------------------------------------|---------|
// | idle    | mouse onto tool T             | initial-delay timer                  | waiting |
// | waiting | the mouse moves within T      | timer starts again                   | waiting |
// | waiting | timer                         | show T's text below the pointer      | shown   |
// | shown   | auto-pop timer                | hide                                 | popped  |
// | shown   | mouse onto another tool U     | hide, reshow-delay timer for U       | waiting |
// | any     | a button goes down            | hide                                 | popped  |
// | popped  | mouse within T                | nothing (T shows again only after    | popped  |
// |         |                               | the mouse has left it)               |         |
// | any     | mouse off every tool, or the  | hide                                 | idle    |
// |         | watch finds the pointer gone  |                                      |         |

UINT CToolTip::Delay(int which) const
{
    const UINT click = GetDoubleClickTime();
    // A delay of 0 counts as set; only a negative entry takes the default. The defaults follow the
    // user's double-click time: at 500 ms a tip appears after 500, stays for 5000, and a
    // neighbour's follows after 100.
    if (m_anDelays[which] >= 0)
        return static_cast<UINT>(m_anDelays[which]);
    switch (which) {
    case TTDT_AUTOPOP: return click * 10;
    case TTDT_RESHOW: return click / 5;
    default: return click;
    }
}

// Starts both timers: one to show the tip, and one that polls whether the pointer is still on the
// tool. The watch keeps running while the tip is shown or popped, until Hide(EState::Idle) stops
// it.
void CToolTip::Wait(int tool, UINT delay)
{
    m_nCurrent = tool;
    m_eState = EState::Waiting;
    SetTimer(m_hWnd, SHOW_TIMER, delay, nullptr);
    SetTimer(m_hWnd, WATCH_TIMER, WATCH_MILLISECONDS, nullptr);
}

// Takes a mouse message through the state table above. Messages are ignored while the control is
// inactive or a tracked tip is in charge, so hovering can't disturb a tip its owner has placed.
void CToolTip::Relay(const MSG& message)
{
    if (!m_bActive || m_bTracking || !IsMouseMessage(message.message))
        return;
    const POINT client{GET_X_LPARAM(message.lParam), GET_Y_LPARAM(message.lParam)};
    const int tool = ToolAt(message.hwnd, client);
    if (message.message != WM_MOUSEMOVE) {
        if (tool >= 0 || m_eState != EState::Idle) {
            Hide(EState::Popped);
            // Set after Hide, which needs the old index to tell the right owner that its tip has
            // gone. Keeping the pressed tool as the current one stops further moves within it from
            // bringing the tip back.
            m_nCurrent = tool;
        }
        return;
    }
    POINT screen = client;
    ClientToScreen(message.hwnd, &screen);
    // Windows also sends WM_MOUSEMOVE when the pointer has not moved, for example after a window
    // below it changes. Comparing screen positions keeps such messages from restarting the initial
    // delay again and again.
    const bool moved = screen.x != m_ptLastMouse.x || screen.y != m_ptLastMouse.y;
    m_ptLastMouse = screen;
    if (tool < 0) {
        Hide(EState::Idle);
        return;
    }
    if (tool != m_nCurrent) {
        // Read before Hide overwrites the state. It picks the short reshow delay when a tip was on
        // screen, and the full initial delay otherwise.
        const bool wasShown = m_eState == EState::Shown;
        Hide(EState::Idle);
        Wait(tool, Delay(wasShown ? TTDT_RESHOW : TTDT_INITIAL));
        return;
    }
    if (m_eState == EState::Waiting && moved)
        SetTimer(m_hWnd, SHOW_TIMER, Delay(TTDT_INITIAL), nullptr);
    if (m_eState == EState::Idle)
        Wait(tool, Delay(TTDT_INITIAL));
}

// Fetches the text, lets the owner place the tip, and otherwise places it with Fit. With an empty
// text it returns early and the state stays as it was, so for a waiting tool the next real move
// starts the delay again.
void CToolTip::ShowTool(int index, POINT at)
{
    CTool& tool = m_aTools[static_cast<size_t>(index)];
    m_strShown = TextOf(tool);
    if (m_strShown.empty())
        return;   // no text, no tip
    // The state is set before TTN_SHOW goes out, so an owner that sends TTM_GETCURRENTTOOL from
    // its handler already gets this tool.
    m_nCurrent = index;
    m_eState = EState::Shown;
    NMHDR header{m_hWnd, tool.m_nId, TTN_SHOW};
    // A non-zero answer means the owner has positioned the window itself. Fit is then skipped, as
    // it would move and resize the tip again.
    const BOOL placed = static_cast<BOOL>(SendMessageA(tool.m_hOwner, WM_NOTIFY, tool.m_nId, reinterpret_cast<LPARAM>(&header)));
    RECT toolRect{};
    const RECT* centreUnder = nullptr;
    if (tool.m_nFlags & TTF_CENTERTIP) {
        HWND window = (tool.m_nFlags & TTF_IDISHWND) ? reinterpret_cast<HWND>(tool.m_nId) : tool.m_hOwner;
        if (tool.m_nFlags & TTF_IDISHWND)
            GetClientRect(window, &toolRect);
        else
            toolRect = tool.m_rect;
        // Passing the rectangle as two points converts both corners from client to screen
        // coordinates, which is what Fit works in.
        MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&toolRect), 2);
        centreUnder = &toolRect;
    }
    if (!placed)
        Fit(at, centreUnder);
    // Moves and sizes nothing, so the place chosen by the owner or by Fit stands. SWP_NOACTIVATE
    // leaves the focus with the window the user is working in.
    SetWindowPos(m_hWnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    InvalidateRect(m_hWnd, nullptr, TRUE);
    // A tracked tip stays until its owner deactivates it, so it gets no auto-pop timer.
    if (!m_bTracking)
        SetTimer(m_hWnd, POP_TIMER, Delay(TTDT_AUTOPOP), nullptr);
}

void CToolTip::Hide(EState next)
{
    KillTimer(m_hWnd, SHOW_TIMER);
    KillTimer(m_hWnd, POP_TIMER);
    // The watch outlives a popped tip on purpose: it is what notices the pointer leaving the tool,
    // and so lets the tool show again later.
    if (next == EState::Idle)
        KillTimer(m_hWnd, WATCH_TIMER);
    if (IsWindowVisible(m_hWnd)) {
        ShowWindow(m_hWnd, SW_HIDE);
        // TTN_POP is sent only if the tip was visible, and before m_nCurrent is cleared, as the
        // index is needed to find the owner. The range test covers a stale or empty index.
        if (m_nCurrent >= 0 && m_nCurrent < static_cast<int>(m_aTools.size())) {
            const CTool& tool = m_aTools[static_cast<size_t>(m_nCurrent)];
            NMHDR header{m_hWnd, tool.m_nId, TTN_POP};
            SendMessageA(tool.m_hOwner, WM_NOTIFY, tool.m_nId, reinterpret_cast<LPARAM>(&header));
        }
    }
    m_eState = next;
    if (next == EState::Idle)
        m_nCurrent = -1;
}

void CToolTip::OnTimer(UINT_PTR id)
{
    switch (id) {
    case SHOW_TIMER: {
        // Window timers repeat, so this one is stopped to make it fire once per wait.
        KillTimer(m_hWnd, SHOW_TIMER);
        POINT cursor{};
        GetCursorPos(&cursor);
        if (m_eState == EState::Waiting && m_nCurrent >= 0 && m_nCurrent < static_cast<int>(m_aTools.size()))
            ShowTool(m_nCurrent, POINT{cursor.x, cursor.y + CURSOR_DROP});
        return;
    }
    case POP_TIMER:
        Hide(EState::Popped);
        return;
    case WATCH_TIMER: {
        // Relayed messages stop when the pointer leaves the owner's
        // windows; the watch notices that.
        POINT cursor{};
        GetCursorPos(&cursor);
        if (ToolAtScreen(cursor) != m_nCurrent || m_nCurrent < 0)
            Hide(EState::Idle);
        return;
    }
    default:
        return;
    }
}

// --- Drawing ---

void CToolTip::Fit(POINT anchor, const RECT* centreUnder)
{
    HDC dc = GetDC(m_hWnd);
    HGDIOBJ old = SelectObject(dc, m_hFont ? m_hFont : DefaultControlFont());
    // A maximum width of 0 or less means one line, and DT_CALCRECT then shrinks the wide starting
    // rectangle to the text. With a positive width the text wraps at word breaks.
    RECT text{0, 0, m_nMaxWidth > 0 ? m_nMaxWidth : 4000, 0};
    UINT format = DT_CALCRECT | DT_NOPREFIX;
    format |= m_nMaxWidth > 0 ? DT_WORDBREAK : DT_SINGLELINE;
    DrawTextA(dc, m_strShown.c_str(), -1, &text, format);
    SelectObject(dc, old);
    ReleaseDC(m_hWnd, dc);
    // The frame and inner margin take 4 pixels at each side and 3 at top and bottom, plus the
    // caller's margins. A text of 100 by 13 gives a window of 108 by 19. Paint insets the text by
    // the same amounts, so the two must change together.
    const int width = text.right + 2 * (TEXT_MARGIN + 1) + m_rcMargin.left + m_rcMargin.right;
    const int height = text.bottom + 2 * (TEXT_MARGIN - 1 + 1) + m_rcMargin.top + m_rcMargin.bottom;
    int left = anchor.x;
    int top = anchor.y;
    if (centreUnder) {
        left = (centreUnder->left + centreUnder->right - width) / 2;
        top = centreUnder->bottom + 2;
    }
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    // The inner max keeps the upper bound from going negative when the tip is wider than the
    // screen; std::clamp needs its bounds in order.
    left = std::clamp(left, 0, std::max(0, screenWidth - width));
    // The anchor lies CURSOR_DROP below the pointer, so that is taken off again. With the pointer
    // at 590 on a screen 600 high, the anchor is 610; a tip 17 high goes to 610 - 20 - 17 - 2 =
    // 571 and ends 2 pixels above the pointer.
    if (top + height > screenHeight)
        top = anchor.y - CURSOR_DROP - height - 2;   // above the pointer instead
    top = std::max(0, top);
    SetWindowPos(m_hWnd, HWND_TOPMOST, left, top, width, height, SWP_NOACTIVATE);
}

void CToolTip::Paint(HDC dc)
{
    RECT client{};
    GetClientRect(m_hWnd, &client);
    const COLORREF back = m_crBack == CLR_DEFAULT ? GetSysColor(COLOR_INFOBK) : m_crBack;
    const COLORREF ink = m_crText == CLR_DEFAULT ? GetSysColor(COLOR_INFOTEXT) : m_crText;
    look::FillSolid(dc, client, back);
    look::Frame(dc, client, GetSysColor(COLOR_WINDOWFRAME), GetSysColor(COLOR_WINDOWFRAME));
    RECT text = client;
    text.left += TEXT_MARGIN + 1 + m_rcMargin.left;
    text.top += TEXT_MARGIN - 1 + 1 + m_rcMargin.top;
    text.right -= TEXT_MARGIN + 1 + m_rcMargin.right;
    text.bottom -= m_rcMargin.bottom;
    UINT format = DT_NOPREFIX | (m_nMaxWidth > 0 ? DT_WORDBREAK : DT_SINGLELINE);
    look::Label(dc, m_strShown.c_str(), text, format, ink, m_hFont ? m_hFont : DefaultControlFont());
}

// --- Messages ---

LRESULT CToolTip::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Only a cast. Many messages carry something else in lParam, so info means something only in
    // the cases that take a tool record.
    auto* info = reinterpret_cast<TOOLINFOA*>(lParam);
    switch (message) {
    case TTM_ADDTOOLA: {
        if (!info || info->cbSize < TTTOOLINFOA_V1_SIZE)
            return FALSE;
        // Adding a tool with a known owner and id replaces the old entry instead of making a
        // duplicate that Find could never reach.
        const int existing = Find(info);
        if (existing >= 0)
            m_aTools.erase(m_aTools.begin() + existing);
        CTool tool;
        Store(tool, *info, true);
        m_aTools.push_back(tool);
        Subclass(tool, true);
        return TRUE;
    }
    case TTM_DELTOOLA: {
        const int index = Find(info);
        if (index < 0)
            return 0;
        // The tip must go while the entry still exists, because Hide reads it to send TTN_POP.
        // Afterwards an index behind the erased entry moves down by one: with tool 4 current,
        // deleting tool 1 makes it 3.
        if (index == m_nCurrent)
            Hide(EState::Idle);
        Subclass(m_aTools[static_cast<size_t>(index)], false);
        m_aTools.erase(m_aTools.begin() + index);
        if (m_nCurrent > index)
            --m_nCurrent;
        return 0;
    }
    case TTM_NEWTOOLRECTA: {
        const int index = Find(info);
        if (index >= 0)
            m_aTools[static_cast<size_t>(index)].m_rect = info->rect;
        return 0;
    }
    case TTM_GETTOOLINFOA:
    case TTM_GETCURRENTTOOLA: {
        // The current tool counts only while its tip is on screen; one that is waited for or
        // popped is reported as none.
        const int index = message == TTM_GETTOOLINFOA ? Find(info) : (m_eState == EState::Shown ? m_nCurrent : -1);
        if (index < 0)
            return FALSE;
        if (!info)
            return TRUE;   // TTM_GETCURRENTTOOL without a record asks whether one is shown
        Fill(m_aTools[static_cast<size_t>(index)], *info);
        return TRUE;
    }
    case TTM_SETTOOLINFOA: {
        const int index = Find(info);
        if (index >= 0)
            Store(m_aTools[static_cast<size_t>(index)], *info, true);
        return 0;
    }
    case TTM_ENUMTOOLSA:
        if (wParam >= m_aTools.size() || !info)
            return FALSE;
        Fill(m_aTools[wParam], *info);
        return TRUE;
    case TTM_GETTOOLCOUNT:
        return static_cast<LRESULT>(m_aTools.size());
    case TTM_GETTEXTA: {
        const int index = Find(info);
        if (index < 0 || !info->lpszText)
            return 0;
        const std::string text = TextOf(m_aTools[static_cast<size_t>(index)]);
        const size_t room = wParam ? static_cast<size_t>(wParam) : LEGACY_TEXT_CHARS;
        return static_cast<LRESULT>(CopyText(text, info->lpszText, room));
    }
    case TTM_UPDATETIPTEXTA: {
        const int index = Find(info);
        if (index < 0)
            return 0;
        CTool& tool = m_aTools[static_cast<size_t>(index)];
        tool.m_bCallback = info->lpszText == LPSTR_TEXTCALLBACKA;
        if (info->lpszText && IS_INTRESOURCE(info->lpszText)) {
            char text[256] = {};
            LoadStringA(info->hinst, static_cast<UINT>(reinterpret_cast<ULONG_PTR>(info->lpszText)), text, sizeof(text));
            tool.m_strText = text;
        } else if (!tool.m_bCallback) {
            tool.m_strText = info->lpszText ? info->lpszText : "";
        }
        if (index == m_nCurrent && m_eState == EState::Shown) {
            m_strShown = TextOf(tool);
            RECT window{};
            GetWindowRect(m_hWnd, &window);
            // The new text may need another size, so the tip is measured again with its present
            // corner as the anchor.
            Fit(POINT{window.left, window.top}, nullptr);
            InvalidateRect(m_hWnd, nullptr, TRUE);
        }
        return 0;
    }
    case TTM_HITTESTA: {
        auto* hit = reinterpret_cast<TTHITTESTINFOA*>(lParam);
        if (!hit)
            return FALSE;
        const int index = ToolAt(hit->hwnd, hit->pt);
        if (index < 0)
            return FALSE;
        if (hit->ti.cbSize >= TTTOOLINFOA_V1_SIZE)
            Fill(m_aTools[static_cast<size_t>(index)], hit->ti);
        return TRUE;
    }
    case TTM_RELAYEVENT:
        if (lParam)
            Relay(*reinterpret_cast<const MSG*>(lParam));
        return 0;
    case TTM_ACTIVATE:
        m_bActive = wParam != 0;
        if (!m_bActive)
            Hide(EState::Idle);
        return 0;
    case TTM_SETDELAYTIME: {
        // The delay is a signed 16-bit value, so a negative one can ask for the default.
        // TTDT_AUTOMATIC derives all three in the ratios Delay uses: 300 gives 300 to appear, 3000
        // to stay and 60 to reshow.
        const int value = static_cast<SHORT>(LOWORD(lParam));
        if (wParam == TTDT_AUTOMATIC) {
            m_anDelays[TTDT_INITIAL] = value < 0 ? -1 : value;
            m_anDelays[TTDT_AUTOPOP] = value < 0 ? -1 : value * 10;
            m_anDelays[TTDT_RESHOW] = value < 0 ? -1 : value / 5;
        } else if (wParam <= TTDT_INITIAL) {
            m_anDelays[wParam] = value < 0 ? -1 : value;
        }
        return 0;
    }
    case TTM_GETDELAYTIME:
        return wParam >= TTDT_RESHOW && wParam <= TTDT_INITIAL ? Delay(static_cast<int>(wParam))
                                                                : Delay(TTDT_INITIAL);
    case TTM_SETTIPBKCOLOR:
    case TTM_SETTIPTEXTCOLOR:
        (message == TTM_SETTIPBKCOLOR ? m_crBack : m_crText) = static_cast<COLORREF>(wParam);
        InvalidateRect(m_hWnd, nullptr, TRUE);
        return 0;
    case TTM_GETTIPBKCOLOR:
        // The default is resolved at the time of asking, so it follows a change of the system
        // colours.
        return m_crBack == CLR_DEFAULT ? GetSysColor(COLOR_INFOBK) : m_crBack;
    case TTM_GETTIPTEXTCOLOR:
        return m_crText == CLR_DEFAULT ? GetSysColor(COLOR_INFOTEXT) : m_crText;
    case TTM_SETMAXTIPWIDTH: {
        const int previous = m_nMaxWidth;
        m_nMaxWidth = static_cast<int>(lParam);
        return previous;
    }
    case TTM_GETMAXTIPWIDTH:
        return m_nMaxWidth;
    case TTM_SETMARGIN:
        if (lParam)
            m_rcMargin = *reinterpret_cast<const RECT*>(lParam);
        return 0;
    case TTM_GETMARGIN:
        if (lParam)
            *reinterpret_cast<RECT*>(lParam) = m_rcMargin;
        return 0;
    case TTM_POP:
        Hide(EState::Popped);
        return 0;
    case TTM_UPDATE:
        InvalidateRect(m_hWnd, nullptr, TRUE);
        return 0;
    case TTM_WINDOWFROMPOINT:
        return lParam ? reinterpret_cast<LRESULT>(WindowFromPoint(*reinterpret_cast<const POINT*>(lParam))) : 0;
    case TTM_TRACKACTIVATE: {
        const int index = Find(info);
        // Switching off needs no valid tool record. Switching on needs a known tool with
        // TTF_TRACK, and m_bTracking is set before ShowTool so that no auto-pop timer starts.
        if (!wParam) {
            m_bTracking = false;
            Hide(EState::Idle);
            return 0;
        }
        if (index < 0 || !(m_aTools[static_cast<size_t>(index)].m_nFlags & TTF_TRACK))
            return 0;
        m_bTracking = true;
        ShowTool(index, m_ptTrack);
        return 0;
    }
    case TTM_TRACKPOSITION:
        m_ptTrack = POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        if (m_bTracking && m_eState == EState::Shown) {
            RECT window{};
            GetWindowRect(m_hWnd, &window);
            SetWindowPos(m_hWnd, HWND_TOPMOST, m_ptTrack.x, m_ptTrack.y, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
        }
        return 0;

    case WM_TIMER:
        OnTimer(wParam);
        return 0;
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;
    case WM_NCHITTEST:
        return HTTRANSPARENT;   // the mouse goes to whatever lies under the tip
    case WM_SETFONT:
        m_hFont = reinterpret_cast<HFONT>(wParam);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(m_hFont);
    // Paint fills the whole client area, so erasing first would only add flicker.
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT:
        return PaintMessage(m_hWnd, wParam, [this](HDC dc) { Paint(dc); });
    case WM_DESTROY:
        // Unhooks the tools' windows while m_hWnd is still the value in their properties, so they
        // don't go on pointing at a destroyed tip.
        for (const CTool& tool : m_aTools)
            Subclass(tool, false);
        return 0;
    default:
        break;
    }
    return DefWindowProcA(m_hWnd, message, wParam, lParam);
}

} // namespace platform::comctl
