#include "dialogs/CMessageBox.h"

#include "painting/CFramePainter.h"
#include "messages/CMessagePump.h"
#include "window/CWindowManager.h"
#include "painting/LabelText.h"
#include "dialogs/MessageBoxLog.h"
#include "window/SystemClasses.h"

#include <platform/console.h>

#include <sstream>

namespace platform::user {

namespace {

constexpr int BUTTON_WIDTH = 75;
constexpr int BUTTON_HEIGHT = 23;
constexpr int BUTTON_GAP = 6;
constexpr int MARGIN = 12;
constexpr int LINE_HEIGHT = 14;
const char BOX_CLASS[] = "VantorMessageBox";
const char BUTTON_CLASS[] = "VantorBoxButton";

void RegisterClasses(WNDPROC boxProc, WNDPROC buttonProc)
{
    static const bool registered = [&] {
        WNDCLASSA box{};
        box.hInstance = SystemModule();
        box.lpfnWndProc = boxProc;
        box.hCursor = LoadCursorA(nullptr, IDC_ARROW);
        box.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        box.lpszClassName = BOX_CLASS;
        WNDCLASSA button{};
        button.hInstance = SystemModule();
        button.lpfnWndProc = buttonProc;
        button.hCursor = LoadCursorA(nullptr, IDC_ARROW);
        button.lpszClassName = BUTTON_CLASS;
        return RegisterClassA(&box) && RegisterClassA(&button);
    }();
    (void)registered;
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::stringstream stream(text);
    std::string line;
    while (std::getline(stream, line))
        lines.push_back(line.empty() || line.back() != '\r' ? line : line.substr(0, line.size() - 1));
    if (lines.empty())
        lines.emplace_back();
    return lines;
}

} // namespace

CMessageBox::CMessageBox(HWND owner, std::string text, std::string caption, UINT type)
    : m_hOwner(owner), m_strText(std::move(text)), m_strCaption(std::move(caption)), m_nType(type)
{
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: m_buttons = {{IDOK, "OK"}, {IDCANCEL, "Cancel"}}; break;
    case MB_ABORTRETRYIGNORE: m_buttons = {{IDABORT, "&Abort"}, {IDRETRY, "&Retry"}, {IDIGNORE, "&Ignore"}}; break;
    case MB_YESNOCANCEL: m_buttons = {{IDYES, "&Yes"}, {IDNO, "&No"}, {IDCANCEL, "Cancel"}}; break;
    case MB_YESNO: m_buttons = {{IDYES, "&Yes"}, {IDNO, "&No"}}; break;
    case MB_RETRYCANCEL: m_buttons = {{IDRETRY, "&Retry"}, {IDCANCEL, "Cancel"}}; break;
    default: m_buttons = {{IDOK, "OK"}}; break;
    }
    static constexpr WORD icons[] = {0, 32513, 32514, 32515, 32516};   // hand, question, exclamation, asterisk
    const UINT icon = (type & MB_ICONMASK) >> 4;
    if (icon >= 1 && icon <= 4)
        m_hIcon = LoadIconA(nullptr, MAKEINTRESOURCEA(icons[icon]));
}

bool CMessageBox::HasButton(int id) const
{
    for (const CButton& button : m_buttons) {
        if (button.m_nId == id)
            return true;
    }
    return false;
}

int CMessageBox::DefaultAnswer() const
{
    const size_t index = (m_nType & MB_DEFMASK) >> 8;
    return index < m_buttons.size() ? m_buttons[index].m_nId : m_buttons.front().m_nId;
}

int CMessageBox::CancelAnswer() const
{
    if (HasButton(IDCANCEL))
        return IDCANCEL;
    return m_buttons.size() == 1 ? m_buttons.front().m_nId : 0;
}

