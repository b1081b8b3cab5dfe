/*
 * Implements a pair of arrow buttons that step a number and can show it in a buddy window. Mouse
 * presses, the repeat timer and arrow keys, including those typed in the buddy, all lead to Step,
 * which takes the number from the buddy, asks the parent, moves the position, writes the text back
 * and sends a scroll message. The pressed arrow, whether it is shown down, and the press time link
 * the mouse handlers with the timer and the painting. For arrow keys the buddy's window procedure
 * is replaced, so SetBuddy must undo that before the control goes away.
 */
#include "CUpDown.h"

#include <platform/classic_look.h>
#include "ControlClasses.h"
#include "ControlWindow.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace platform::comctl {

namespace {

constexpr UINT_PTR REPEAT_TIMER = 1;
constexpr UINT FIRST_REPEAT_MILLISECONDS = 400;
constexpr UINT REPEAT_MILLISECONDS = 100;
// Names of the window properties on the buddy that hold this control's handle and the buddy's
// earlier window procedure. BuddyProc is static and finds both through them.
constexpr char BUDDY_PROPERTY[] = "platform.updown.owner";
constexpr char BUDDY_PROC_PROPERTY[] = "platform.updown.proc";

std::string Grouped(int value, bool thousands)
{
    // Widened before abs, since the smallest int has no positive counterpart in 32 bits.
    std::string digits = std::to_string(std::abs(static_cast<long long>(value)));
    if (thousands) {
        // Working from the right keeps the remaining insert positions valid: 1234567 becomes
        // 1234,567 and then 1,234,567. The loop stops before 0, so 123 gets no leading comma.
        for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3)
            digits.insert(static_cast<size_t>(at), ",");
    }
    return value < 0 ? "-" + digits : digits;
}

} // namespace

bool RegisterUpDown()
{
    // Both redraw styles are needed because a new size moves the border between the two arrows.
    return RegisterControlClass(UPDOWN_CLASSA, ControlProc<CUpDown>, CS_HREDRAW | CS_VREDRAW, COLOR_BTNFACE);
}

// The default acceleration steps by 1 at first, by 5 after two seconds and by 20 after five.
CUpDown::CUpDown(HWND window) : m_hWnd(window), m_aAccel{{0, 1}, {2, 5}, {5, 20}} {}

// A low above high reverses the direction: with low 100 and high 0, one step up from 50 gives 49.
// Wrapping jumps to the opposite end and drops the remainder, so in 0 to 10 a step of 5 from 9
// gives 0, or 10 without wrap.
int CUpDown::Stepped(int low, int high, int position, int steps, bool wrap)
{
    const int lowest = std::min(low, high);
    const int highest = std::max(low, high);
    const long long signedSteps = high >= low ? steps : -static_cast<long long>(steps);
    const long long target = static_cast<long long>(position) + signedSteps;
    if (target > highest)
        return wrap ? lowest : highest;
    if (target < lowest)
        return wrap ? highest : lowest;
    return static_cast<int>(target);
}

RECT CUpDown::PartRect(EPart part) const
{
    RECT client{};
    GetClientRect(m_hWnd, &client);
    const bool horizontal = (Style() & UDS_HORZ) != 0;
    RECT rect = client;
    if (horizontal) {
        const int middle = client.right / 2;
        // Left arrow decreases, right arrow increases.
        if (part == EPart::Decrease)
            rect.right = middle;
        else
            rect.left = middle;
    } else {
        // An odd height gives the spare pixel to the lower arrow: 21 splits into 0 to 10 and 10 to
        // 21. PtInRect leaves out the bottom and right edges, so the shared border belongs to one
        // part.
        const int middle = client.bottom / 2;
        if (part == EPart::Increase)
            rect.bottom = middle;
        else
            rect.top = middle;
    }
    return rect;
}

CUpDown::EPart CUpDown::PartAt(POINT client) const
{
    for (EPart part : {EPart::Increase, EPart::Decrease}) {
        const RECT rect = PartRect(part);
        if (PtInRect(&rect, client))
            return part;
    }
    return EPart::None;
}

