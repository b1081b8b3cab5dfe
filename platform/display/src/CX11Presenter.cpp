#include "CX11Presenter.h"

#include <platform/desktop.h>

#include <X11/Xutil.h>
#include <X11/cursorfont.h>
#include <X11/keysym.h>

#include <poll.h>


namespace platform::display {

namespace {

struct CKeyPair {
    unsigned long m_nKeysym;
    BYTE m_nVirtualKey;
};

constexpr CKeyPair KEYS[] = {
    {XK_BackSpace, VK_BACK}, {XK_Tab, VK_TAB}, {XK_Return, VK_RETURN}, {XK_KP_Enter, VK_RETURN},
    {XK_Escape, VK_ESCAPE}, {XK_space, VK_SPACE}, {XK_Delete, VK_DELETE}, {XK_Insert, VK_INSERT},
    {XK_Home, VK_HOME}, {XK_End, VK_END}, {XK_Prior, VK_PRIOR}, {XK_Next, VK_NEXT},
    {XK_Left, VK_LEFT}, {XK_Right, VK_RIGHT}, {XK_Up, VK_UP}, {XK_Down, VK_DOWN},
    {XK_Shift_L, VK_SHIFT}, {XK_Shift_R, VK_SHIFT}, {XK_Control_L, VK_CONTROL}, {XK_Control_R, VK_CONTROL},
    {XK_Alt_L, VK_MENU}, {XK_Alt_R, VK_MENU}, {XK_Caps_Lock, VK_CAPITAL},
    {XK_semicolon, VK_OEM_1}, {XK_equal, VK_OEM_PLUS}, {XK_comma, VK_OEM_COMMA}, {XK_minus, VK_OEM_MINUS},
    {XK_period, VK_OEM_PERIOD}, {XK_slash, VK_OEM_2}, {XK_grave, VK_OEM_3}, {XK_bracketleft, VK_OEM_4},
    {XK_backslash, VK_OEM_5}, {XK_bracketright, VK_OEM_6}, {XK_apostrophe, VK_OEM_7},
    {XK_KP_Multiply, VK_MULTIPLY}, {XK_KP_Add, VK_ADD}, {XK_KP_Subtract, VK_SUBTRACT},
    {XK_KP_Decimal, VK_DECIMAL}, {XK_KP_Divide, VK_DIVIDE},
};

unsigned int CursorFontShape(WORD shape)
{
    switch (shape) {
    case 32513: return XC_xterm;
    case 32514: return XC_watch;
    case 32515: return XC_crosshair;
    case 32645: return XC_sb_v_double_arrow;
    case 32644: return XC_sb_h_double_arrow;
    case 32646: return XC_fleur;
    case 32649: return XC_hand2;
    default: return XC_left_ptr;
    }
}

} // namespace

BYTE VirtualKeyFromKeysym(unsigned long keysym)
{
    if (keysym >= XK_a && keysym <= XK_z)
        return static_cast<BYTE>('A' + (keysym - XK_a));
    if (keysym >= XK_A && keysym <= XK_Z)
        return static_cast<BYTE>(keysym);
    if (keysym >= XK_0 && keysym <= XK_9)
        return static_cast<BYTE>(keysym);
    if (keysym >= XK_F1 && keysym <= XK_F12)
        return static_cast<BYTE>(VK_F1 + (keysym - XK_F1));
    if (keysym >= XK_KP_0 && keysym <= XK_KP_9)
        return static_cast<BYTE>(VK_NUMPAD0 + (keysym - XK_KP_0));
    for (const CKeyPair& pair : KEYS) {
        if (pair.m_nKeysym == keysym)
            return pair.m_nVirtualKey;
    }
    return 0;
}

std::unique_ptr<CX11Presenter> CX11Presenter::Open(const std::string& displayName, std::string* error)
{
    XInitThreads();
    Display* display = XOpenDisplay(displayName.empty() ? nullptr : displayName.c_str());
    if (!display) {
        if (error)
            *error = "cannot open the X display \"" + displayName + "\"";
        return nullptr;
    }
    const int screen = DefaultScreen(display);
    Visual* visual = DefaultVisual(display, screen);
    if (DefaultDepth(display, screen) < 24 || visual->red_mask != 0xFF0000 || visual->blue_mask != 0xFF) {
        if (error)
            *error = "the X display has no 24-bit true-colour visual";
        XCloseDisplay(display);
        return nullptr;
    }
    const SIZE size = platform::desktop::ScreenSize();
    const Window window = XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0, static_cast<unsigned>(size.cx),
                                              static_cast<unsigned>(size.cy), 0, BlackPixel(display, screen),
                                              BlackPixel(display, screen));
    XStoreName(display, window, "Vantor desktop");
    XSelectInput(display, window,
                 ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask | KeyPressMask | KeyReleaseMask
                     | StructureNotifyMask);
    GC gc = XCreateGC(display, window, 0, nullptr);
    auto presenter = std::unique_ptr<CX11Presenter>(new CX11Presenter(display, window, gc));
    XMapWindow(display, window);
    XFlush(display);
    presenter->m_thread = std::thread([raw = presenter.get()] { raw->Run(); });
    return presenter;
}

