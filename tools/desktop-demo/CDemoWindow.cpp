/*
 * Builds a top-level window with three lamps, a moving bar, menus and a tray icon, and handles
 * their messages. Create registers the window classes, makes the windows and starts the timer;
 * from then on FrameProc passes the frame's messages to OnMessage, which moves the bar, lays out
 * the children and carries out menu commands. The lamps and the bar have window procedures of
 * their own and keep their state in their window's user data: whoever changes that value must also
 * invalidate the child, which then paints itself from it. The timer interval is shared by
 * SetInterval and the code that greys Faster.
 */
#include "CDemoWindow.h"

#include <shellapi.h>

#include <algorithm>
#include <cstring>

namespace {

// Lets the static FrameProc reach the object. Create sets it, so one object at a time receives the
// frame's messages.
CDemoWindow* g_demo = nullptr;

void Fill(HDC dc, const RECT& rect, COLORREF color)
{
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

// A lamp keeps its state in GWLP_USERDATA: 0 off, 1 lit.
void PaintLamp(HWND window, HDC dc)
{
    RECT rect{};
    GetClientRect(window, &rect);
    const bool lit = GetWindowLongPtrA(window, GWLP_USERDATA) != 0;
    Fill(dc, rect, RGB(40, 40, 40));
    InflateRect(&rect, -6, -6);
    HBRUSH brush = CreateSolidBrush(lit ? RGB(255, 210, 40) : RGB(90, 70, 20));
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
    Ellipse(dc, rect.left, rect.top, rect.right, rect.bottom);
    // The old brush goes back first, because a brush still selected into a device context must not
    // be deleted. The pen is a stock object and needs no deletion.
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(brush);
}

// The bar keeps its position (0..99) in GWLP_USERDATA.
void PaintBar(HWND window, HDC dc)
{
    RECT rect{};
    GetClientRect(window, &rect);
    Fill(dc, rect, RGB(20, 30, 60));
    const int position = static_cast<int>(GetWindowLongPtrA(window, GWLP_USERDATA));
    const int width = rect.right / 5;
    // The block is a fifth of the client width and travels over the rest. At a client width of 330
    // it is 66 wide with 264 to travel: position 33 gives left 88, and position 99 gives 264, so
    // the block ends exactly at 330.
    const int left = (rect.right - width) * position / 99;
    Fill(dc, RECT{left, 2, left + width, rect.bottom - 2}, RGB(60, 200, 255));
}

} // namespace

HWND CDemoWindow::Create()
{
    g_demo = this;
    WNDCLASSA frame{};
    frame.style = CS_DBLCLKS;
    frame.lpfnWndProc = FrameProc;
    frame.hIcon = LoadIconA(nullptr, IDI_APPLICATION);
    frame.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    // A system colour is given as its index plus one, so that index 0 differs from a null brush.
    // The lamp and bar classes set no brush, since their paint code fills the whole client area.
    frame.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    frame.lpszClassName = "DemoFrame";
    WNDCLASSA lamp{};
    // Lamps and the bar draw to their size: a new size repaints them whole.
    lamp.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    lamp.lpfnWndProc = LampProc;
    lamp.hCursor = LoadCursorA(nullptr, IDC_HAND);
    lamp.lpszClassName = "DemoLamp";
    WNDCLASSA bar{};
    bar.style = CS_HREDRAW | CS_VREDRAW;
    bar.lpfnWndProc = BarProc;
    bar.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    bar.lpszClassName = "DemoBar";
    RegisterClassA(&frame);
    RegisterClassA(&lamp);
    RegisterClassA(&bar);

    // m_hWnd is assigned only when CreateWindowExA returns, so FrameProc sends the messages of
    // creation itself to DefWindowProcA. Without WS_VISIBLE the window stays unseen until its
    // children are in place.
    m_hWnd = CreateWindowExA(0, "DemoFrame", "Desktop demo",
                             WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_THICKFRAME, 120, 100, 420,
                             280, nullptr, MakeMenuBar(), nullptr, nullptr);
    // For a child window the menu argument carries the control id, by which GetDlgItem finds the
    // lamp later. The position and size are provisional until Layout runs.
    for (int i = 0; i < LAMP_COUNT; ++i) {
        CreateWindowExA(WS_EX_CLIENTEDGE, "DemoLamp", "", WS_CHILD | WS_VISIBLE, 0, 0, 90, 90, m_hWnd,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(LAMP_FIRST_ID + i)), nullptr, nullptr);
    }
    m_hBar = CreateWindowExA(WS_EX_STATICEDGE, "DemoBar", "", WS_CHILD | WS_VISIBLE, 0, 0, 330, 40, m_hWnd,
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(BAR_ID)), nullptr, nullptr);
    // OnMessage saw no WM_SIZE during creation, so the first layout is done by hand, once the
    // lamps and the bar exist.
    RECT client{};
    GetClientRect(m_hWnd, &client);
    Layout(client.right, client.bottom);
    m_hIcon = LoadIconA(nullptr, IDI_INFORMATION);
    SendMessageA(m_hWnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(LoadIconA(nullptr, IDI_APPLICATION)));

    NOTIFYICONDATAA data{};
    data.cbSize = sizeof(data);
    data.hWnd = m_hWnd;
    // The window and this id together name the icon; WM_DESTROY must pass the same pair to remove
    // it.
    data.uID = 1;
    data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    data.uCallbackMessage = WM_DEMO_TRAY;
    data.hIcon = m_hIcon;
    std::strncpy(data.szTip, "Desktop demo", sizeof(data.szTip) - 1);
    Shell_NotifyIconA(NIM_ADD, &data);

    SetTimer(m_hWnd, 1, m_nInterval, nullptr);
    ShowWindow(m_hWnd, SW_SHOW);
    UpdateWindow(m_hWnd);
    return m_hWnd;
}