void CUpDown::NotifyScroll(WORD code) const
{
    HWND parent = GetParent(m_hWnd);
    if (!parent)
        return;
    const UINT message = (Style() & UDS_HORZ) ? WM_HSCROLL : WM_VSCROLL;
    // The position is cut to 16 bits here, so 70000 arrives as 4464. A parent using a larger range
    // has to ask with UDM_GETPOS32.
    SendMessageA(parent, message, MAKEWPARAM(code, static_cast<WORD>(m_nPosition)), reinterpret_cast<LPARAM>(m_hWnd));
}

void CUpDown::Step(int direction)
{
    // The user may have typed in the buddy since the last step, so its text takes precedence over
    // the stored position.
    if (m_hBuddy && (Style() & UDS_SETBUDDYINT))
        m_nPosition = ReadBuddy();
    int increment = 1;
    // Unsigned subtraction stays right when the tick count wraps around to zero.
    const DWORD heldSeconds = (GetTickCount() - m_dwPressTime) / 1000;
    // The last entry whose time has passed wins, so the table must be in ascending order of nSec.
    // After three seconds the default table gives 5. If no entry applies the increment stays 1.
    for (const UDACCEL& accel : m_aAccel) {
        if (heldSeconds >= accel.nSec)
            increment = static_cast<int>(accel.nInc);
    }
    NMUPDOWN change{};
    change.iPos = m_nPosition;
    change.iDelta = direction * increment;
    // A nonzero answer ends the step before the position, the buddy text or the scroll message is
    // touched. Otherwise the delta is read from the structure after the call.
    if (NotifyParent(m_hWnd, UDN_DELTAPOS, change.hdr))
        return;   // the parent refused the change
    const int next = Stepped(m_nLow, m_nHigh, m_nPosition, change.iDelta, (Style() & UDS_WRAP) != 0);
    if (next != m_nPosition) {
        m_nPosition = next;
        UpdateBuddy();
    }
    // Sent even when the position is already at its limit and did not move.
    NotifyScroll(SB_THUMBPOSITION);
}

void CUpDown::UpdateBuddy() const
{
    if (!m_hBuddy || !(Style() & UDS_SETBUDDYINT))
        return;
    std::string text;
    if (m_nBase == 16) {
        char buffer[16];
        // Hexadecimal text is padded to at least four digits, so 255 is shown as 0x00FF.
        std::snprintf(buffer, sizeof(buffer), "0x%04X", static_cast<unsigned>(m_nPosition));
        text = buffer;
    } else {
        text = Grouped(m_nPosition, !(Style() & UDS_NOTHOUSANDS));
    }
    SetWindowTextA(m_hBuddy, text.c_str());
}

// Reverses UpdateBuddy: commas are dropped, so 1,234 reads as 1234, and base 16 accepts the 0x
// prefix. The caller must make sure there is a buddy. The result is clamped to the range.
int CUpDown::ReadBuddy() const
{
    char text[64] = {};
    GetWindowTextA(m_hBuddy, text, sizeof(text));
    std::string digits;
    for (const char* at = text; *at; ++at) {
        if (*at != ',')
            digits += *at;
    }
    char* end = nullptr;
    const long value = std::strtol(digits.c_str(), &end, m_nBase == 16 ? 16 : 10);
    // strtol stops at the first character it can't use, so text such as 12a leaves end before the
    // terminator and is rejected as a whole.
    if (digits.empty() || (end && *end))
        return m_nPosition;   // not a number: keep what we had
    return std::clamp(static_cast<int>(value), std::min(m_nLow, m_nHigh), std::max(m_nLow, m_nHigh));
}

LRESULT CALLBACK CUpDown::BuddyProc(HWND buddy, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Both properties are read before anything else because the WM_NCDESTROY branch removes them,
    // while the final call still needs the earlier procedure.
    auto previous = reinterpret_cast<WNDPROC>(GetPropA(buddy, BUDDY_PROC_PROPERTY));
    HWND owner = static_cast<HWND>(GetPropA(buddy, BUDDY_PROPERTY));
    if (message == WM_KEYDOWN && (wParam == VK_UP || wParam == VK_DOWN) && IsWindow(owner)) {
        auto* control = reinterpret_cast<CUpDown*>(GetWindowLongPtrA(owner, 0));
        if (control && (control->Style() & UDS_ARROWKEYS)) {
            // Restarting the press time for each key message makes held keys use the table's entry
            // for zero seconds instead of speeding up.
            control->m_dwPressTime = GetTickCount();
            control->Step(wParam == VK_UP ? 1 : -1);
            return 0;
        }
    }
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrA(buddy, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
        RemovePropA(buddy, BUDDY_PROC_PROPERTY);
        RemovePropA(buddy, BUDDY_PROPERTY);
    }
    return previous ? CallWindowProcA(previous, buddy, message, wParam, lParam)
                    : DefWindowProcA(buddy, message, wParam, lParam);
}

