#include "window/KeyboardCues.h"

#include "input/CInputState.h"
#include "messages/CMessagePump.h"

#include <memory>
#include <vector>

namespace platform::user {

namespace {

constexpr WORD KNOWN_FLAGS = UISF_HIDEFOCUS | UISF_HIDEACCEL | UISF_ACTIVE;

// The state after applying the action, or false for an action or flags the
// platform rejects (the message then does nothing).
bool Apply(WORD state, WPARAM wParam, WORD& result)
{
    const WORD action = LOWORD(wParam);
    const WORD flags = HIWORD(wParam);
    if (flags & ~KNOWN_FLAGS)
        return false;
    switch (action) {
    case UIS_SET: result = static_cast<WORD>(state | flags); return true;
    case UIS_CLEAR: result = static_cast<WORD>(state & ~flags); return true;
    case UIS_INITIALIZE:
        // Shown when the last input came from the keyboard, else hidden.
        if (CInputState::Instance().LastInputWasKeyboard())
            result = static_cast<WORD>(state & ~flags);
        else
            result = static_cast<WORD>(state | flags);
        return true;
    default: return false;
    }
}

} // namespace

LRESULT KeyboardCueMessage(CWindow& window, UINT message, WPARAM wParam)
{
    switch (message) {
    case WM_QUERYUISTATE:
        return window.m_wUiState;
    case WM_CHANGEUISTATE: {
        // Children pass the request up; the top-level window tells its whole
        // tree, and only when something would change.
        if (window.IsChild() && window.m_pParent) {
            CMessagePump::Send(*window.m_pParent, WM_CHANGEUISTATE, wParam, 0);
            return 0;
        }
        WORD changed = 0;
        if (Apply(window.m_wUiState, wParam, changed) && changed != window.m_wUiState)
            CMessagePump::Send(window, WM_UPDATEUISTATE, wParam, 0);
        return 0;
    }
    case WM_UPDATEUISTATE: {
        WORD changed = 0;
        if (!Apply(window.m_wUiState, wParam, changed))
            return 0;
        window.m_wUiState = changed;
        std::vector<HWND> children;
        for (CWindow* child : window.m_apChildren)
            children.push_back(child->m_hWnd);
        for (HWND child : children)
            SendMessageA(child, WM_UPDATEUISTATE, wParam, 0);
        return 0;
    }
    default:
        return 0;
    }
}

} // namespace platform::user
