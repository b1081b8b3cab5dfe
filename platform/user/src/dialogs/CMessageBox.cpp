/*
 * Builds and runs a message box as a dialog with an empty template, whose controls are made while
 * it initialises. Run checks the owner and constructs the box object, which turns the type flags
 * into a button list and an icon. A console program gets a written line and the default button's
 * id at once. Otherwise Create passes the object as init parameter, DialogProc keeps that pointer
 * in DWLP_USER to route messages back, and RunModalDialog runs the loop, which OnCommand or the
 * hook ends through EndDialog. The object sits on Run's stack and must outlive the dialog.
 */
#include "dialogs/CMessageBox.h"

#include "dialogs/MessageBoxLog.h"
#include "dialogs/ModalDialog.h"
#include "painting/LabelText.h"
#include "window/CWindowManager.h"
#include "window/SystemClasses.h"

#include <platform/console.h>

#include <algorithm>

namespace platform::user {

namespace {

constexpr int BUTTON_WIDTH = 75;
constexpr int BUTTON_HEIGHT = 23;
constexpr int BUTTON_GAP = 6;
constexpr int MARGIN = 12;
constexpr int ICON_SIZE = 32;
constexpr int ICON_ID = 20;
constexpr int TEXT_ID = 0xFFFF;

// An empty template: the box makes its controls in pixels when it initialises.
struct alignas(4) tagBOX_TEMPLATE {
    // Zeroed words after the header mean no menu, the standard dialog class and no title; the
    // caption is set later by OnInitDialog.
    DLGTEMPLATE header;
    WORD menu, windowClass, title;
};

// The rect holds left, top, right and bottom edges in client pixels, turned into a width and
// height here. For a child window the menu parameter carries the control id.
HWND MakeControl(HWND dialog, const char* className, const char* text, DWORD style, int id, RECT rect)
{
    HWND control = CreateWindowExA(0, className, text, WS_CHILD | WS_VISIBLE | style, rect.left, rect.top,
                                   rect.right - rect.left, rect.bottom - rect.top, dialog,
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), SystemModule(), nullptr);
    SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(SystemTextFont()), FALSE);
    return control;
}

// The text's size, wrapped at a width that keeps the box well inside the screen.
SIZE MeasureText(const std::string& text)
{
    HDC dc = GetDC(nullptr);
    HGDIOBJ oldFont = SelectObject(dc, SystemTextFont());
    // On a screen 1920 pixels wide the text wraps at 1920 * 5 / 8 = 1200. DT_CALCRECT draws
    // nothing and only adjusts the rect. The font must be the one MakeControl sets, or the static
    // control would not fit its text.
    RECT rect{0, 0, GetSystemMetrics(SM_CXSCREEN) * 5 / 8, 0};
    DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &rect,
              DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX);
    SelectObject(dc, oldFont);
    ReleaseDC(nullptr, dc);
    return SIZE{rect.right - rect.left, rect.bottom - rect.top};
}

} // namespace

CMessageBox::CMessageBox(HWND owner, std::string text, std::string caption, UINT type)
    : m_hOwner(owner), m_strText(std::move(text)), m_strCaption(std::move(caption)), m_nType(type)
{
    // The order of the entries matters: it is the order on screen, and MB_DEFBUTTONn picks its
    // button by index.
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: m_buttons = {{IDOK, "OK"}, {IDCANCEL, "Cancel"}}; break;
    case MB_ABORTRETRYIGNORE: m_buttons = {{IDABORT, "&Abort"}, {IDRETRY, "&Retry"}, {IDIGNORE, "&Ignore"}}; break;
    case MB_YESNOCANCEL: m_buttons = {{IDYES, "&Yes"}, {IDNO, "&No"}, {IDCANCEL, "Cancel"}}; break;
    case MB_YESNO: m_buttons = {{IDYES, "&Yes"}, {IDNO, "&No"}}; break;
    case MB_RETRYCANCEL: m_buttons = {{IDRETRY, "&Retry"}, {IDCANCEL, "Cancel"}}; break;
    default: m_buttons = {{IDOK, "OK"}}; break;
    }
    static constexpr WORD icons[] = {0, 32513, 32514, 32515, 32516};   // hand, question, exclamation, asterisk
    // The icon flags sit in the second hex digit, so 0x30 gives index 3 and resource 32515. Index
    // 0 or one above 4 leaves the box without an icon.
    const UINT icon = (type & MB_ICONMASK) >> 4;
    if (icon >= 1 && icon <= 4)
        m_hIcon = LoadIconA(nullptr, MAKEINTRESOURCEA(icons[icon]));
}

bool CMessageBox::HasButton(int id) const
{
    return std::any_of(m_buttons.begin(), m_buttons.end(), [id](const CButton& button) { return button.m_nId == id; });
}