HWND CUpDown::SetBuddy(HWND buddy)
{
    const HWND previous = m_hBuddy;
    // The property, not the current style, tells whether this buddy was hooked, since the style
    // may have changed in between. Unhooking comes before Attach so that setting the same buddy
    // again doesn't save BuddyProc as its own predecessor, which would recurse without end.
    if (previous && IsWindow(previous) && GetPropA(previous, BUDDY_PROC_PROPERTY)) {
        SetWindowLongPtrA(previous, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(GetPropA(previous, BUDDY_PROC_PROPERTY)));
        RemovePropA(previous, BUDDY_PROC_PROPERTY);
        RemovePropA(previous, BUDDY_PROPERTY);
    }
    m_hBuddy = IsWindow(buddy) ? buddy : nullptr;
    Attach();
    return previous;
}

void CUpDown::Attach()
{
    if (!m_hBuddy)
        return;
    const DWORD style = Style();
    if (style & UDS_ARROWKEYS) {
        // The properties must be in place before the procedure is swapped, as BuddyProc depends on
        // them from its first message.
        SetPropA(m_hBuddy, BUDDY_PROPERTY, m_hWnd);
        SetPropA(m_hBuddy, BUDDY_PROC_PROPERTY, reinterpret_cast<HANDLE>(GetWindowLongPtrA(m_hBuddy, GWLP_WNDPROC)));
        SetWindowLongPtrA(m_hBuddy, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(BuddyProc));
    }
    if (style & (UDS_ALIGNLEFT | UDS_ALIGNRIGHT)) {
        // Sit at the buddy's edge, inside its old rectangle, and take the
        // width off the buddy.
        RECT buddy{};
        GetWindowRect(m_hBuddy, &buddy);
        HWND parent = GetParent(m_hWnd);
        // GetWindowRect gives screen coordinates, but MoveWindow expects those of the parent. The
        // same rectangle places both windows, so the buddy has to share this control's parent.
        MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&buddy), 2);
        RECT own{};
        GetWindowRect(m_hWnd, &own);
        const int width = own.right - own.left;
        const int height = buddy.bottom - buddy.top;
        // A control 16 wide aligned right on a buddy from 10 to 110 moves to 94, and the buddy
        // shrinks to 10 to 94.
        if (style & UDS_ALIGNRIGHT) {
            MoveWindow(m_hWnd, buddy.right - width, buddy.top, width, height, TRUE);
            MoveWindow(m_hBuddy, buddy.left, buddy.top, buddy.right - buddy.left - width, height, TRUE);
        } else {
            MoveWindow(m_hWnd, buddy.left, buddy.top, width, height, TRUE);
            MoveWindow(m_hBuddy, buddy.left + width, buddy.top, buddy.right - buddy.left - width, height, TRUE);
        }
    }
    UpdateBuddy();
}

void CUpDown::OnRepeat()
{
    // If capture is lost while the first step is notifying the parent, WM_LBUTTONDOWN still starts
    // the timer afterwards. This check stops it at its first tick.
    if (m_ePressed == EPart::None) {
        KillTimer(m_hWnd, REPEAT_TIMER);
        return;
    }
    // Setting the same timer id again replaces the longer first delay with the short interval. The
    // timer runs on while the mouse is off the arrow, so the hold time keeps growing although no
    // steps are made.
    SetTimer(m_hWnd, REPEAT_TIMER, REPEAT_MILLISECONDS, nullptr);
    if (m_bPressedShown)
        Step(m_ePressed == EPart::Increase ? 1 : -1);
}

// --- Input ---
//
// | state   | event                 | action                                    | next    |
// |---------|-----------------------|-------------------------------------------|---------|
// | idle    | press on an arrow     | capture, one step, repeat timer           | pressed |
// | pressed | timer                 | another step while the mouse is on it     | pressed |
// | pressed | move off / back on    | arrow shown up / down, steps pause        | pressed |
// | pressed | release or lost       | SB_ENDSCROLL, release                     | idle    |
// |         | capture               |                                           |         |

