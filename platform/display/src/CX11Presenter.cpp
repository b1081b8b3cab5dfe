/*
 * Shows the desktop in an X11 window and turns the window's events into desktop input. Open
 * connects, picks the scale, creates the window and starts the thread in Run, which fits the
 * window, handles events, paints damage and then sleeps in WaitForWork. Desktop changes only wake
 * that thread through an eventfd, so the threads reporting them do no X work. m_nScale converts
 * between desktop pixels and window pixels throughout.
 */
#include "CX11Presenter.h"

#include "X11Keys.h"

#include <platform/desktop.h>

#include <X11/Xutil.h>
#include <X11/cursorfont.h>
#include <X11/keysym.h>

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace platform::display {

namespace {

// Bounds the scale from the setting, from the guess and from the caller of Open alike.
constexpr int MAX_SCALE = 4;
// The smallest desktop the user can resize the window to.
constexpr SIZE MIN_DESKTOP{320, 240};

// The X cursor font's nearest shape for a system cursor (IDC_* number).
unsigned int CursorFontShape(WORD shape)
{
    switch (shape) {
    case 32513: return XC_xterm;                // IDC_IBEAM
    case 32514: return XC_watch;                // IDC_WAIT
    case 32515: return XC_crosshair;            // IDC_CROSS
    case 32516: return XC_sb_up_arrow;          // IDC_UPARROW
    case 32642: return XC_bottom_right_corner;  // IDC_SIZENWSE
    case 32643: return XC_bottom_left_corner;   // IDC_SIZENESW
    case 32644: return XC_sb_h_double_arrow;    // IDC_SIZEWE
    case 32645: return XC_sb_v_double_arrow;    // IDC_SIZENS
    case 32646: return XC_fleur;                // IDC_SIZEALL
    case 32648: return XC_X_cursor;             // IDC_NO
    case 32649: return XC_hand2;                // IDC_HAND
    case 32650: return XC_watch;                // IDC_APPSTARTING
    case 32651: return XC_question_arrow;       // IDC_HELP
    default: return XC_left_ptr;                // IDC_ARROW and the rest
    }
}

// Floor division, so that points left of or above the window stay there.
LONG DivideDown(LONG value, LONG divisor)
{
    // Plain division rounds towards zero and would put x = -1 at scale 2 into desktop pixel 0.
    // Here it gives -((1 + 1) / 2) = -1, and x = -3 gives -2.
    return value >= 0 ? value / divisor : -((-value + divisor - 1) / divisor);
}

// 1920 pixels across 508 mm give 1920 * 25.4 / 508 = 96. A display that reports no width is taken
// as 96 too.
double ScreenDotsPerInch(Display* display)
{
    const int screen = DefaultScreen(display);
    const int millimetres = DisplayWidthMM(display, screen);
    return millimetres > 0 ? DisplayWidth(display, screen) * 25.4 / millimetres : 96.0;
}

// Xlib's own handler ends the program on any protocol error; a request
// that fails (a window gone during a grab, say) is not worth the panel.
int NoteXError(Display* display, XErrorEvent* error)
{
    // Xlib ignores the value returned here; it is the returning itself that lets the program go
    // on.
    char text[128] = {};
    XGetErrorText(display, error->error_code, text, sizeof(text));
    std::fprintf(stderr, "X11 presenter: request %d failed: %s\n", error->request_code, text);
    return 0;
}

} // namespace

// A valid setting is used as it is, even if the window then exceeds the screen. Without one the
// dots per inch decide: 192 gives 2, but a desktop of 1024x768 on a screen of 1920x1080 would need
// 2048 pixels across, so it drops to 1.
int ChooseScale(const char* setting, double dotsPerInch, SIZE desktop, SIZE screen)
{
    int scale = 0;
    if (setting && *setting) {
        char* end = nullptr;
        const long asked = std::strtol(setting, &end, 10);
        // The whole text has to be the number: "2x" stops at the x and is not taken.
        if (*end == '\0' && asked >= 1 && asked <= MAX_SCALE)
            scale = static_cast<int>(asked);
    }
    // lround rounds to the nearest whole step: 120 dots per inch (1.25) stay at 1, 144 (1.5) go to
    // 2.
    if (!scale)
        scale = std::clamp(static_cast<int>(std::lround(dotsPerInch / 96.0)), 1, MAX_SCALE);
    // An explicit setting is honoured; a guessed one must let the window fit.
    if (!(setting && *setting)) {
        while (scale > 1 && (desktop.cx * scale > screen.cx || desktop.cy * scale > screen.cy))
            --scale;
    }
    return scale;
}

// Returns null on failure, with the reason in *error if the caller gave one. A scale outside 1 to
// MAX_SCALE means that it is chosen here.
std::unique_ptr<CX11Presenter> CX11Presenter::Open(const std::string& displayName, std::string* error, int scale)
{
    // The connection is opened on the caller's thread and used on the presenter's, so Xlib's
    // locking is switched on first.
    XInitThreads();
    // The handler is shared by the whole process, so it covers other X connections in it as well.
    XSetErrorHandler(NoteXError);
    Display* display = XOpenDisplay(displayName.empty() ? nullptr : displayName.c_str());
    if (!display) {
        if (error)
            *error = "cannot open the X display \"" + displayName + "\"";
        return nullptr;
    }
    const int screen = DefaultScreen(display);
    Visual* visual = DefaultVisual(display, screen);
    // Desktop pixels go to the server without conversion, so the display must keep red and blue in
    // the same bits as they do.
    if (DefaultDepth(display, screen) < 24 || visual->red_mask != 0xFF0000 || visual->blue_mask != 0xFF) {
        if (error)
            *error = "the X display has no 24-bit true-colour visual";
        XCloseDisplay(display);
        return nullptr;
    }
    const SIZE size = platform::desktop::ScreenSize();
    if (scale < 1 || scale > MAX_SCALE)
        scale = ChooseScale(std::getenv("VANTOR_SCALE"), ScreenDotsPerInch(display), size,
                            SIZE{DisplayWidth(display, screen), DisplayHeight(display, screen)});
    const Window window = XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0,
                                              static_cast<unsigned>(size.cx * scale),
                                              static_cast<unsigned>(size.cy * scale), 0, BlackPixel(display, screen),
                                              BlackPixel(display, screen));
    XStoreName(display, window, "Vantor desktop");
    // These are the events HandleEvent acts on. ClientMessage and MappingNotify arrive without
    // being selected.
    XSelectInput(display, window,
                 ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask | KeyPressMask | KeyReleaseMask
                     | StructureNotifyMask | EnterWindowMask | LeaveWindowMask | FocusChangeMask);
    GC gc = XCreateGC(display, window, 0, nullptr);
    // From here on the presenter owns the connection, window and graphics context, so the failure
    // below just returns and leaves the freeing to the destructor.
    auto presenter = std::unique_ptr<CX11Presenter>(new CX11Presenter(display, window, gc, scale));
    if (presenter->m_wakeFd < 0) {
        if (error)
            *error = "no event descriptor for the presenter";
        return nullptr;
    }
    XMapWindow(display, window);
    XFlush(display);
    // Set before the thread starts: a change reported in between stays counted in the eventfd and
    // wakes the thread at its first wait.
    platform::desktop::SetChangeListener(&CX11Presenter::OnDesktopChange, presenter.get());
    presenter->m_thread = std::thread([raw = presenter.get()] { raw->Run(); });
    return presenter;
}

