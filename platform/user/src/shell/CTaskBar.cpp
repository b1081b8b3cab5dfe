/*
 * Runs a bar window along the bottom of the screen and a small tip window that goes with it.
 * Ensure creates both; from then on a listener at the window manager and successful icon changes
 * lead to Relayout, which rebuilds the button rectangles in screen coordinates and invalidates the
 * bar. Paint and OnMouse work from those stored rectangles, while IconRect computes an icon's
 * place on demand from its position in the list. The hover index and a single timer together
 * decide when the tip appears and goes. Applications are closed by posted messages, held back for
 * windows that are disabled.
 */
#include "shell/CTaskBar.h"

#include "painting/CFramePainter.h"
#include "window/CWindowManager.h"
#include "painting/LabelText.h"
#include "window/SystemClasses.h"
#include "painting/CScreenSurface.h"

#include <platform/desktop.h>

#include <algorithm>
#include <cstring>

namespace platform::user {

namespace {

constexpr int BAR_HEIGHT = 28;
constexpr int BUTTON_HEIGHT = 22;
constexpr int BUTTON_MAX_WIDTH = 160;
constexpr int ICON_PITCH = 20;
constexpr UINT_PTR TIP_TIMER = 1;
constexpr UINT TIP_DELAY_MILLISECONDS = 500;
constexpr UINT TIP_WATCH_MILLISECONDS = 100;
const char BAR_CLASS[] = "Shell_TrayWnd";
// Its own class: "tooltips_class32" belongs to the common controls.
const char TIP_CLASS[] = "VantorTrayTip";

// An owned window gets a button only when it carries WS_EX_APPWINDOW, and a tool window gets none
// even then. A minimised window still has WS_VISIBLE, so it keeps its button.
bool WantsButton(const CWindow& window)
{
    return window.IsAlive() && window.IsTopLevel() && !window.m_bShell && (window.m_dwStyle & WS_VISIBLE)
        && !(window.m_dwExStyle & WS_EX_TOOLWINDOW) && (!window.m_hOwner || (window.m_dwExStyle & WS_EX_APPWINDOW));
}

LRESULT CALLBACK TipProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_PAINT) {
        PAINTSTRUCT paint{};
        HDC dc = BeginPaint(window, &paint);
        RECT rect{};
        GetClientRect(window, &rect);
        CFramePainter::DrawBevel(dc, rect, GetSysColor(COLOR_WINDOWFRAME), GetSysColor(COLOR_WINDOWFRAME));
        CFramePainter::FillSolid(dc, rect, GetSysColor(COLOR_INFOBK));
        char text[128] = {};
        GetWindowTextA(window, text, sizeof(text));
        HGDIOBJ old = SelectObject(dc, SystemTextFont());
        InflateRect(&rect, -3, 0);
        DrawLabel(dc, text, rect, GetSysColor(COLOR_INFOTEXT));
        SelectObject(dc, old);
        EndPaint(window, &paint);
        return 0;
    }
    // A click on the tip must not take the activation away from the window the user works in.
    if (message == WM_MOUSEACTIVATE)
        return MA_NOACTIVATE;
    return DefWindowProcA(window, message, wParam, lParam);
}

} // namespace

CTaskBar& CTaskBar::Instance()
{
    static CTaskBar bar;
    return bar;
}