int CMessageBox::DefaultAnswer() const
{
    // MB_DEFBUTTON3 is 0x200, giving index 2. A Yes/No box has only indexes 0 and 1, so the answer
    // falls back to its first button, IDYES.
    const size_t index = (m_nType & MB_DEFMASK) >> 8;
    return index < m_buttons.size() ? m_buttons[index].m_nId : m_buttons.front().m_nId;
}

int CMessageBox::CancelAnswer() const
{
    if (HasButton(IDCANCEL))
        return IDCANCEL;
    // A single button also serves as the cancel answer. Yes/No and Abort/Retry/Ignore boxes give
    // 0, which callers read as "cannot be cancelled".
    return m_buttons.size() == 1 ? m_buttons.front().m_nId : 0;
}

HWND CMessageBox::Create()
{
    tagBOX_TEMPLATE boxTemplate{};
    // WS_VISIBLE is left out, so the box can be filled, sized and centred before RunModalDialog
    // shows it.
    boxTemplate.header.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    if (m_nType & (MB_TOPMOST | MB_SYSTEMMODAL))
        boxTemplate.header.dwExtendedStyle = WS_EX_TOPMOST;
    // The library's own module: its dialog, static and button classes, never
    // an application's class of the same name.
    return CreateDialogIndirectParamA(SystemModule(), &boxTemplate.header, m_hOwner, DialogProc,
                                      reinterpret_cast<LPARAM>(this));
}