CX11Presenter::CX11Presenter(Display* display, Window window, GC gc, int scale)
    : m_pDisplay(display), m_window(window), m_gc(gc), m_nScale(scale)
{
    // Nonblocking, so a read without a pending wake-up returns at once instead of stopping the
    // thread.
    m_wakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    // Creates the buffers and the image, so that Run has something to paint into from its first
    // step. It relies on the connection, window and scale set by the initialisers.
    FitScreenSize(platform::desktop::ScreenSize());
    // With this protocol set, the window manager's close button sends a message instead of cutting
    // the connection.
    m_deleteAtom = XInternAtom(display, "WM_DELETE_WINDOW", False);
    XSetWMProtocols(display, window, &m_deleteAtom, 1);
}

CX11Presenter::~CX11Presenter()
{
    // No desktop thread calls the listener once this returns.
    platform::desktop::SetChangeListener(nullptr, nullptr);
    // Cleared before the wake-up, so the woken thread finds it false. If a wake-up was already
    // queued, that one serves the purpose.
    m_bRunning = false;
    OnDesktopChange(this);
    if (m_thread.joinable())
        m_thread.join();
    if (m_wakeFd >= 0)
        close(m_wakeFd);
    // The thread has ended by now, so nothing else uses the image or the connection. The
    // connection goes last because the calls before it need it.
    DropImage();
    XFreeGC(m_pDisplay, m_gc);
    XDestroyWindow(m_pDisplay, m_window);
    XCloseDisplay(m_pDisplay);
}