void CTaskBar::Ensure()
{
    // m_hWnd is assigned only after CreateWindowExA returns, so m_bCreating turns away a nested
    // call that arrives while the windows are still being made.
    if (m_hWnd || m_bCreating)
        return;
    m_bCreating = true;
    WNDCLASSA bar{};
    bar.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;   // its tray sits at the right end
    bar.hInstance = SystemModule();
    bar.lpfnWndProc = WindowProc;
    bar.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    bar.lpszClassName = BAR_CLASS;
    RegisterClassA(&bar);
    WNDCLASSA tip{};
    tip.hInstance = SystemModule();
    tip.lpfnWndProc = TipProc;
    tip.lpszClassName = TIP_CLASS;
    RegisterClassA(&tip);

    const SIZE screen = CWindowManager::Instance().ScreenSize();
    m_hWnd = CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, BAR_CLASS, "", WS_POPUP, 0,
                             screen.cy - BAR_HEIGHT, screen.cx, BAR_HEIGHT, nullptr, nullptr, SystemModule(), nullptr);
    m_hTip = CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, TIP_CLASS, "", WS_POPUP, 0, 0, 10, 10,
                             nullptr, nullptr, SystemModule(), nullptr);
    // The mark keeps both windows out of the buttons and out of CloseApplications.
    for (HWND shell : {m_hWnd, m_hTip}) {
        if (std::shared_ptr<CWindow> window = CWindowManager::Instance().Find(shell))
            window->m_bShell = true;
    }
    CWindowManager::Instance().AddTopLevelListener([this] { Relayout(); });
    // SW_SHOWNA shows the bar without activating it, so the active window stays active.
    ShowWindow(m_hWnd, SW_SHOWNA);
    m_bCreating = false;
    Relayout();
}

void CTaskBar::DropIconsOfDeadWindows()
{
    // Icons whose window went away without NIM_DELETE are found here, when the list is next used.
    // Erasing moves later icons down, so an index taken before this call may mean another icon
    // afterwards.
    std::erase_if(m_icons, [](const CNotifyIcon& icon) { return !IsWindow(icon.m_hWnd); });
}

const std::vector<CTaskBar::CNotifyIcon>& CTaskBar::Icons()
{
    DropIconsOfDeadWindows();
    return m_icons;
}