BOOL CMessageBox::OnInitDialog(HWND dialog)
{
    SetWindowTextA(dialog, m_strCaption.c_str());
    const SIZE text = MeasureText(m_strText);
    const int iconRoom = m_hIcon ? ICON_SIZE + MARGIN : 0;
    const int textHeight = std::max<int>(text.cy, m_hIcon ? ICON_SIZE : 0);
    const int buttonCount = static_cast<int>(m_buttons.size());
    // Each button brings a gap except the last: three buttons take 3 * 81 - 6 = 237 pixels.
    const int buttonsWidth = buttonCount * (BUTTON_WIDTH + BUTTON_GAP) - BUTTON_GAP;
    // The wider of the two rows decides. With an icon, text 100 pixels wide and two buttons, the
    // text row needs 24 + 44 + 100 = 168 and the button row 24 + 156 = 180, so the client area is
    // 180 wide.
    const int clientWidth = std::max(MARGIN * 2 + iconRoom + static_cast<int>(text.cx), MARGIN * 2 + buttonsWidth);
    const int clientHeight = MARGIN + textHeight + MARGIN + BUTTON_HEIGHT + MARGIN;

    if (m_hIcon) {
        HWND icon = MakeControl(dialog, "Static", nullptr, SS_ICON, ICON_ID,
                                RECT{MARGIN, MARGIN, MARGIN + ICON_SIZE, MARGIN + ICON_SIZE});
        SendMessageA(icon, STM_SETICON, reinterpret_cast<WPARAM>(m_hIcon), 0);
    }
    // A text shorter than the icon sits level with its middle.
    const int textTop = MARGIN + (textHeight - text.cy) / 2;
    MakeControl(dialog, "Static", m_strText.c_str(), SS_LEFT | SS_NOPREFIX | WS_GROUP, TEXT_ID,
                RECT{MARGIN + iconRoom, textTop, MARGIN + iconRoom + text.cx, textTop + text.cy});

    const int requested = static_cast<int>((m_nType & MB_DEFMASK) >> 8);
    const int defaultIndex = requested < buttonCount ? requested : 0;   // as DefaultAnswer()
    int x = (clientWidth - buttonsWidth) / 2;
    const int y = clientHeight - MARGIN - BUTTON_HEIGHT;
    HWND focus = nullptr;
    for (int i = 0; i < buttonCount; ++i) {
        // Only the first button starts a group, so the arrow keys move among all the buttons,
        // while WS_TABSTOP lets Tab reach each of them.
        const DWORD style = WS_TABSTOP | (i == 0 ? WS_GROUP : 0) | (i == defaultIndex ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
        HWND button = MakeControl(dialog, "Button", m_buttons[static_cast<size_t>(i)].m_pszText, style,
                                  m_buttons[static_cast<size_t>(i)].m_nId, RECT{x, y, x + BUTTON_WIDTH, y + BUTTON_HEIGHT});
        if (i == defaultIndex)
            focus = button;
        x += BUTTON_WIDTH + BUTTON_GAP;
    }
    // Sent after the buttons exist, because the handler both stores the id and updates which
    // button has the default look.
    SendMessageA(dialog, DM_SETDEFID, static_cast<WPARAM>(m_buttons[static_cast<size_t>(defaultIndex)].m_nId), 0);

    const DWORD style = static_cast<DWORD>(GetWindowLongA(dialog, GWL_STYLE));
    const DWORD exStyle = static_cast<DWORD>(GetWindowLongA(dialog, GWL_EXSTYLE));
    // The layout above is in client pixels; this adds the caption and borders to get the window
    // size.
    RECT frame{0, 0, clientWidth, clientHeight};
    AdjustWindowRectEx(&frame, style, FALSE, exStyle);
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    // Centred over the owner, or on the screen.
    RECT around{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    if (m_hOwner && IsWindowVisible(m_hOwner) && !IsIconic(m_hOwner))
        GetWindowRect(m_hOwner, &around);
    // The box is centred, then held on the screen. With a screen width of 1920, a box 300 wide and
    // an owner from 1800 to 2000, the centred left edge is 1750 and the limit 1620 wins. The outer
    // maximum keeps the left edge at 0 when the box is wider than the screen.
    const int left = std::max<int>(0, std::min<int>((around.left + around.right - width) / 2,
                                                    GetSystemMetrics(SM_CXSCREEN) - width));
    const int top = std::max<int>(0, std::min<int>((around.top + around.bottom - height) / 2,
                                                   GetSystemMetrics(SM_CYSCREEN) - height));
    SetWindowPos(dialog, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    // The close box would do nothing here, as OnCommand ignores IDCANCEL when there is no cancel
    // answer, so it is greyed.
    if (!CancelAnswer())
        EnableMenuItem(GetSystemMenu(dialog, FALSE), SC_CLOSE, MF_GRAYED);
    // TRUE marks wParam as a window handle rather than a direction. As the focus is now placed,
    // FALSE is returned so that the dialog manager does not move it to the first tab stop.
    SendMessageA(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(focus), TRUE);
    return FALSE;
}

BOOL CMessageBox::OnCommand(HWND dialog, int id)
{
    // Escape and the close box come as IDCANCEL.
    if (id == IDCANCEL && !HasButton(IDCANCEL))
        id = CancelAnswer();
    // An MB_OK box has turned IDCANCEL into IDOK by now, while a Yes/No box has turned it into 0
    // and stays open. The button check also drops commands carrying the icon's or the text's id.
    if (id && HasButton(id))
        EndDialog(dialog, id);
    return TRUE;
}

INT_PTR CALLBACK CMessageBox::DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        SetWindowLongPtrA(dialog, DWLP_USER, lParam);
        return reinterpret_cast<CMessageBox*>(lParam)->OnInitDialog(dialog);
    }
    // Messages sent before WM_INITDIALOG find no pointer here and go to the default handling.
    auto* box = reinterpret_cast<CMessageBox*>(GetWindowLongPtrA(dialog, DWLP_USER));
    if (box && message == WM_COMMAND)
        return box->OnCommand(dialog, LOWORD(wParam));
    return FALSE;
}

int CMessageBox::Run(HWND owner, LPCSTR text, LPCSTR caption, UINT type)
{
    if (owner && !IsWindow(owner)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    // A child window is replaced by its top-level window, since that is the one to disable and
    // centre over.
    owner = DialogOwner(owner);
    // Only a null caption becomes "Error"; an empty one stays empty.
    CMessageBox box(owner, text ? text : "", caption ? caption : "Error", type);
    if (platform::console::IsConsoleProgram()) {
        // A console program shows no box: the line is the box, and its
        // default button the answer.
        LogMessageBox(nullptr, owner, box.m_strText, box.m_strCaption, type);
        platform::console::WriteMessageLine(box.m_strCaption, box.m_strText);
        return box.DefaultAnswer();
    }
    // A task-modal box without an owner holds every window of the thread.
    std::vector<HWND> disabled;
    // This runs before the box is created, so the box itself is not among the windows disabled.
    if (!owner && (type & MB_TASKMODAL)) {
        for (auto& window : CWindowManager::Instance().WindowsOfThread(CurrentThreadId())) {
            // Windows that are already disabled are left off the list, or the end of Run would
            // enable them against their owner's wish.
            if (window->IsTopLevel() && !window->m_bShell && IsWindowEnabled(window->m_hWnd)) {
                EnableWindow(window->m_hWnd, FALSE);
                disabled.push_back(window->m_hWnd);
            }
        }
    }
    int answer = 0;
    if (HWND dialog = box.Create()) {
        answer = static_cast<int>(RunModalDialog(dialog, owner, [&box, dialog, owner] {
            // The hook is asked once, when the loop first runs out of messages. An id that is not
            // one of the box's buttons is ignored and the box stays open.
            const int hooked = AskMessageBoxHook(dialog, owner, box.m_strText, box.m_strCaption, box.m_nType);
            if (hooked && box.HasButton(hooked))
                EndDialog(dialog, hooked);
        }));
    }
    // Reached also when the box could not be made, so no window stays disabled. A window may have
    // been destroyed in the meantime, hence the check.
    for (HWND window : disabled) {
        if (IsWindow(window))
            EnableWindow(window, TRUE);
    }
    return answer;
}

} // namespace platform::user

extern "C" int WINAPI MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type)
{
    return platform::user::CMessageBox::Run(owner, text, caption, type);
}