// Runs on whichever thread changed the desktop, so it must stay short and leave the X connection
// alone.
void CX11Presenter::OnDesktopChange(void* context)
{
    auto* self = static_cast<CX11Presenter*>(context);
    // One wake-up is enough however many changes come before the thread runs.
    if (self->m_bWakeQueued.exchange(true))
        return;
    // An eventfd takes its counter as exactly eight bytes.
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = write(self->m_wakeFd, &one, sizeof(one));
}

// XDestroyImage would also free the pixel data, which a vector owns, so the pointer is cleared
// first. Without an image this does nothing.
void CX11Presenter::DropImage()
{
    if (!m_pImage)
        return;
    m_pImage->data = nullptr;   // the pixels belong to m_screen or m_scaled
    XDestroyImage(m_pImage);
    m_pImage = nullptr;
}

// The image points into one of the two buffers, so it is dropped before they are reallocated and
// made anew afterwards. A desktop of 640x480 at scale 2 gets 307,200 pixels in m_screen, 1,228,800
// in m_scaled and a window of 1280x960.
void CX11Presenter::FitScreenSize(SIZE size)
{
    m_size = size;
    DropImage();
    m_screen.assign(static_cast<size_t>(size.cx) * static_cast<size_t>(size.cy), 0);
    // At scale 1 there is no second buffer, and the image reads m_screen directly.
    m_scaled.assign(m_nScale > 1 ? m_screen.size() * static_cast<size_t>(m_nScale * m_nScale) : 0, 0);
    uint32_t* pixels = m_nScale > 1 ? m_scaled.data() : m_screen.data();
    const int screen = DefaultScreen(m_pDisplay);
    // The last 0 lets Xlib work out the row length itself; rows are padded to 32 bits, the size of
    // a pixel here.
    m_pImage = XCreateImage(m_pDisplay, DefaultVisual(m_pDisplay, screen),
                            static_cast<unsigned>(DefaultDepth(m_pDisplay, screen)), ZPixmap, 0,
                            reinterpret_cast<char*>(pixels), static_cast<unsigned>(size.cx * m_nScale),
                            static_cast<unsigned>(size.cy * m_nScale), 32, 0);
    // The user may resize the window; the desktop follows (in whole desktop pixels).
    XSizeHints hints{};
    hints.flags = PMinSize | PResizeInc | PBaseSize;
    hints.min_width = MIN_DESKTOP.cx * m_nScale;
    hints.min_height = MIN_DESKTOP.cy * m_nScale;
    // Asks the window manager to resize in steps of one desktop pixel, so no partial pixel is left
    // at the edge.
    hints.width_inc = hints.height_inc = m_nScale;
    hints.base_width = hints.base_height = 0;
    XSetWMNormalHints(m_pDisplay, m_window, &hints);
    XResizeWindow(m_pDisplay, m_window, static_cast<unsigned>(size.cx * m_nScale),
                  static_cast<unsigned>(size.cy * m_nScale));
}