CX11Presenter::CX11Presenter(Display* display, Window window, GC gc)
    : m_pDisplay(display), m_window(window), m_gc(gc)
{
    FitScreenSize(platform::desktop::ScreenSize());
    m_deleteAtom = XInternAtom(display, "WM_DELETE_WINDOW", False);
    XSetWMProtocols(display, window, &m_deleteAtom, 1);
}

CX11Presenter::~CX11Presenter()
{
    m_bRunning = false;
    if (m_thread.joinable())
        m_thread.join();
    DropImage();
    XFreeGC(m_pDisplay, m_gc);
    XDestroyWindow(m_pDisplay, m_window);
    XCloseDisplay(m_pDisplay);
}

void CX11Presenter::DropImage()
{
    if (!m_pImage)
        return;
    m_pImage->data = nullptr;   // the pixels belong to m_pixels
    XDestroyImage(m_pImage);
    m_pImage = nullptr;
}

void CX11Presenter::FitScreenSize(SIZE size)
{
    m_size = size;
    DropImage();
    m_pixels.assign(static_cast<size_t>(size.cx) * static_cast<size_t>(size.cy), 0);
    const int screen = DefaultScreen(m_pDisplay);
    m_pImage = XCreateImage(m_pDisplay, DefaultVisual(m_pDisplay, screen),
                            static_cast<unsigned>(DefaultDepth(m_pDisplay, screen)), ZPixmap, 0,
                            reinterpret_cast<char*>(m_pixels.data()), static_cast<unsigned>(size.cx),
                            static_cast<unsigned>(size.cy), 32, 0);
    // A fixed-size window: the desktop has one size at a time.
    XSizeHints hints{};
    hints.flags = PMinSize | PMaxSize;
    hints.min_width = hints.max_width = size.cx;
    hints.min_height = hints.max_height = size.cy;
    XSetWMNormalHints(m_pDisplay, m_window, &hints);
    XResizeWindow(m_pDisplay, m_window, static_cast<unsigned>(size.cx), static_cast<unsigned>(size.cy));
}

void CX11Presenter::Run()
{
    Present(RECT{0, 0, m_size.cx, m_size.cy});
    pollfd connection{ConnectionNumber(m_pDisplay), POLLIN, 0};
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
        const RECT damage = platform::desktop::TakeDamage();
        if (damage.right > damage.left && damage.bottom > damage.top)
            Present(damage);
        UpdateCursor();
        poll(&connection, 1, 15);
    }
}

void CX11Presenter::HandleEvent(const XEvent& event)
{
    switch (event.type) {
    case Expose: {
        const XExposeEvent& expose = event.xexpose;
        Present(RECT{expose.x, expose.y, expose.x + expose.width, expose.y + expose.height});
        break;
    }
    case MotionNotify:
        platform::desktop::InjectMouseMove(POINT{event.xmotion.x, event.xmotion.y});
        break;
    case ButtonPress:
    case ButtonRelease: {
        const POINT point{event.xbutton.x, event.xbutton.y};
        const bool down = event.type == ButtonPress;
        switch (event.xbutton.button) {
        case Button1: platform::desktop::InjectButton(platform::desktop::MouseButton::Left, down, point); break;
        case Button2: platform::desktop::InjectButton(platform::desktop::MouseButton::Middle, down, point); break;
        case Button3: platform::desktop::InjectButton(platform::desktop::MouseButton::Right, down, point); break;
        case Button4: if (down) platform::desktop::InjectWheel(point, WHEEL_DELTA); break;
        case Button5: if (down) platform::desktop::InjectWheel(point, -WHEEL_DELTA); break;
        default: break;
        }
        break;
    }
    case KeyPress:
    case KeyRelease: {
        XKeyEvent key = event.xkey;
        const KeySym keysym = XLookupKeysym(&key, 0);
        const BYTE virtualKey = VirtualKeyFromKeysym(keysym);
        if (virtualKey)
            platform::desktop::InjectKey(virtualKey, event.type == KeyPress);
        break;
    }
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

void CX11Presenter::Present(const RECT& area)
{
    const RECT clipped{std::max<LONG>(area.left, 0), std::max<LONG>(area.top, 0), std::min<LONG>(area.right, m_size.cx),
                       std::min<LONG>(area.bottom, m_size.cy)};
    if (clipped.right <= clipped.left || clipped.bottom <= clipped.top)
        return;
    // False while the screen changes size; the loop fits the window first.
    if (!platform::desktop::CopyScreenPixels(clipped, m_pixels.data(), m_size))
        return;
    XPutImage(m_pDisplay, m_window, m_gc, m_pImage, clipped.left, clipped.top, clipped.left, clipped.top,
              static_cast<unsigned>(clipped.right - clipped.left), static_cast<unsigned>(clipped.bottom - clipped.top));
    XFlush(m_pDisplay);
    ++m_nFrames;
}

void CX11Presenter::UpdateCursor()
{
    const WORD shape = platform::desktop::CurrentCursorShape();
    if (shape == m_nCursorShape)
        return;
    m_nCursorShape = shape;
    const Cursor cursor = XCreateFontCursor(m_pDisplay, CursorFontShape(shape));
    XDefineCursor(m_pDisplay, m_window, cursor);
    XFreeCursor(m_pDisplay, cursor);
    XFlush(m_pDisplay);
}

} // namespace platform::display
