// What presenters use: the frame buffer, damage, cursor and raw input.
#include <platform/desktop.h>

#include "resources/CIconTable.h"
#include "input/CInputRouter.h"
#include "input/CInputState.h"
#include "painting/CPaintScheduler.h"
#include "painting/CScreenSurface.h"
#include "shell/CDesktopNotifier.h"
#include "window/CWindowManager.h"

namespace platform::desktop {

using platform::user::CInputEvent;
using platform::user::CInputRouter;
using platform::user::EInputKind;
using platform::user::EMouseButton;

SIZE ScreenSize()
{
    return platform::user::CWindowManager::Instance().ScreenSize();
}

const uint32_t* ScreenPixels()
{
    return platform::user::CScreenSurface::Instance().Pixels();
}

bool CopyScreenPixels(const RECT& area, uint32_t* target, SIZE targetSize)
{
    return platform::user::CScreenSurface::Instance().CopyOut(area, target, targetSize);
}

RECT TakeDamage()
{
    return platform::user::CScreenSurface::Instance().TakeDamage();
}

HCURSOR CurrentCursor()
{
    const platform::user::CInputState& input = platform::user::CInputState::Instance();
    // A show count below zero means the cursor is hidden, as with ShowCursor; the caller sees that
    // as a null handle.
    return input.CursorShowCount() < 0 ? nullptr : input.Cursor();
}

WORD CurrentCursorShape()
{
    // Starts from CurrentCursor, so hiding the cursor affects the shape too. A handle the icon
    // table does not know gives 0.
    std::shared_ptr<platform::user::CIconObject> icon = platform::user::CIconTable::Instance().Find(CurrentCursor());
    return icon ? icon->m_nSystemId : 0;
}

void InjectMouseMove(POINT point)
{
    CInputEvent event;
    event.m_kind = EInputKind::MouseMove;
    event.m_pt = point;
    CInputRouter::Instance().Inject(event);
}

void InjectButton(MouseButton button, bool down, POINT point)
{
    CInputEvent event;
    event.m_kind = down ? EInputKind::ButtonDown : EInputKind::ButtonUp;
    event.m_pt = point;
    // The cast relies on both enumerations giving the same number to the same button, so a change
    // in one needs the same change in the other.
    event.m_button = static_cast<EMouseButton>(button);
    CInputRouter::Instance().Inject(event);
}

void InjectWheel(POINT point, int delta)
{
    CInputEvent event;
    event.m_kind = EInputKind::Wheel;
    event.m_pt = point;
    event.m_nWheelDelta = delta;
    CInputRouter::Instance().Inject(event);
}

void InjectKey(BYTE virtualKey, bool down)
{
    CInputEvent event;
    event.m_kind = down ? EInputKind::KeyDown : EInputKind::KeyUp;
    event.m_nVirtualKey = virtualKey;
    // A key press brings no position with it, so the event carries the place where the cursor is
    // now.
    GetCursorPos(&event.m_pt);
    CInputRouter::Instance().Inject(event);
}

void InjectCharacter(char character)
{
    CInputEvent event;
    event.m_kind = EInputKind::Character;
    // Passing through BYTE keeps characters above 127 positive: 0xE9 arrives as 233, where a
    // signed char would give -23.
    event.m_nCharacter = static_cast<BYTE>(character);
    CInputRouter::Instance().Inject(event);
}

void RequestClose()
{
    CInputEvent event;
    event.m_kind = EInputKind::CloseRequest;
    GetCursorPos(&event.m_pt);
    CInputRouter::Instance().Inject(event);
}

void InjectPointerLeave()
{
    CInputEvent event;
    event.m_kind = EInputKind::PointerLeave;
    GetCursorPos(&event.m_pt);
    CInputRouter::Instance().Inject(event);
}

void InjectFocusLost()
{
    CInputEvent event;
    event.m_kind = EInputKind::FocusLost;
    GetCursorPos(&event.m_pt);
    CInputRouter::Instance().Inject(event);
}

void InjectScreenResize(SIZE size)
{
    CInputEvent event;
    event.m_kind = EInputKind::ScreenResize;
    event.m_size = size;
    GetCursorPos(&event.m_pt);
    CInputRouter::Instance().Inject(event);
}

void SetChangeListener(ChangeListener listener, void* context)
{
    // A null listener ends the notifications. The notifier calls its listener under the mutex that
    // SetListener takes, so once this returns the previous listener is no longer running and its
    // context may be released.
    platform::user::CDesktopNotifier::Instance().SetListener(listener, context);
}

bool TakeCursorWarp(POINT& point)
{
    std::optional<POINT> warp = platform::user::CDesktopNotifier::Instance().TakeCursorWarp();
    // The caller's point is left untouched when nothing is pending. Taking the warp also clears
    // it, so the next call returns false until a program moves the cursor again.
    if (warp)
        point = *warp;
    return warp.has_value();
}

void SetDisplayMode(int width, int height, int bitsPerPixel)
{
    platform::user::CScreenSurface& screen = platform::user::CScreenSurface::Instance();
    // The surface gets its size and depth before the area is invalidated and the windows are told,
    // so that whoever reacts to the change finds the new screen already in place.
    screen.Resize(SIZE{width, height});
    screen.SetBitsPerPixel(bitsPerPixel);
    platform::user::CPaintScheduler::Instance().InvalidateScreenArea(RECT{0, 0, width, height});
    // Posted, so no window procedure runs while the list of children is being walked. MAKELPARAM
    // keeps 16 bits each for width and height.
    for (platform::user::CWindow* window : platform::user::CWindowManager::Instance().Desktop().m_apChildren)
        PostMessageA(window->m_hWnd, WM_DISPLAYCHANGE, static_cast<WPARAM>(bitsPerPixel), MAKELPARAM(width, height));
}

} // namespace platform::desktop