// The size is fitted before events and damage are handled, so that painting works with buffers of
// the current size. All drawing and input handling happens on this thread.
void CX11Presenter::Run()
{
    Present(RECT{0, 0, m_size.cx, m_size.cy});
    while (m_bRunning) {
        // A display mode change gives the X window the new size.
        const SIZE size = platform::desktop::ScreenSize();
        if (size.cx != m_size.cx || size.cy != m_size.cy) {
            FitScreenSize(size);
            Present(RECT{0, 0, size.cx, size.cy});
        }
        while (XPending(m_pDisplay)) {
            XEvent event;
            XNextEvent(m_pDisplay, &event);
            HandleEvent(event);
        }
        // An empty rectangle means that there is nothing to paint.
        const RECT damage = platform::desktop::TakeDamage();
        if (damage.right > damage.left && damage.bottom > damage.top)
            Present(damage);
        UpdateCursor();
        FollowCursorWarp();
        // Requests wait in Xlib's output buffer, and poll does not send them. Without the flush
        // the last picture could stay there while the thread sleeps.
        XFlush(m_pDisplay);
        WaitForWork();
    }
}

void CX11Presenter::WaitForWork()
{
    // Events Xlib read while answering a request wait in its queue, not on the socket.
    if (XEventsQueued(m_pDisplay, QueuedAlready) > 0)
        return;
    pollfd sources[2] = {{ConnectionNumber(m_pDisplay), POLLIN, 0}, {m_wakeFd, POLLIN, 0}};
    // There is no timeout, so only an X event or the eventfd ends the sleep. A signal merely
    // restarts the wait.
    while (poll(sources, 2, -1) < 0 && errno == EINTR) {
    }
    ++m_nWakeups;
    // The counter is read before the flag is cleared. A change between the two writes nothing, but
    // the loop looks at the damage right after. The other way round, the read could swallow a
    // fresh wake-up and leave the flag set, and later changes would never wake the thread.
    if (sources[1].revents & POLLIN) {
        uint64_t count = 0;
        [[maybe_unused]] const ssize_t taken = read(m_wakeFd, &count, sizeof(count));
        // Changes made from here on wake the thread again.
        m_bWakeQueued = false;
    }
}

// Rounds down, so each window pixel of a scaled block maps to the same desktop pixel.
POINT CX11Presenter::DesktopPoint(int x, int y) const
{
    return POINT{DivideDown(x, m_nScale), DivideDown(y, m_nScale)};
}