// The lamps share the width above the bar; the bar spans the width below
// them, 30 pixels in from each side.
void CDemoWindow::Layout(int width, int height)
{
    const int margin = 30;
    const int gap = 30;
    const int barHeight = 40;
    const int lampsBottom = std::max(height - margin - barHeight - gap, margin + 20);
    // Each cell holds a lamp and the gap after it; the last lamp needs no gap, so one is added to
    // the width before dividing. A 400 by 220 client gives cells of 370 / 3 = 123, lampsBottom 120
    // and lamps of min(93, 100) = 93, with the bar at y 150 and 340 wide. The lower limits of 20
    // keep sizes positive when the client area shrinks to nothing, as on minimising.
    const int cell = (width - 2 * margin + gap) / LAMP_COUNT;
    const int lampSize = std::max(std::min(cell - gap, lampsBottom - 20), 20);
    for (int i = 0; i < LAMP_COUNT; ++i) {
        const int cellLeft = margin + i * cell;
        MoveWindow(GetDlgItem(m_hWnd, LAMP_FIRST_ID + i), cellLeft + (cell - gap - lampSize) / 2, 20, lampSize,
                   lampSize, TRUE);
    }
    MoveWindow(m_hBar, margin, lampsBottom + gap, std::max(width - 2 * margin, 20), barHeight, TRUE);
}

void CDemoWindow::SetInterval(UINT milliseconds)
{
    m_nInterval = milliseconds;
    // Setting a timer with the same window and id replaces the running one, so there is never a
    // second timer moving the bar.
    SetTimer(m_hWnd, 1, m_nInterval, nullptr);
}

// Builds a new menu on each call, because a submenu belongs to the menu it is attached to and is
// destroyed with it. Faster halves the interval, so from 80 it goes to 40 and then 20, where the
// item is greyed.
HMENU CDemoWindow::MakeSpeedMenu() const
{
    HMENU speed = CreatePopupMenu();
    AppendMenuA(speed, MF_STRING | (m_nInterval > 20 ? MF_ENABLED : MF_GRAYED), ID_FASTER, "&Faster");
    AppendMenuA(speed, MF_STRING, ID_SLOWER, "&Slower");
    return speed;
}

HMENU CDemoWindow::MakeMenuBar() const
{
    HMENU file = CreatePopupMenu();
    AppendMenuA(file, MF_POPUP, reinterpret_cast<UINT_PTR>(MakeSpeedMenu()), "&Speed");
    AppendMenuA(file, MF_STRING, ID_LAMPS_OFF, "&Lamps off\tCtrl+L");
    AppendMenuA(file, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(file, MF_STRING, ID_QUIT, "&Quit");
    HMENU help = CreatePopupMenu();
    AppendMenuA(help, MF_STRING, ID_ABOUT, "&About the demo");
    HMENU bar = CreateMenu();
    AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&File");
    AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(help), "&Help");
    return bar;
}

void CDemoWindow::ShowMenu(POINT screen)
{
    HMENU menu = CreatePopupMenu();
    AppendMenuA(menu, MF_STRING, ID_SHOW_HIDE, IsWindowVisible(m_hWnd) ? "&Hide" : "&Show");
    SetMenuDefaultItem(menu, ID_SHOW_HIDE, FALSE);
    AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(MakeSpeedMenu()), "S&peed");
    AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(menu, MF_STRING, ID_QUIT, "&Quit");
    // A popup opened from the tray closes on a click elsewhere only if its owner is the foreground
    // window. The choice comes back to OnMessage as WM_COMMAND, and DestroyMenu takes the Speed
    // submenu along.
    SetForegroundWindow(m_hWnd);
    TrackPopupMenu(menu, TPM_RIGHTBUTTON, screen.x, screen.y, 0, m_hWnd, nullptr);
    DestroyMenu(menu);
}