bool CMessageBox::Create()
{
    RegisterClasses(BoxProc, ButtonProc);
    HDC dc = GetDC(nullptr);
    HGDIOBJ oldFont = SelectObject(dc, SystemTextFont());
    int textWidth = 0;
    const std::vector<std::string> lines = Lines(m_strText);
    for (const std::string& line : lines)
        textWidth = std::max<int>(textWidth, MeasureLabel(dc, line).cx);
    SelectObject(dc, oldFont);
    ReleaseDC(nullptr, dc);

    const int iconRoom = m_hIcon ? 32 + MARGIN : 0;
    const int textHeight = std::max<int>(static_cast<int>(lines.size()) * LINE_HEIGHT, m_hIcon ? 32 : 0);
    const int buttonsWidth = static_cast<int>(m_buttons.size()) * (BUTTON_WIDTH + BUTTON_GAP) - BUTTON_GAP;
    const int clientWidth = std::max(MARGIN * 2 + iconRoom + textWidth, MARGIN * 2 + buttonsWidth);
    const int clientHeight = MARGIN + textHeight + MARGIN + BUTTON_HEIGHT + MARGIN;
    m_rcText = RECT{MARGIN + iconRoom, MARGIN, clientWidth - MARGIN, MARGIN + textHeight};

    const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    const DWORD exStyle = WS_EX_DLGMODALFRAME | ((m_nType & (MB_TOPMOST | MB_SYSTEMMODAL)) ? WS_EX_TOPMOST : 0);
    RECT frame{0, 0, clientWidth, clientHeight};
    AdjustWindowRectEx(&frame, style, FALSE, exStyle);
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    // Centred over the owner, or on the screen.
    RECT around{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    if (m_hOwner && IsWindowVisible(m_hOwner) && !IsIconic(m_hOwner))
        GetWindowRect(m_hOwner, &around);
    const int x = std::max<int>(0, (around.left + around.right - width) / 2);
    const int y = std::max<int>(0, (around.top + around.bottom - height) / 2);
    m_hWnd = CreateWindowExA(exStyle, BOX_CLASS, m_strCaption.c_str(), style, x, y, width, height, m_hOwner, nullptr,
                             SystemModule(), this);
    if (!m_hWnd)
        return false;
    int buttonX = (clientWidth - buttonsWidth) / 2;
    const int defaultIndex = static_cast<int>((m_nType & MB_DEFMASK) >> 8);
    HWND focus = nullptr;
    for (size_t i = 0; i < m_buttons.size(); ++i) {
        HWND button = CreateWindowExA(0, BUTTON_CLASS, m_buttons[i].m_pszText, WS_CHILD | WS_VISIBLE | WS_TABSTOP,
                                      buttonX, clientHeight - MARGIN - BUTTON_HEIGHT, BUTTON_WIDTH, BUTTON_HEIGHT, m_hWnd,
                                      reinterpret_cast<HMENU>(static_cast<INT_PTR>(m_buttons[i].m_nId)), SystemModule(), nullptr);
        if (static_cast<int>(i) == defaultIndex || !focus)
            focus = button;
        buttonX += BUTTON_WIDTH + BUTTON_GAP;
    }
    if (!CancelAnswer())
        EnableMenuItem(GetSystemMenu(m_hWnd, FALSE), SC_CLOSE, MF_GRAYED);
    ShowWindow(m_hWnd, SW_SHOW);
    SetFocus(focus);
    return true;
}

int CMessageBox::Loop()
{
    bool asked = false;
    bool busy = true;   // WM_ENTERIDLE goes to the owner once per run of messages
    while (!m_nAnswer && IsWindow(m_hWnd)) {
        MSG msg{};
        if (!CMessagePump::Peek(msg, nullptr, 0, 0, PM_REMOVE)) {
            if (busy && IsWindow(m_hOwner)) {
                busy = false;
                SendMessageA(m_hOwner, WM_ENTERIDLE, MSGF_DIALOGBOX, reinterpret_cast<LPARAM>(m_hWnd));
                continue;
            }
            if (!asked) {
                asked = true;
                const int answer = AskMessageBoxHook(m_hWnd, m_hOwner, m_strText, m_strCaption, m_nType);
                if (answer && HasButton(answer)) {
                    m_nAnswer = answer;
                    break;
                }
                continue;
            }
            if (CMessagePump::RunIdleTasks())
                continue;
            CMessagePump::Get(msg, nullptr, 0, 0);
        }
        busy = true;
        if (msg.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if ((msg.message == WM_KEYDOWN) && (msg.hwnd == m_hWnd || IsChild(m_hWnd, msg.hwnd))) {
            if (msg.wParam == VK_RETURN) {
                const int id = GetDlgCtrlID(GetFocus());
                m_nAnswer = HasButton(id) ? id : m_buttons.front().m_nId;
                continue;
            }
            if (msg.wParam == VK_ESCAPE) {
                m_nAnswer = CancelAnswer();
                continue;
            }
            if (msg.wParam == VK_TAB || msg.wParam == VK_LEFT || msg.wParam == VK_RIGHT) {
                const bool back = msg.wParam == VK_LEFT || (msg.wParam == VK_TAB && GetKeyState(VK_SHIFT) < 0);
                HWND focus = GetFocus();
                HWND next = back ? GetWindow(focus, GW_HWNDPREV) : GetWindow(focus, GW_HWNDNEXT);
                if (!next)
                    next = GetWindow(focus, back ? GW_HWNDLAST : GW_HWNDFIRST);
                if (next)
                    SetFocus(next);
                continue;
            }
        }
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return m_nAnswer;
}

void CMessageBox::Paint(HDC dc) const
{
    if (m_hIcon)
        DrawIcon(dc, MARGIN, MARGIN, m_hIcon);
    HGDIOBJ oldFont = SelectObject(dc, SystemTextFont());
    RECT line = m_rcText;
    const std::vector<std::string> lines = Lines(m_strText);
    // A single line sits level with the middle of the icon.
    if (m_hIcon && lines.size() == 1)
        line.top += (32 - LINE_HEIGHT) / 2;
    for (const std::string& text : lines) {
        line.bottom = line.top + LINE_HEIGHT;
        DrawLabel(dc, text, line, GetSysColor(COLOR_WINDOWTEXT));
        line.top += LINE_HEIGHT;
    }
    SelectObject(dc, oldFont);
}

LRESULT CALLBACK CMessageBox::BoxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* box = reinterpret_cast<CMessageBox*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    switch (message) {
    case WM_NCCREATE:
        SetWindowLongPtrA(window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams));
        return DefWindowProcA(window, message, wParam, lParam);
    case WM_PAINT: {
        PAINTSTRUCT paint{};
        HDC dc = BeginPaint(window, &paint);
        if (box)
            box->Paint(dc);
        EndPaint(window, &paint);
        return 0;
    }
    case WM_COMMAND:
        if (box && box->HasButton(LOWORD(wParam)))
            box->m_nAnswer = LOWORD(wParam);
        return 0;
    case WM_CLOSE:
        if (box && box->CancelAnswer())
            box->m_nAnswer = box->CancelAnswer();
        return 0;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

// The box's buttons: push on press, act on a release over the button.
LRESULT CALLBACK CMessageBox::ButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_LBUTTONDOWN:
        SetFocus(window);
        SetCapture(window);
        SetWindowLongPtrA(window, GWLP_USERDATA, 1);
        InvalidateRect(window, nullptr, FALSE);
        return 0;
    case WM_LBUTTONUP: {
        const bool pressed = GetWindowLongPtrA(window, GWLP_USERDATA) != 0;
        SetWindowLongPtrA(window, GWLP_USERDATA, 0);
        if (GetCapture() == window)
            ReleaseCapture();
        InvalidateRect(window, nullptr, FALSE);
        RECT client{};
        GetClientRect(window, &client);
        const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        if (pressed && PtInRect(&client, point))
            SendMessageA(GetParent(window), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(window), 0), reinterpret_cast<LPARAM>(window));
        return 0;
    }
    case WM_KEYDOWN:
        if (wParam == VK_SPACE)
            SendMessageA(GetParent(window), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(window), 0), reinterpret_cast<LPARAM>(window));
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        InvalidateRect(window, nullptr, FALSE);
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT paint{};
        HDC dc = BeginPaint(window, &paint);
        RECT rect{};
        GetClientRect(window, &rect);
        const bool pressed = GetWindowLongPtrA(window, GWLP_USERDATA) != 0;
        const bool focused = GetFocus() == window;
        if (focused)
            CFramePainter::DrawBevel(dc, rect, GetSysColor(COLOR_WINDOWFRAME), GetSysColor(COLOR_WINDOWFRAME));
        if (pressed) {
            CFramePainter::DrawBevel(dc, rect, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNSHADOW));
        } else {
            CFramePainter::DrawBevel(dc, rect, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_3DDKSHADOW));
            CFramePainter::DrawBevel(dc, rect, GetSysColor(COLOR_3DLIGHT), GetSysColor(COLOR_BTNSHADOW));
        }
        CFramePainter::FillSolid(dc, rect, GetSysColor(COLOR_BTNFACE));
        char text[64] = {};
        GetWindowTextA(window, text, sizeof(text));
        HGDIOBJ oldFont = SelectObject(dc, SystemTextFont());
        const SIZE size = MeasureLabel(dc, text);
        RECT label{(rect.left + rect.right - size.cx) / 2, rect.top, rect.right, rect.bottom};
        if (pressed)
            OffsetRect(&label, 1, 1);
        DrawLabel(dc, text, label, GetSysColor(COLOR_BTNTEXT));
        SelectObject(dc, oldFont);
        EndPaint(window, &paint);
        return 0;
    }
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