void CX11Presenter::HandleEvent(XEvent& event)
{
    switch (event.type) {
    case Expose: {
        const XExposeEvent& expose = event.xexpose;
        // The area is widened to whole desktop pixels. At scale 2, x = 3 with width 4 runs from 3
        // / 2 = 1 up to (3 + 4 + 1) / 2 = 4, which covers window pixels 2 to 7.
        const POINT from = DesktopPoint(expose.x, expose.y);
        const POINT to = DesktopPoint(expose.x + expose.width + m_nScale - 1, expose.y + expose.height + m_nScale - 1);
        Present(RECT{from.x, from.y, to.x, to.y});
        break;
    }
    case MotionNotify:
        platform::desktop::InjectMouseMove(DesktopPoint(event.xmotion.x, event.xmotion.y));
        break;
    case EnterNotify:
        // Kept for FollowCursorWarp, which moves the pointer only while it is inside or the window
        // has the focus.
        m_bPointerInside = true;
        platform::desktop::InjectMouseMove(DesktopPoint(event.xcrossing.x, event.xcrossing.y));
        break;
    case LeaveNotify:
        // Moving onto a window inside ours, or a grab's bookkeeping, is no leaving.
        if (event.xcrossing.mode == NotifyNormal && event.xcrossing.detail != NotifyInferior) {
            m_bPointerInside = false;
            platform::desktop::InjectPointerLeave();
        }
        break;
    case FocusIn:
        m_bFocused = true;
        break;
    case FocusOut:
        // A grab, a move of the focus to a child window and the notice about the pointer's window
        // do not take the keyboard from this window.
        if (event.xfocus.mode == NotifyGrab || event.xfocus.detail == NotifyInferior
            || event.xfocus.detail == NotifyPointer)
            break;
        m_bFocused = false;
        // The keys let go of in the other program never reach us.
        LetGoOfHeldKeys();
        platform::desktop::InjectFocusLost();
        break;
    case ButtonPress:
    case ButtonRelease: {
        const POINT point = DesktopPoint(event.xbutton.x, event.xbutton.y);
        const bool down = event.type == ButtonPress;
        switch (event.xbutton.button) {
        case Button1: platform::desktop::InjectButton(platform::desktop::MouseButton::Left, down, point); break;
        case Button2: platform::desktop::InjectButton(platform::desktop::MouseButton::Middle, down, point); break;
        case Button3: platform::desktop::InjectButton(platform::desktop::MouseButton::Right, down, point); break;
        // X reports the wheel as buttons 4 and 5, with a press and a release per notch. Counting
        // the press alone gives one step per notch.
        case Button4: if (down) platform::desktop::InjectWheel(point, WHEEL_DELTA); break;
        case Button5: if (down) platform::desktop::InjectWheel(point, -WHEEL_DELTA); break;
        default: break;
        }
        break;
    }
    case KeyPress:
    case KeyRelease:
        HandleKey(event.xkey);
        break;
    case ConfigureNotify:
        // This arrives for moves of the window as well; HandleResize ignores it when the size is
        // unchanged.
        HandleResize(event.xconfigure.width, event.xconfigure.height);
        break;
    case MappingNotify:
        // Xlib caches the keyboard layout; without this, keys would be looked up in the old one.
        XRefreshKeyboardMapping(&event.xmapping);
        break;
    case ClientMessage:
        // The window manager's close button: the applications are asked
        // to close; the presenter ends with the program.
        if (event.xclient.format == 32 && static_cast<Atom>(event.xclient.data.l[0]) == m_deleteAtom)
            platform::desktop::RequestClose();
        break;
    default:
        break;
    }
}

// A key with a virtual key code is sent as a press and a release and remembered in m_abKeysDown.
// Other keys count only as the text they type, sent on the press.
void CX11Presenter::HandleKey(XKeyEvent& key)
{
    // The symbol with Shift, Caps Lock, Num Lock and the layout's levels applied.
    char latin[16];
    KeySym keysym = NoSymbol;
    XLookupString(&key, latin, sizeof(latin), &keysym, nullptr);
    const bool down = key.type == KeyPress;
    const CTypedKey typed = TranslateKey(keysym, (key.state & ShiftMask) != 0);
    if (typed.m_nVirtualKey) {
        // Let go only of what was pressed here: a release of a key pressed
        // before the window had the focus means nothing to the desktop.
        if (!down && !m_abKeysDown[typed.m_nVirtualKey])
            return;
        // A repeated press while the key is held is passed on again as another press.
        m_abKeysDown[typed.m_nVirtualKey] = down;
        platform::desktop::InjectKey(typed.m_nVirtualKey, down);
        return;
    }
    if (down) {
        for (char character : typed.m_strText)
            platform::desktop::InjectCharacter(character);
    }
}

// Releases every key still marked as down, so that none stays stuck. Clearing the marks makes
// HandleKey ignore a real release that comes later.
void CX11Presenter::LetGoOfHeldKeys()
{
    for (size_t key = 0; key < m_abKeysDown.size(); ++key) {
        if (!m_abKeysDown[key])
            continue;
        m_abKeysDown[key] = false;
        platform::desktop::InjectKey(static_cast<BYTE>(key), false);
    }
}

