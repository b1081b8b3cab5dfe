// The program's clipboard joined to an X server's CLIPBOARD: another X
// client pastes what the program copied, and the program pastes what the
// other client copied, with the text converted between the ANSI code page
// and UTF-8. Skipped only when no X server can be started here.
#include <gtest/gtest.h>   // before Xlib, whose macros clash with its names

#include <platform/desktop_clipboard.h>
#include <platform/ui_harness.h>
#include <windows.h>

#include "../src/CX11Clipboard.h"
#include "X11TestSupport.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <chrono>
#include <cstring>
#include <thread>

namespace {

using x11_test::CXvfb;

// Another program on the X display.
class COtherClient {
public:
    explicit COtherClient(const std::string& display)
        : m_pDisplay(XOpenDisplay(display.c_str())),
          m_window(XCreateSimpleWindow(m_pDisplay, DefaultRootWindow(m_pDisplay), 0, 0, 1, 1, 0, 0, 0)),
          m_clipboard(XInternAtom(m_pDisplay, "CLIPBOARD", False)), m_utf8(XInternAtom(m_pDisplay, "UTF8_STRING", False))
    {
    }
    ~COtherClient()
    {
        XDestroyWindow(m_pDisplay, m_window);
        XCloseDisplay(m_pDisplay);
    }

    // Pastes: asks the owner for UTF-8 text and waits for it.
    std::string Paste()
    {
        const Atom property = XInternAtom(m_pDisplay, "PASTED", False);
        XConvertSelection(m_pDisplay, m_clipboard, m_utf8, property, m_window, CurrentTime);
        XFlush(m_pDisplay);
        XEvent event;
        if (!WaitFor(SelectionNotify, event) || event.xselection.property == None)
            return "<refused>";
        Atom type = None;
        int format = 0;
        unsigned long count = 0;
        unsigned long remaining = 0;
        unsigned char* data = nullptr;
        XGetWindowProperty(m_pDisplay, m_window, property, 0, 1 << 20, True, AnyPropertyType, &type, &format, &count,
                           &remaining, &data);
        std::string text(reinterpret_cast<const char*>(data), count);
        XFree(data);
        return text;
    }

    // Copies: takes the selection and answers one request for it on a thread.
    void Copy(const std::string& utf8)
    {
        XSetSelectionOwner(m_pDisplay, m_clipboard, m_window, CurrentTime);
        XFlush(m_pDisplay);
        m_server = std::thread([this, utf8] {
            XEvent event;
            if (!WaitFor(SelectionRequest, event))
                return;
            const XSelectionRequestEvent& request = event.xselectionrequest;
            XSelectionEvent reply{};
            reply.type = SelectionNotify;
            reply.requestor = request.requestor;
            reply.selection = request.selection;
            reply.target = request.target;
            reply.time = request.time;
            reply.property = None;
            if (request.target == m_utf8) {
                XChangeProperty(m_pDisplay, request.requestor, request.property, m_utf8, 8, PropModeReplace,
                                reinterpret_cast<const unsigned char*>(utf8.data()), static_cast<int>(utf8.size()));
                reply.property = request.property;
            }
            XSendEvent(m_pDisplay, request.requestor, False, NoEventMask, reinterpret_cast<XEvent*>(&reply));
            XFlush(m_pDisplay);
        });
    }
    void Finish()
    {
        if (m_server.joinable())
            m_server.join();
    }

private:
    bool WaitFor(int type, XEvent& event)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < deadline) {
            while (XPending(m_pDisplay)) {
                XNextEvent(m_pDisplay, &event);
                if (event.type == type)
                    return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }

    Display* m_pDisplay;
    Window m_window;
    Atom m_clipboard;
    Atom m_utf8;
    std::thread m_server;
};

TEST(X11Clipboard, TextGoesBothWaysInUtf8)
{
    CXvfb server;
    std::string why;
    if (!server.Start(why))
        GTEST_SKIP() << why;
    std::unique_ptr<platform::display::CX11Clipboard> bridge = platform::display::CX11Clipboard::Open(server.Name());
    ASSERT_NE(bridge, nullptr);
    platform::desktop::SetDesktopClipboard(bridge.get());
    COtherClient other(server.Name());

    ASSERT_TRUE(platform::ui::SetClipboardText("Gr\xFC\xDF" "e\r\nzwei"));   // code page 1252
    EXPECT_FALSE(bridge->HasForeignText());
    EXPECT_EQ(other.Paste(), "Gr\u00FC\u00DFe\nzwei");

    other.Copy("\u00E4\u00F6\nline");
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
    EXPECT_EQ(platform::ui::ClipboardText(), "\xE4\xF6\r\nline");
    other.Finish();
    platform::desktop::SetDesktopClipboard(nullptr);
}

} // namespace