// An icon is identified by its window and uID together. A successful add, modify or delete ends in
// Relayout, because the number of icons decides how much room the buttons have.
BOOL CTaskBar::NotifyIcon(DWORD message, const NOTIFYICONDATAA& data)
{
    if (data.cbSize < NOTIFYICONDATAA_V1_SIZE || !IsWindow(data.hWnd)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    Ensure();
    DropIconsOfDeadWindows();
    // Records as long as the full form (or the panel's 488 bytes) carry a 128-byte tip.
    const size_t tipSize = data.cbSize >= 488 ? sizeof(data.szTip) : 64;
    // The search has to come after the clean-up above, since erasing from the vector would
    // invalidate the iterator.
    auto found = std::find_if(m_icons.begin(), m_icons.end(), [&](const CNotifyIcon& icon) {
        return icon.m_hWnd == data.hWnd && icon.m_nId == data.uID;
    });
    // Only the fields flagged in uFlags are copied, so a modify leaves the others as they were.
    auto apply = [&](CNotifyIcon& icon) {
        if (data.uFlags & NIF_MESSAGE)
            icon.m_nCallbackMessage = data.uCallbackMessage;
        if (data.uFlags & NIF_ICON)
            icon.m_hIcon = data.hIcon;
        // The copy needs no terminator in the record: a short form gives at most 63 characters and
        // the long form at most 127.
        if (data.uFlags & NIF_TIP)
            icon.m_strTip.assign(data.szTip, strnlen(data.szTip, tipSize - 1));
    };
    switch (message) {
    case NIM_ADD:
        // Adding a pair that is already there fails and leaves the existing icon unchanged.
        if (found != m_icons.end())
            return FALSE;
        // Whatever the flags leave out stays empty: without a callback message OnMouse posts
        // nothing, and without a picture Paint draws nothing, though the icon still takes up its
        // place in the row.
        m_icons.push_back(CNotifyIcon{data.hWnd, data.uID, 0, nullptr, ""});
        apply(m_icons.back());
        break;
    case NIM_MODIFY:
        if (found == m_icons.end())
            return FALSE;
        apply(*found);
        break;
    case NIM_DELETE:
        if (found == m_icons.end())
            return FALSE;
        m_icons.erase(found);
        // The icons behind the erased one have moved down, so the hover index is reset and the tip
        // hidden instead of standing for a neighbour.
        if (m_hTip)
            ShowWindow(m_hTip, SW_HIDE);
        m_nHoverIcon = -1;
        break;
    // Both only report whether the icon exists; nothing is stored and the bar is not laid out
    // again.
    case NIM_SETFOCUS:
    case NIM_SETVERSION:
        return found != m_icons.end();
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    Relayout();
    return TRUE;
}

bool CTaskBar::IconRect(HWND window, UINT id, RECT& rect)
{
    DropIconsOfDeadWindows();
    RECT bar{};
    if (!m_hWnd || !GetWindowRect(m_hWnd, &bar))
        return false;
    const int count = static_cast<int>(m_icons.size());
    for (int i = 0; i < count; ++i) {
        if (m_icons[static_cast<size_t>(i)].m_hWnd != window || m_icons[static_cast<size_t>(i)].m_nId != id)
            continue;
        // The row is aligned to the right, with the newest icon last. With bar.right at 800 and
        // three icons, the first starts at 800 - 4 - 60 + 2 = 738 and the last at 778, ending at
        // 794.
        const int left = bar.right - 4 - (count - i) * ICON_PITCH + 2;
        rect = RECT{left, bar.top + (BAR_HEIGHT - 16) / 2, left + 16, bar.top + (BAR_HEIGHT - 16) / 2 + 16};
        return true;
    }
    return false;
}

std::vector<CTaskBar::CTaskButton> CTaskBar::Buttons()
{
    return m_buttons;
}

void CTaskBar::Relayout()
{
    if (!m_hWnd || !IsWindow(m_hWnd))
        return;
    RECT bar{};
    GetWindowRect(m_hWnd, &bar);
    const int trayWidth = static_cast<int>(m_icons.size()) * ICON_PITCH + 8;
    std::vector<HWND> windows;
    for (auto& window : CWindowManager::Instance().AllWindows()) {
        if (WantsButton(*window))
            windows.push_back(window->m_hWnd);
    }
    // Buttons keep the order in which their windows were made.
    std::sort(windows.begin(), windows.end(), [](HWND a, HWND b) { return a < b; });
    m_buttons.clear();
    const int room = (bar.right - bar.left) - trayWidth - 8;
    // Buttons share the room evenly up to the maximum. On an 800 pixel bar with two icons the tray
    // takes 48 and the room is 744: six windows get 124 each, while four would get 186 and are
    // held to 160. The test for an empty list avoids a division by zero.
    const int width = windows.empty() ? 0 : std::min<int>(BUTTON_MAX_WIDTH, room / static_cast<int>(windows.size()));
    int x = bar.left + 2;
    for (HWND window : windows) {
        // The rectangle is two pixels narrower than the step, which leaves the gap: at width 124
        // the first button spans 2 to 124 and the next starts at 126.
        m_buttons.push_back(CTaskButton{window, RECT{x, bar.top + 3, x + width - 2, bar.top + 3 + BUTTON_HEIGHT}});
        x += width;
    }
    InvalidateRect(m_hWnd, nullptr, TRUE);
}

void CTaskBar::CloseApplications()
{
    std::vector<HWND> windows;
    for (auto& window : CWindowManager::Instance().AllWindows()) {
        if (!window->IsAlive() || !window->IsTopLevel() || window->m_bShell || window->m_hOwner
            || (window->m_dwExStyle & WS_EX_TOOLWINDOW))
            continue;
        if (!(window->m_dwStyle & WS_DISABLED)) {
            windows.push_back(window->m_hWnd);
            continue;
        }
        // A disabled window waits here until WindowEnabled sees it. The search keeps its handle in
        // the list once, so repeated close requests still lead to one delayed WM_CLOSE.
        if (std::find(m_closeWhenEnabled.begin(), m_closeWhenEnabled.end(), window->m_hWnd) == m_closeWhenEnabled.end())
            m_closeWhenEnabled.push_back(window->m_hWnd);
    }
    // Posting does not wait for an answer, so a window that asks the user before closing does not
    // hold up the messages to the others.
    for (HWND window : windows)
        PostMessageA(window, WM_CLOSE, 0, 0);
}

void CTaskBar::WindowEnabled(HWND window)
{
    // Windows destroyed while they were disabled never get here as the argument, so their handles
    // are cleared out on the way.
    std::erase_if(m_closeWhenEnabled, [](HWND pending) { return !IsWindow(pending); });
    auto found = std::find(m_closeWhenEnabled.begin(), m_closeWhenEnabled.end(), window);
    if (found == m_closeWhenEnabled.end())
        return;
    // Taken off the list before the message goes out, so enabling the window again later does not
    // close it a second time.
    m_closeWhenEnabled.erase(found);
    // Posted: it arrives after the modal loop that enabled the window has ended.
    PostMessageA(window, WM_CLOSE, 0, 0);
}

void CTaskBar::Paint(HDC dc)
{
    RECT bar{};
    GetWindowRect(m_hWnd, &bar);
    // Painting counts from the bar's own corner, while the stored rectangles are in screen
    // coordinates, hence the offsets by bar.left and bar.top below. The bar is a popup without a
    // border, so its window and client corners coincide.
    RECT rect{0, 0, bar.right - bar.left, bar.bottom - bar.top};
    CFramePainter::FillSolid(dc, rect, GetSysColor(COLOR_BTNFACE));
    CFramePainter::FillSolid(dc, RECT{0, 0, rect.right, 1}, GetSysColor(COLOR_3DLIGHT));
    CFramePainter::FillSolid(dc, RECT{0, 1, rect.right, 2}, GetSysColor(COLOR_BTNHIGHLIGHT));
    HGDIOBJ oldFont = SelectObject(dc, SystemTextFont());
    const HWND active = GetActiveWindow();
    for (const CTaskButton& button : m_buttons) {
        RECT face = button.m_rcButton;
        OffsetRect(&face, -bar.left, -bar.top);
        // The second test keeps the button of a minimised window raised even if that window is
        // still reported as active.
        const bool pressed = button.m_hWnd == active && !IsIconic(button.m_hWnd);
        if (pressed) {
            CFramePainter::DrawBevel(dc, face, GetSysColor(COLOR_3DDKSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
            CFramePainter::DrawBevel(dc, face, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_3DLIGHT));
            CFramePainter::FillSolid(dc, face, GetSysColor(COLOR_3DLIGHT));
        } else {
            CFramePainter::DrawBevel(dc, face, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_3DDKSHADOW));
            CFramePainter::DrawBevel(dc, face, GetSysColor(COLOR_3DLIGHT), GetSysColor(COLOR_BTNSHADOW));
        }
        // The window's own small icon comes first, then the small icon of its class, then the
        // large one, drawn at 16 by 16. Without any, the caption still starts at the same indent.
        HICON icon = reinterpret_cast<HICON>(SendMessageA(button.m_hWnd, WM_GETICON, ICON_SMALL, 0));
        if (!icon)
            icon = reinterpret_cast<HICON>(GetClassLongPtrA(button.m_hWnd, GCLP_HICONSM));
        if (!icon)
            icon = reinterpret_cast<HICON>(GetClassLongPtrA(button.m_hWnd, GCLP_HICON));
        if (icon)
            DrawIconEx(dc, face.left + 2, face.top + (face.bottom - face.top - 16) / 2, icon, 16, 16, 0, nullptr, DI_NORMAL);
        char caption[128] = {};
        GetWindowTextA(button.m_hWnd, caption, sizeof(caption));
        DrawLabel(dc, caption, RECT{face.left + 22, face.top, face.right - 2, face.bottom}, GetSysColor(COLOR_BTNTEXT));
    }
    SelectObject(dc, oldFont);
    // The notification area: a sunken box holding the icons.
    const int trayWidth = static_cast<int>(m_icons.size()) * ICON_PITCH + 4;
    RECT tray{rect.right - trayWidth - 4, 3, rect.right - 2, 3 + BUTTON_HEIGHT};
    CFramePainter::DrawBevel(dc, tray, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
    for (const CNotifyIcon& icon : m_icons) {
        RECT place{};
        if (icon.m_hIcon && IconRect(icon.m_hWnd, icon.m_nId, place))
            DrawIconEx(dc, place.left - bar.left, place.top - bar.top, icon.m_hIcon, 16, 16, 0, nullptr, DI_NORMAL);
    }
}

void CTaskBar::ShowTip(int iconIndex)
{
    if (!m_hTip)
        return;
    // An index outside the list, such as -1 for no hover, or an icon without a tip text hides the
    // tip instead.
    if (iconIndex < 0 || static_cast<size_t>(iconIndex) >= m_icons.size() || m_icons[static_cast<size_t>(iconIndex)].m_strTip.empty()) {
        ShowWindow(m_hTip, SW_HIDE);
        return;
    }
    const CNotifyIcon& icon = m_icons[static_cast<size_t>(iconIndex)];
    RECT place{};
    IconRect(icon.m_hWnd, icon.m_nId, place);
    SetWindowTextA(m_hTip, icon.m_strTip.c_str());
    HDC dc = GetDC(m_hTip);
    // Measured in the font TipProc draws with; another font would make the box too small or too
    // large for its text.
    HGDIOBJ old = SelectObject(dc, SystemTextFont());
    const SIZE text = MeasureLabel(dc, icon.m_strTip);
    SelectObject(dc, old);
    ReleaseDC(m_hTip, dc);
    const int width = text.cx + 8;
    const int height = text.cy + 6;
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    // Keeps the tip on the screen: at a screen width of 800, a 120 pixel tip for an icon at 738
    // moves left to 680. The outer max lets a tip wider than the screen start at 0.
    const int left = std::max(0, std::min<int>(place.left, screenWidth - width));
    SetWindowPos(m_hTip, HWND_TOPMOST, left, place.top - 6 - height, width, height, SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

void CTaskBar::OnMouse(UINT message, POINT client)
{
    RECT bar{};
    GetWindowRect(m_hWnd, &bar);
    // Icon and button rectangles are both in screen coordinates, so the mouse position is
    // converted once for all hit tests.
    const POINT screen{client.x + bar.left, client.y + bar.top};
    DropIconsOfDeadWindows();
    for (size_t i = 0; i < m_icons.size(); ++i) {
        RECT place{};
        if (!IconRect(m_icons[i].m_hWnd, m_icons[i].m_nId, place) || !PtInRect(&place, screen))
            continue;
        // A copy, so the fields posted below do not depend on the list staying unchanged during
        // the calls in between.
        const CNotifyIcon icon = m_icons[i];
        if (message == WM_MOUSEMOVE) {
            // Leave tracking ends once WM_MOUSELEAVE has been delivered, so moves over an icon ask
            // for it again.
            TRACKMOUSEEVENT leave{sizeof(leave), TME_LEAVE, m_hWnd, 0};
            TrackMouseEvent(&leave);
            // The delay starts only on reaching a different icon; setting the timer on every move
            // would keep putting the tip off.
            if (m_nHoverIcon != static_cast<int>(i)) {
                m_nHoverIcon = static_cast<int>(i);
                SetTimer(m_hWnd, TIP_TIMER, TIP_DELAY_MILLISECONDS, nullptr);
            }
        } else {
            // A click puts the tip away until the mouse comes back: the
            // watch must not bring it up again over the icon's menu.
            m_nHoverIcon = static_cast<int>(i);
            KillTimer(m_hWnd, TIP_TIMER);
            ShowWindow(m_hTip, SW_HIDE);
        }
        if (icon.m_nCallbackMessage)
            PostMessageA(icon.m_hWnd, icon.m_nCallbackMessage, icon.m_nId, static_cast<LPARAM>(message));
        return;
    }
    // No icon lies under the mouse. The timer may still be running, but its next tick finds the
    // index at -1 and stops it.
    if (m_nHoverIcon >= 0) {
        m_nHoverIcon = -1;
        ShowWindow(m_hTip, SW_HIDE);
    }
    // A quick second click on a button is a click too.
    if (message != WM_LBUTTONDOWN && message != WM_LBUTTONDBLCLK)
        return;
    for (const CTaskButton& button : m_buttons) {
        if (!PtInRect(&button.m_rcButton, screen))
            continue;
        // Held by value because Relayout below rebuilds m_buttons, after which the loop's
        // reference is no longer valid. For the same reason the loop must return right after it.
        const HWND window = button.m_hWnd;
        if (IsIconic(window))
            ShowWindow(window, SW_RESTORE);
        else if (GetActiveWindow() == window)
            ShowWindow(window, SW_MINIMIZE);
        else
            SetForegroundWindow(window);
        Relayout();
        return;
    }
}

LRESULT CALLBACK CTaskBar::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    CTaskBar& bar = Instance();
    switch (message) {
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;
    case WM_PAINT: {
        PAINTSTRUCT paint{};
        HDC dc = BeginPaint(window, &paint);
        // The test skips painting until m_hWnd is set. BeginPaint and EndPaint run regardless,
        // since without them the area would stay invalid and WM_PAINT would keep coming.
        if (bar.m_hWnd == window)
            bar.Paint(dc);
        EndPaint(window, &paint);
        return 0;
    }
    case WM_ERASEBKGND:
        // Paint fills the whole bar itself, so erasing beforehand would only add flicker.
        return 1;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
        bar.OnMouse(message, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
    case WM_MOUSELEAVE:
        // Off the bar (onto an icon's menu, say): coming back is a new hover.
        bar.m_nHoverIcon = -1;
        return 0;
    case WM_TIMER:
        if (wParam == TIP_TIMER) {
            // The tip shows while the mouse rests on the icon; the timer
            // keeps watching and takes it away when the mouse leaves.
            POINT cursor{};
            GetCursorPos(&cursor);
            RECT place{};
            const int hover = bar.m_nHoverIcon;
            // The order of the tests matters: the index may be -1 or beyond a list that has
            // shrunk, so it is checked before it is used.
            const bool resting = hover >= 0 && static_cast<size_t>(hover) < bar.m_icons.size()
                && bar.IconRect(bar.m_icons[static_cast<size_t>(hover)].m_hWnd, bar.m_icons[static_cast<size_t>(hover)].m_nId, place)
                && PtInRect(&place, cursor);
            if (!resting) {
                KillTimer(window, TIP_TIMER);
                bar.m_nHoverIcon = -1;
                ShowWindow(bar.m_hTip, SW_HIDE);
            } else if (!IsWindowVisible(bar.m_hTip)) {
                bar.ShowTip(hover);
                // Setting the same timer id replaces the 500 millisecond delay with a 100
                // millisecond watch. While the tip is visible, ticks do nothing until the mouse
                // has left the icon.
                SetTimer(window, TIP_TIMER, TIP_WATCH_MILLISECONDS, nullptr);
            }
        }
        return 0;
    case WM_DISPLAYCHANGE:
        // The low word is the width and the high word the height: 1024 by 768 puts the bar at y =
        // 740, 1024 pixels wide. The layout follows, since the room for buttons depends on the new
        // width.
        SetWindowPos(window, nullptr, 0, HIWORD(lParam) - BAR_HEIGHT, LOWORD(lParam), BAR_HEIGHT, SWP_NOZORDER | SWP_NOACTIVATE);
        bar.Relayout();
        return 0;
    case WM_CLOSE:
        // Swallowed, because DefWindowProcA would destroy the bar.
        return 0;
    case WM_CLOSE_APPLICATIONS:
        bar.CloseApplications();
        return 0;
    case WM_SCREEN_FOCUS_LOST:
        // As when another application comes to the front: open menus close,
        // and whoever holds the mouse lets it go.
        EndMenu();
        if (HWND capture = GetCapture())
            SendMessageA(capture, WM_CANCELMODE, 0, 0);
        // For a window that did not let go of the mouse on WM_CANCELMODE.
        if (GetCapture())
            ReleaseCapture();
        bar.m_nHoverIcon = -1;
        ShowWindow(bar.m_hTip, SW_HIDE);
        return 0;
    case WM_SCREEN_RESIZE:
        // Keeps the current colour depth. The bar is not moved here; that happens when the
        // WM_DISPLAYCHANGE posted by SetDisplayMode arrives.
        platform::desktop::SetDisplayMode(LOWORD(lParam), HIWORD(lParam), CScreenSurface::Instance().BitsPerPixel());
        return 0;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

} // namespace platform::user

extern "C" BOOL WINAPI Shell_NotifyIconA(DWORD message, PNOTIFYICONDATAA data)
{
    // NotifyIcon takes the record by reference, so a null pointer has to be turned away here.
    if (!data) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return platform::user::CTaskBar::Instance().NotifyIcon(message, *data);
}