// Turns a window size into a desktop size, dropping any partial pixel. At scale 2, 1281x961 asks
// for 640x480, and 500x400 would give 250x200 and is raised to 320x240.
void CX11Presenter::HandleResize(int width, int height)
{
    const SIZE wanted{std::max<LONG>(MIN_DESKTOP.cx, width / m_nScale), std::max<LONG>(MIN_DESKTOP.cy, height / m_nScale)};
    // Our own resizing (a display mode change) arrives here too, already fitted.
    if (wanted.cx == m_size.cx && wanted.cy == m_size.cy)
        return;
    // The buffers are left alone here; Run refits them once ScreenSize reports the new size.
    platform::desktop::InjectScreenResize(wanted);
}

// Copies one area of the desktop into m_screen, enlarges it if needed and sends just that part to
// the window. The area is in desktop pixels, with right and bottom excluded.
void CX11Presenter::Present(const RECT& area)
{
    // Damage and exposed areas may reach beyond the desktop, and the loops below index the buffers
    // without further checks.
    const RECT clipped{std::max<LONG>(area.left, 0), std::max<LONG>(area.top, 0), std::min<LONG>(area.right, m_size.cx),
                       std::min<LONG>(area.bottom, m_size.cy)};
    if (clipped.right <= clipped.left || clipped.bottom <= clipped.top)
        return;
    // False while the screen changes size; the loop fits the window first.
    if (!platform::desktop::CopyScreenPixels(clipped, m_screen.data(), m_size))
        return;
    const int scale = m_nScale;
    if (scale > 1) {
        const size_t scaledWidth = static_cast<size_t>(m_size.cx) * static_cast<size_t>(scale);
        // Each desktop pixel becomes a square of scale by scale. At scale 2, the pixel at (5, 3)
        // fills columns 10 and 11 of rows 6 and 7.
        for (LONG y = clipped.top; y < clipped.bottom; ++y) {
            const uint32_t* source = m_screen.data() + static_cast<size_t>(y) * static_cast<size_t>(m_size.cx);
            uint32_t* row = m_scaled.data() + static_cast<size_t>(y * scale) * scaledWidth;
            for (LONG x = clipped.left; x < clipped.right; ++x)
                std::fill_n(row + x * scale, scale, source[x]);
            // The first row of the square is filled pixel by pixel; the rows below are copies of
            // it.
            for (int copy = 1; copy < scale; ++copy)
                std::copy_n(row + clipped.left * scale, (clipped.right - clipped.left) * scale,
                            row + static_cast<size_t>(copy) * scaledWidth + clipped.left * scale);
        }
    }
    // Source and target positions are equal because the image covers the whole window.
    XPutImage(m_pDisplay, m_window, m_gc, m_pImage, clipped.left * scale, clipped.top * scale, clipped.left * scale,
              clipped.top * scale, static_cast<unsigned>((clipped.right - clipped.left) * scale),
              static_cast<unsigned>((clipped.bottom - clipped.top) * scale));
    ++m_nFrames;
}

// Runs on every turn of the loop, so the X calls are skipped while the shape stays the same.
void CX11Presenter::UpdateCursor()
{
    const WORD shape = platform::desktop::CurrentCursorShape();
    if (shape == m_nCursorShape)
        return;
    m_nCursorShape = shape;
    const Cursor cursor = XCreateFontCursor(m_pDisplay, CursorFontShape(shape));
    XDefineCursor(m_pDisplay, m_window, cursor);
    // The server keeps the cursor for as long as the window uses it, so the handle can be given
    // back at once.
    XFreeCursor(m_pDisplay, cursor);
}

// Moves the real pointer when the desktop has moved its own cursor.
void CX11Presenter::FollowCursorWarp()
{
    POINT point{};
    if (!platform::desktop::TakeCursorWarp(point))
        return;
    // The pointer is the user's while it is in another program's window.
    if (!m_bPointerInside && !m_bFocused)
        return;
    // Aims at the middle of the scaled pixel. At scale 4, desktop x = 10 goes to 42, and
    // DesktopPoint turns 42 back into 10 when the motion event comes in.
    XWarpPointer(m_pDisplay, None, m_window, 0, 0, 0, 0, point.x * m_nScale + m_nScale / 2,
                 point.y * m_nScale + m_nScale / 2);
}

} // namespace platform::display
