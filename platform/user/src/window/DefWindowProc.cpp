// DefWindowProcA: the platform's default answer to every message, and the
// desktop window's procedure.
#include "input/CInputState.h"
#include "menus/CMenuTracker.h"
#include "messages/CMessagePump.h"
#include "painting/CNonClientLayout.h"
#include "window/CWindowManager.h"
#include "window/FrameScrollBars.h"
#include "window/KeyboardCues.h"
#include "window/WindowProcedures.h"
#include "input/WindowTracking.h"

#include <cstring>

using namespace platform::user;

namespace {

// `size` counts the terminator: "Hello" with size 4 copies "Hel" and returns 3. A size of 0 has to
// leave early, as size - 1 would wrap round to a huge count.
LRESULT CopyText(const std::string& text, WPARAM size, LPARAM buffer)
{
    char* out = reinterpret_cast<char*>(buffer);
    if (!out || size == 0)
        return 0;
    const size_t count = std::min(text.size(), static_cast<size_t>(size) - 1);
    std::memcpy(out, text.data(), count);
    out[count] = '\0';
    return static_cast<LRESULT>(count);
}

// WM_MOVE and WM_SIZE come from here, out of the default handling of WM_WINDOWPOSCHANGED. A
// procedure that keeps that message to itself gets neither of them by this path.
void SendSizeAndMove(CWindow& window, const WINDOWPOS& position)
{
    if (!(position.flags & SWP_NOMOVE))
        CMessagePump::Send(window, WM_MOVE, 0, MAKELPARAM(window.m_rcClient.left, window.m_rcClient.top));
    // The WM_MOVE handler may have destroyed the window; the record is still valid, but no WM_SIZE
    // may follow.
    if (!window.IsAlive())
        return;
    // A changed frame can alter the client area while the outer size stays the same, so
    // SWP_FRAMECHANGED sends WM_SIZE even with SWP_NOSIZE.
    if (!(position.flags & SWP_NOSIZE) || (position.flags & SWP_FRAMECHANGED)) {
        const RECT client = window.ClientRectLocal();
        const WPARAM kind = window.m_bMinimized ? SIZE_MINIMIZED
            : (window.m_dwStyle & WS_MAXIMIZE)  ? SIZE_MAXIMIZED
                                                : SIZE_RESTORED;
        CMessagePump::Send(window, WM_SIZE, kind, MAKELPARAM(client.right, client.bottom));
    }
}

LRESULT SystemCommand(CWindow& window, WPARAM command, LPARAM lParam)
{
    const HWND handle = window.m_hWnd;
    // The low four bits carry extra data and are masked off to find the command: a caption drag
    // arrives as 0xF012, SC_MOVE (0xF010) with HTCAPTION (2).
    switch (command & 0xFFF0) {
    case SC_CLOSE:
        // The desktop has no class, hence the null test. Every close that comes as SC_CLOSE passes
        // here, so CS_NOCLOSE blocks the close box, Alt+F4 and a double click on the system menu
        // icon alike.
        if (window.m_pClass && (window.m_pClass->m_nStyle & CS_NOCLOSE))
            return 0;
        CMessagePump::Send(window, WM_CLOSE, 0, 0);
        return 0;
    case SC_MINIMIZE:
        ShowWindow(handle, SW_MINIMIZE);
        return 0;
    case SC_MAXIMIZE:
        ShowWindow(handle, SW_MAXIMIZE);
        return 0;
    case SC_RESTORE:
        ShowWindow(handle, SW_RESTORE);
        return 0;
    case SC_MOVE:
    case SC_SIZE: {
        // The low bits: HTCAPTION or the WMSZ_* edge of a mouse drag, 0 from
        // the keyboard (the system menu).
        const UINT edge = static_cast<UINT>(command & 0x000F);
        // A size command whose low bits exceed WMSZ_BOTTOMRIGHT (8) names no edge and is ignored;
        // a move goes ahead with any low bits. The macros below sign-extend the coordinates, so
        // points left of or above the screen origin stay negative.
        const ESizeMove kind = (command & 0xFFF0) == SC_MOVE ? ESizeMove::Move : ESizeMove::Size;
        if (kind == ESizeMove::Move || edge <= WMSZ_BOTTOMRIGHT)
            TrackSizeMove(window, kind, edge, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
    }
    case SC_VSCROLL:
    case SC_HSCROLL:
        TrackFrameScrollBar(window, (command & 0xFFF0) == SC_VSCROLL ? SB_VERT : SB_HORZ,
                            POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
    case SC_MOUSEMENU:
    case SC_KEYMENU:
        // The command is passed on unmasked, because its low bits still hold the hit code that
        // NonClientButtonDown put there.
        MenuSystemCommand(window, command, lParam);
        return 0;
    default:
        return 0;
    }
}

// Turns a press on the frame into a WM_SYSCOMMAND sent to the window itself, rather than acting
// directly. The window's own procedure thus sees the command first and can refuse it; otherwise it
// comes back to SystemCommand.
LRESULT NonClientButtonDown(CWindow& window, WPARAM hit, LPARAM lParam)
{
    const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    switch (hit) {
    case HTCAPTION:
        if (!window.m_bMinimized && !(window.m_dwStyle & WS_MAXIMIZE))
            CMessagePump::Send(window, WM_SYSCOMMAND, SC_MOVE | HTCAPTION, lParam);
        return 0;
    case HTSYSMENU:
    case HTMENU:
        CMessagePump::Send(window, WM_SYSCOMMAND, SC_MOUSEMENU | hit, lParam);
        return 0;
    // HTBOTTOMRIGHT is 17, HTLEFT 10 and WMSZ_LEFT 1, so that corner gives 17 - 10 + 1 = 8,
    // WMSZ_BOTTOMRIGHT, and the command becomes 0xF008. Minimised and maximised windows cannot be
    // sized by their edges.
    case HTLEFT:
    case HTRIGHT:
    case HTTOP:
    case HTTOPLEFT:
    case HTTOPRIGHT:
    case HTBOTTOM:
    case HTBOTTOMLEFT:
    case HTBOTTOMRIGHT:
        // The hit codes run in the same order as the WMSZ_* edges.
        if (!window.m_bMinimized && !(window.m_dwStyle & WS_MAXIMIZE))
            CMessagePump::Send(window, WM_SYSCOMMAND, SC_SIZE + (hit - HTLEFT + WMSZ_LEFT), lParam);
        return 0;
    case HTVSCROLL:
    case HTHSCROLL:
        CMessagePump::Send(window, WM_SYSCOMMAND, (hit == HTVSCROLL ? SC_VSCROLL : SC_HSCROLL) | hit, lParam);
        return 0;
    case HTCLOSE:
    case HTMINBUTTON:
    case HTMAXBUTTON: {
        // The box acts when the button is let go over it.
        if (!TrackCaptionBox(window, static_cast<int>(hit), point))
            return 0;
        // HTCLOSE keeps this value; the two tests below replace it for the other boxes. On a
        // maximised window the maximise box restores.
        WPARAM command = SC_CLOSE;
        if (hit == HTMINBUTTON)
            command = SC_MINIMIZE;
        if (hit == HTMAXBUTTON)
            command = (window.m_dwStyle & WS_MAXIMIZE) ? SC_RESTORE : SC_MAXIMIZE;
        CMessagePump::Send(window, WM_SYSCOMMAND, command, lParam);
        return 0;
    }
    default:
        return 0;
    }
}

} // namespace

// An unknown handle gives 0 with ERROR_INVALID_WINDOW_HANDLE set. `found` holds the record for the
// whole call, so `window` stays a valid reference after a handler or DestroyWindow has ended the
// window's life.
extern "C" LRESULT WINAPI DefWindowProcA(HWND handle, UINT message, WPARAM wParam, LPARAM lParam)
{
    std::shared_ptr<CWindow> found = CWindowManager::Instance().FindOrFail(handle);
    if (!found)
        return 0;
    CWindow& window = *found;
    switch (message) {
    case WM_NCCREATE: {
        const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        // A name may also be an integer resource id, which must not be read as a string. Returning
        // TRUE lets the creation go on.
        if (create && create->lpszName && !IS_INTRESOURCE(create->lpszName))
            window.m_strText = create->lpszName;
        return TRUE;
    }
    case WM_NCCALCSIZE: {
        RECT* rect = reinterpret_cast<RECT*>(lParam);
        if (!rect)
            return 0;
        // The rectangle comes in as the whole window and goes out as its client area, in the same
        // coordinates. The layout works from the window's own corner: for a window at 100, 50, a
        // client left of 4 and top of 23 become 104 and 73.
        const RECT windowRect = *rect;
        const CNonClientLayout layout = CNonClientLayout::Compute(
            window.m_dwStyle, window.m_dwExStyle, window.IsChild() ? nullptr : window.m_hMenu,
            SIZE{windowRect.right - windowRect.left, windowRect.bottom - windowRect.top});
        // A minimised window gets an empty client area at its top-left corner.
        if (window.m_bMinimized) {
            *rect = RECT{windowRect.left, windowRect.top, windowRect.left, windowRect.top};
            return 0;
        }
        *rect = layout.m_rcClient;
        OffsetRect(rect, windowRect.left, windowRect.top);
        return 0;
    }
    case WM_NCHITTEST: {
        const RECT windowRect = window.WindowRectOnScreen();
        // The layout tests points relative to the window's corner, so the screen point is shifted
        // first.
        const POINT point{GET_X_LPARAM(lParam) - windowRect.left, GET_Y_LPARAM(lParam) - windowRect.top};
        return CNonClientLayout::ForWindow(window).HitTest(
            point, SIZE{windowRect.right - windowRect.left, windowRect.bottom - windowRect.top}, window.m_bMinimized);
    }
    case WM_SETTEXT:
        window.m_strText = lParam ? reinterpret_cast<LPCSTR>(lParam) : "";
        // HasStyle wants every bit, and WS_CAPTION is WS_BORDER and WS_DLGFRAME together, so a
        // window with just a border is not redrawn.
        if (window.HasStyle(WS_CAPTION))
            RedrawFrame(window);
        if (window.IsTopLevel())
            CWindowManager::Instance().NotifyTopLevelChanged();
        return TRUE;
    case WM_GETTEXT:
        return CopyText(window.m_strText, wParam, lParam);
    case WM_GETTEXTLENGTH:
        // The terminator is not counted, so a buffer for WM_GETTEXT needs one byte more.
        return static_cast<LRESULT>(window.m_strText.size());
    // Fonts are remembered for every window, so controls built on the
    // default procedure answer WM_GETFONT with what they were given.
    case WM_SETFONT:
        window.m_hFont = reinterpret_cast<HFONT>(wParam);
        if (LOWORD(lParam))
            InvalidateRect(handle, nullptr, TRUE);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(window.m_hFont);
    case WM_SETICON: {
        // Every value but ICON_BIG means the small icon. The old handle is returned and not
        // destroyed, so the sender decides what becomes of it.
        HICON& slot = wParam == ICON_BIG ? window.m_hIconBig : window.m_hIconSmall;
        const HICON previous = slot;
        slot = reinterpret_cast<HICON>(lParam);
        if (window.HasStyle(WS_CAPTION))
            RedrawFrame(window);
        if (window.IsTopLevel())
            CWindowManager::Instance().NotifyTopLevelChanged();
        return reinterpret_cast<LRESULT>(previous);
    }
    case WM_GETICON:
        return reinterpret_cast<LRESULT>(wParam == ICON_BIG ? window.m_hIconBig : window.m_hIconSmall);
    case WM_QUERYDRAGICON:
        return reinterpret_cast<LRESULT>(window.m_pClass ? window.m_pClass->m_hIcon : nullptr);
    case WM_CLOSE:
        // A procedure that wants to ask before closing handles WM_CLOSE and does not pass it on;
        // once it arrives here the window goes.
        DestroyWindow(handle);
        return 0;
    case WM_SYSCOMMAND:
        return SystemCommand(window, wParam, lParam);
    case WM_NCLBUTTONDOWN:
        return NonClientButtonDown(window, wParam, lParam);
    case WM_NCLBUTTONDBLCLK:
        // The second press of a quick pair arrives as a double click; handling it as a plain press
        // keeps fast clicks on a scroll bar from being lost.
        if (wParam == HTVSCROLL || wParam == HTHSCROLL)
            return NonClientButtonDown(window, wParam, lParam);
        if (wParam == HTSYSMENU)
            CMessagePump::Send(window, WM_SYSCOMMAND, SC_CLOSE, lParam);
        else if (wParam == HTCAPTION && (window.m_dwStyle & WS_MAXIMIZEBOX))
            CMessagePump::Send(window, WM_SYSCOMMAND, (window.m_dwStyle & WS_MAXIMIZE) ? SC_RESTORE : SC_MAXIMIZE,
                               lParam);
        return 0;
    case WM_RBUTTONUP: {
        POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        // WM_RBUTTONUP carries client coordinates, WM_CONTEXTMENU screen coordinates.
        ClientToScreen(handle, &point);
        CMessagePump::Send(window, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(handle), MAKELPARAM(point.x, point.y));
        return 0;
    }
    case WM_NCRBUTTONUP:
        if (wParam == HTCAPTION || wParam == HTSYSMENU)
            ShowSystemMenu(window);
        return 0;
    case WM_SYSCHAR:
        // Alt+Space opens the system menu, while Alt with another character goes to the menu bar,
        // if there is one. Both go to the top-level window, because the key arrives at whichever
        // control has the focus.
        if (wParam == ' ' && window.TopLevel()->HasStyle(WS_SYSMENU))
            CMessagePump::Send(*window.TopLevel(), WM_SYSCOMMAND, SC_KEYMENU, ' ');
        else if (wParam != ' ' && (HIWORD(lParam) & KF_ALTDOWN) && GetMenu(window.TopLevel()->m_hWnd))
            CMessagePump::Send(*window.TopLevel(), WM_SYSCOMMAND, SC_KEYMENU, wParam);
        return 0;
    case WM_CONTEXTMENU:
    case WM_MOUSEWHEEL:
        // Unhandled, these travel up to the parent.
        if (window.IsChild())
            return CMessagePump::Send(*window.m_pParent, message, wParam, lParam);
        return 0;
    case WM_SETCURSOR: {
        if (window.IsChild()) {
            // Parents are asked first, so the outermost one has the first say; TRUE from it stops
            // the windows below from setting their own cursor.
            if (CMessagePump::Send(*window.m_pParent, WM_SETCURSOR, wParam, lParam))
                return TRUE;
        }
        // The cast matters: HTERROR is -2, but LOWORD alone would give 65534 and never match.
        const SHORT hit = static_cast<SHORT>(LOWORD(lParam));
        if (hit == HTERROR) {
            if (HIWORD(lParam) == WM_LBUTTONDOWN || HIWORD(lParam) == WM_RBUTTONDOWN)
                MessageBeep(0);
            return FALSE;
        }
        // The cursor belongs to the window under it, named in wParam: a
        // parent answering for its child shows the child's class cursor.
        std::shared_ptr<CWindow> under = CWindowManager::Instance().Find(reinterpret_cast<HWND>(wParam));
        const CWindow& shown = under ? *under : window;
        if (HCURSOR cursor = CursorForHit(shown, hit))
            SetCursor(cursor);
        // TRUE is given only for a client hit with a class cursor. Elsewhere the answer is FALSE
        // even if a cursor was set, so a child that asked its parent carries on itself.
        return hit == HTCLIENT && shown.m_pClass && shown.m_pClass->m_hCursor ? TRUE : FALSE;
    }
    case WM_MOUSEACTIVATE:
        if (window.IsChild()) {
            // Any nonzero answer from a parent is final, so a parent can refuse activation for a
            // click on its child.
            const LRESULT answer = CMessagePump::Send(*window.m_pParent, WM_MOUSEACTIVATE, wParam, lParam);
            if (answer)
                return answer;
        }
        return (LOWORD(lParam) == HTCAPTION && HIWORD(lParam) == WM_LBUTTONDOWN) ? MA_ACTIVATE : MA_ACTIVATE;
    case WM_ACTIVATE:
        // An activated window takes the focus unless it is minimised or a
        // window inside it has the focus already.
        if (LOWORD(wParam) != WA_INACTIVE && !HIWORD(wParam)) {
            std::shared_ptr<CWindow> focus = CWindowManager::Instance().Find(GetFocus());
            if (!focus || !(focus.get() == &window || focus->IsDescendantOf(window)))
                SetFocus(handle);
        }
        return 0;
    case WM_NCACTIVATE:
        // The state is stored before the redraw so that the frame can be drawn from it. TRUE
        // allows the change; FALSE would hold up a deactivation.
        window.m_bActiveFrame = wParam != FALSE;
        if (window.HasStyle(WS_CAPTION))
            RedrawFrame(window);
        return TRUE;
    case WM_WINDOWPOSCHANGED:
        SendSizeAndMove(window, *reinterpret_cast<const WINDOWPOS*>(lParam));
        return 0;
    case WM_CANCELMODE:
        CMenuTracker::CancelFor(handle);
        // Only this window's own capture is released; another window's is left alone.
        if (GetCapture() == handle)
            ReleaseCapture();
        return 0;
    case WM_SYSKEYDOWN:
        // Alt shows the mnemonics of the whole window.
        if (wParam == VK_MENU)
            CMessagePump::Send(window, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEACCEL), 0);
        // Shift+F10 asks for the focus window's context menu, at no point
        // (lParam -1), and does not enter the menu bar.
        if (wParam == VK_F10 && GetKeyState(VK_SHIFT) < 0) {
            // Passing 0 in place of the key hides this F10 from the menu key tracking, which would
            // otherwise see a plain F10.
            NoteMenuKey(window, message, 0);
            CMessagePump::Send(window, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(handle), static_cast<LPARAM>(-1));
            return 0;
        }
        NoteMenuKey(window, message, wParam);
        // F10 also arrives as WM_SYSKEYDOWN without Alt, so the message alone does not prove Alt
        // is down. SC_CLOSE goes to the top-level window, whichever control has the focus.
        if (wParam == VK_F4 && (HIWORD(lParam) & KF_ALTDOWN)) {
            CWindow* topLevel = window.TopLevel();
            CMessagePump::Send(*topLevel, WM_SYSCOMMAND, SC_CLOSE, 0);
        }
        return 0;
    case WM_SYSKEYUP:
        NoteMenuKey(window, message, wParam);
        return 0;
    case WM_CHANGEUISTATE:
    case WM_UPDATEUISTATE:
    case WM_QUERYUISTATE:
        return KeyboardCueMessage(window, message, wParam);
    case WM_KEYUP:
        // The menu key asks for the context menu when it is let go.
        if (wParam == VK_APPS)
            CMessagePump::Send(window, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(handle), static_cast<LPARAM>(-1));
        return 0;
    case WM_QUERYENDSESSION:
    case WM_QUERYOPEN:
        return TRUE;
    case WM_ERASEBKGND:
        return EraseBackground(window, reinterpret_cast<HDC>(wParam));
    case WM_ICONERASEBKGND:
        return EraseBackground(window, reinterpret_cast<HDC>(wParam));
    case WM_PAINT:
        // A window that leaves WM_PAINT to this procedure still needs its update region cleared,
        // or the message would keep coming.
        ValidateByPainting(window);
        return 0;
    case WM_NCPAINT:
        PaintFrame(window);
        return 0;
    case WM_SETREDRAW:
        // Only the style bit changes. While it is off the window counts as hidden, and
        // WindowFromScreenPoint passes over it. Turning it on repaints nothing, so the sender
        // invalidates the window afterwards, and it also marks a window visible that was hidden
        // before.
        if (wParam)
            window.m_dwStyle |= WS_VISIBLE;
        else
            window.m_dwStyle &= ~WS_VISIBLE;
        return 0;
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
        return DefaultControlColor(reinterpret_cast<HDC>(wParam), message);
    default:
        return 0;
    }
}

namespace platform::user {

LRESULT CALLBACK DesktopWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The default answer to WM_CLOSE is DestroyWindow, which here would take away the root of the
    // window tree.
    if (message == WM_CLOSE)
        return 0;   // the desktop stays
    return DefWindowProcA(window, message, wParam, lParam);
}

} // namespace platform::user