int CMessageBox::Run(HWND owner, LPCSTR text, LPCSTR caption, UINT type)
{
    if (owner && !IsWindow(owner)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    if (owner)
        owner = GetAncestor(owner, GA_ROOT);
    CMessageBox box(owner, text ? text : "", caption ? caption : "Error", type);
    if (platform::console::IsConsoleProgram()) {
        // A console program shows no box: the line is the box, and its
        // default button the answer.
        LogMessageBox(nullptr, owner, box.m_strText, box.m_strCaption, type);
        platform::console::WriteMessageLine(box.m_strCaption, box.m_strText);
        return box.DefaultAnswer();
    }
    // The owner (for a task-modal box: every window of the thread) waits.
    std::vector<HWND> disabled;
    auto disable = [&](HWND window) {
        if (window && IsWindowEnabled(window)) {
            EnableWindow(window, FALSE);
            disabled.push_back(window);
        }
    };
    if (owner) {
        disable(owner);
    } else if (type & MB_TASKMODAL) {
        for (auto& window : CWindowManager::Instance().WindowsOfThread(CurrentThreadId())) {
            if (window->IsTopLevel() && !window->m_bShell)
                disable(window->m_hWnd);
        }
    }
    int answer = 0;
    if (box.Create())
        answer = box.Loop();
    for (HWND window : disabled) {
        if (IsWindow(window))
            EnableWindow(window, TRUE);
    }
    if (IsWindow(box.m_hWnd))
        DestroyWindow(box.m_hWnd);
    if (owner && IsWindow(owner))
        SetActiveWindow(owner);
    return answer;
}

} // namespace platform::user

extern "C" int WINAPI MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type)
{
    return platform::user::CMessageBox::Run(owner, text, caption, type);
}