LRESULT CUpDown::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
        // The automatic buddy is the window just before this one in z-order, so it has to be
        // created first.
        if (Style() & UDS_AUTOBUDDY)
            SetBuddy(GetWindow(m_hWnd, GW_HWNDPREV));
        return 0;
    case UDM_SETRANGE:
        // The lower limit travels in the high word and the upper in the low word. The SHORT casts
        // restore the sign, so 0xFF9C becomes -100.
        m_nLow = static_cast<SHORT>(HIWORD(lParam));
        m_nHigh = static_cast<SHORT>(LOWORD(lParam));
        return 0;
    case UDM_GETRANGE:
        return MAKELONG(static_cast<WORD>(m_nHigh), static_cast<WORD>(m_nLow));
    case UDM_SETRANGE32:
        m_nLow = static_cast<int>(wParam);
        m_nHigh = static_cast<int>(lParam);
        return 0;
    case UDM_GETRANGE32:
        if (wParam)
            *reinterpret_cast<int*>(wParam) = m_nLow;
        if (lParam)
            *reinterpret_cast<int*>(lParam) = m_nHigh;
        return 0;
    case UDM_SETPOS:
    case UDM_SETPOS32: {
        const int previous = m_nPosition;
        const int wanted = message == UDM_SETPOS ? static_cast<SHORT>(LOWORD(lParam)) : static_cast<int>(lParam);
        // std::clamp needs ordered bounds, and low may be greater than high in a reversed range.
        m_nPosition = std::clamp(wanted, std::min(m_nLow, m_nHigh), std::max(m_nLow, m_nHigh));
        UpdateBuddy();
        return previous;
    }
    case UDM_GETPOS:
        if (m_hBuddy && (Style() & UDS_SETBUDDYINT))
            m_nPosition = ReadBuddy();
        // The low word holds the position as 16 bits, so the caller must sign-extend it to recover
        // a negative value.
        return MAKELONG(static_cast<WORD>(m_nPosition), 0);
    case UDM_GETPOS32:
        if (m_hBuddy && (Style() & UDS_SETBUDDYINT))
            m_nPosition = ReadBuddy();
        if (lParam)
            *reinterpret_cast<BOOL*>(lParam) = FALSE;
        return m_nPosition;
    case UDM_SETBUDDY:
        return reinterpret_cast<LRESULT>(SetBuddy(reinterpret_cast<HWND>(wParam)));
    case UDM_GETBUDDY:
        return reinterpret_cast<LRESULT>(m_hBuddy);
    case UDM_SETBASE: {
        if (wParam != 10 && wParam != 16)
            return 0;
        const int previous = m_nBase;
        m_nBase = static_cast<int>(wParam);
        // The text must be rewritten at once because the next read uses the new base: 10 left over
        // from decimal would be read as 16.
        UpdateBuddy();
        return previous;
    }
    case UDM_GETBASE:
        return m_nBase;
    case UDM_SETACCEL: {
        if (!wParam || !lParam)
            return FALSE;
        const auto* table = reinterpret_cast<const UDACCEL*>(lParam);
        m_aAccel.assign(table, table + wParam);
        return TRUE;
    }
    case UDM_GETACCEL: {
        const size_t count = std::min<size_t>(wParam, m_aAccel.size());
        if (lParam)
            std::copy_n(m_aAccel.begin(), count, reinterpret_cast<UDACCEL*>(lParam));
        // Returns the size of the whole table, even if the caller's array was shorter, so a call
        // with no array can ask how much room is needed.
        return static_cast<LRESULT>(m_aAccel.size());
    }

    case WM_LBUTTONDOWN: {
        const EPart part = PartAt(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        if (part == EPart::None || !IsWindowEnabled(m_hWnd))
            return 0;
        // The pressed state is set before Step because the step sends messages, and a loss of
        // capture during them must find a press to end.
        m_ePressed = part;
        m_bPressedShown = true;
        m_dwPressTime = GetTickCount();
        SetCapture(m_hWnd);
        InvalidateRect(m_hWnd, nullptr, FALSE);
        Step(part == EPart::Increase ? 1 : -1);
        SetTimer(m_hWnd, REPEAT_TIMER, FIRST_REPEAT_MILLISECONDS, nullptr);
        return 0;
    }
    case WM_MOUSEMOVE: {
        if (m_ePressed == EPart::None)
            return 0;
        // Capture keeps the moves coming from outside the window, where PartAt gives None and the
        // arrow is shown up.
        const bool over = PartAt(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}) == m_ePressed;
        if (over != m_bPressedShown) {
            m_bPressedShown = over;
            InvalidateRect(m_hWnd, nullptr, FALSE);
        }
        return 0;
    }
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED:
        if (m_ePressed == EPart::None)
            return 0;
        // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED back into this case. The
        // nested message then returns early, and SB_ENDSCROLL is sent once per press.
        m_ePressed = EPart::None;
        KillTimer(m_hWnd, REPEAT_TIMER);
        if (message == WM_LBUTTONUP && GetCapture() == m_hWnd)
            ReleaseCapture();
        InvalidateRect(m_hWnd, nullptr, FALSE);
        NotifyScroll(SB_ENDSCROLL);
        return 0;
    case WM_TIMER:
        if (wParam == REPEAT_TIMER)
            OnRepeat();
        return 0;
    case WM_KEYDOWN:
        if ((Style() & UDS_ARROWKEYS) && (wParam == VK_UP || wParam == VK_DOWN)) {
            m_dwPressTime = GetTickCount();
            Step(wParam == VK_UP ? 1 : -1);
            return 0;
        }
        break;
    case WM_DESTROY:
        // Gives the buddy its own window procedure back, so no key message reaches this object
        // after it is gone.
        SetBuddy(nullptr);
        return 0;
    case WM_ENABLE:
        InvalidateRect(m_hWnd, nullptr, FALSE);
        return 0;
    case WM_ERASEBKGND:
        // Claims the background as erased, since Paint covers both halves of the client area;
        // erasing first would flicker.
        return 1;
    case WM_PAINT:
        return PaintMessage(m_hWnd, wParam, [this](HDC dc) { Paint(dc); });
    default:
        break;
    }
    return DefWindowProcA(m_hWnd, message, wParam, lParam);
}