LRESULT CDemoWindow::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_TIMER: {
        // Wraps within 0..99, the range PaintBar expects: 96 goes to 99, then 102 % 100 gives 2.
        const LONG_PTR position = (GetWindowLongPtrA(m_hBar, GWLP_USERDATA) + 3) % 100;
        SetWindowLongPtrA(m_hBar, GWLP_USERDATA, position);
        InvalidateRect(m_hBar, nullptr, FALSE);
        return 0;
    }
    case WM_INITMENUPOPUP: {
        // The bar's Speed menu follows the interval as the popup's does.
        HMENU popup = reinterpret_cast<HMENU>(wParam);
        // Menus without Faster, such as Help, report -1 and are left alone.
        if (GetMenuState(popup, ID_FASTER, MF_BYCOMMAND) != static_cast<UINT>(-1))
            EnableMenuItem(popup, ID_FASTER, MF_BYCOMMAND | (m_nInterval > 20 ? MF_ENABLED : MF_GRAYED));
        return 0;
    }
    case WM_SIZE:
        Layout(LOWORD(lParam), HIWORD(lParam));
        return 0;
    case WM_GETMINMAXINFO: {
        // Small enough to shrink, large enough for the lamps and the bar.
        auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
        info->ptMinTrackSize = POINT{300, 220};
        return 0;
    }
    case WM_CONTEXTMENU:
        ShowMenu(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
    case WM_DEMO_TRAY:
        // The tray callback carries the mouse message in lParam. A minimised window still counts
        // as visible, so a left click hides it; SW_RESTORE brings a hidden one back.
        if (lParam == WM_LBUTTONDOWN) {
            ShowWindow(m_hWnd, IsWindowVisible(m_hWnd) ? SW_HIDE : SW_RESTORE);
        } else if (lParam == WM_RBUTTONDOWN) {
            POINT cursor{};
            GetCursorPos(&cursor);
            ShowMenu(cursor);
        }
        return 0;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case ID_FASTER: SetInterval(m_nInterval / 2); break;
        case ID_SLOWER: SetInterval(m_nInterval * 2); break;
        case ID_SHOW_HIDE: ShowWindow(m_hWnd, IsWindowVisible(m_hWnd) ? SW_HIDE : SW_RESTORE); break;
        case ID_QUIT: DestroyWindow(m_hWnd); break;
        case ID_LAMPS_OFF:
            for (int i = 0; i < LAMP_COUNT; ++i) {
                HWND lamp = GetDlgItem(m_hWnd, LAMP_FIRST_ID + i);
                SetWindowLongPtrA(lamp, GWLP_USERDATA, 0);
                InvalidateRect(lamp, nullptr, FALSE);
            }
            break;
        case ID_ABOUT:
            MessageBoxA(m_hWnd, "A window, its children, a timer, menus and a tray icon.", "About the demo",
                        MB_OK | MB_ICONINFORMATION);
            break;
        default: break;
        }
        return 0;
    case WM_DESTROY: {
        // The window handle is still valid here, as the timer and the tray icon need.
        // PostQuitMessage then ends the message loop with code 0.
        KillTimer(m_hWnd, 1);
        NOTIFYICONDATAA data{};
        data.cbSize = sizeof(data);
        data.hWnd = m_hWnd;
        data.uID = 1;
        Shell_NotifyIconA(NIM_DELETE, &data);
        PostQuitMessage(0);
        return 0;
    }
    default:
        return DefWindowProcA(m_hWnd, message, wParam, lParam);
    }
}

LRESULT CALLBACK CDemoWindow::FrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (g_demo && g_demo->m_hWnd == window)
        return g_demo->OnMessage(message, wParam, lParam);
    return DefWindowProcA(window, message, wParam, lParam);
}

LRESULT CALLBACK CDemoWindow::LampProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_LBUTTONDOWN:
    // With CS_DBLCLKS the second of two quick presses arrives as a double click; without this case
    // it would not toggle the lamp.
    case WM_LBUTTONDBLCLK:
        SetWindowLongPtrA(window, GWLP_USERDATA, !GetWindowLongPtrA(window, GWLP_USERDATA));
        InvalidateRect(window, nullptr, FALSE);
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT paint{};
        HDC dc = BeginPaint(window, &paint);
        PaintLamp(window, dc);
        EndPaint(window, &paint);
        return 0;
    }
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

LRESULT CALLBACK CDemoWindow::BarProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_PAINT) {
        PAINTSTRUCT paint{};
        HDC dc = BeginPaint(window, &paint);
        PaintBar(window, dc);
        EndPaint(window, &paint);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}