void CUpDown::Paint(HDC dc) const
{
    const bool horizontal = (Style() & UDS_HORZ) != 0;
    const bool enabled = IsWindowEnabled(m_hWnd) != FALSE;
    for (EPart part : {EPart::Increase, EPart::Decrease}) {
        const RECT rect = PartRect(part);
        const bool down = m_ePressed == part && m_bPressedShown;
        RECT face = look::Edge(dc, rect, down ? look::EEdge::Sunken : look::EEdge::Raised);
        look::FillSolid(dc, face, GetSysColor(COLOR_BTNFACE));
        // Moving the face by one pixel shifts the arrow with it, which makes the button look
        // pushed in.
        if (down)
            OffsetRect(&face, 1, 1);
        look::EArrow arrow = look::EArrow::Up;
        if (horizontal)
            arrow = part == EPart::Increase ? look::EArrow::Right : look::EArrow::Left;
        else if (part == EPart::Decrease)
            arrow = look::EArrow::Down;
        look::Arrow(dc, face, arrow, GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
    }
}

} // namespace platform::comctl

extern "C" HWND WINAPI CreateUpDownControl(DWORD style, int x, int y, int cx, int cy, HWND parent, int id,
                                           HINSTANCE instance, HWND buddy, int upper, int lower, int position)
{
    HWND control = CreateWindowExA(0, UPDOWN_CLASSA, "", style, x, y, cx, cy, parent,
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
    if (!control)
        return nullptr;
    // The range goes before the position because UDM_SETPOS clamps to the range in force. These
    // messages carry 16-bit values, so larger limits need UDM_SETRANGE32 afterwards.
    SendMessageA(control, UDM_SETBUDDY, reinterpret_cast<WPARAM>(buddy), 0);
    SendMessageA(control, UDM_SETRANGE, 0, MAKELONG(static_cast<WORD>(upper), static_cast<WORD>(lower)));
    SendMessageA(control, UDM_SETPOS, 0, MAKELONG(static_cast<WORD>(position), 0));
    return control;
}
