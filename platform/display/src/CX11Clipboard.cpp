/*
 * Passes text between the program and the X CLIPBOARD selection in both directions. OfferText
 * stores a text and claims the selection, and the thread in Run then answers other clients from
 * that store. FetchText asks the selection's owner for its text and sleeps until the same thread
 * delivers the reply through Received. m_mutex guards the texts and the fetch state that both
 * sides share.
 */
#include "CX11Clipboard.h"

#include <X11/Xatom.h>

#include <chrono>
#include <poll.h>
#include <vector>

namespace platform::display {

namespace {

// How long a paste waits for the selection's owner to answer.
constexpr auto FETCH_TIMEOUT = std::chrono::milliseconds(500);

// STRING is Latin-1: what UTF-8 cannot say in it becomes '?'.
std::string Latin1FromUtf8(const std::string& utf8)
{
    // The bytes C3 A9 give (3 << 6) | 0x29 = 0xE9, one Latin-1 character. The euro sign decodes to
    // 0x20AC, which is above 0xFF and becomes '?'.
    std::string latin1;
    for (size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        unsigned code = lead;
        size_t length = 1;
        if (lead >= 0xF0) { code = lead & 0x07; length = 4; }
        else if (lead >= 0xE0) { code = lead & 0x0F; length = 3; }
        else if (lead >= 0xC0) { code = lead & 0x1F; length = 2; }
        // The second bound keeps a sequence cut off at the end of the text from reading past it.
        for (size_t k = 1; k < length && i + k < utf8.size(); ++k)
            code = (code << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        latin1 += code < 0x100 ? static_cast<char>(code) : '?';
        i += length;
    }
    return latin1;
}

// The way back: 0xE9 becomes 0xC0 | 3 and 0x80 | 0x29, the bytes C3 A9. Characters below 0x80 are
// the same in both.
std::string Utf8FromLatin1(const std::string& latin1)
{
    std::string utf8;
    for (char c : latin1) {
        const auto code = static_cast<unsigned char>(c);
        if (code < 0x80) {
            utf8 += c;
        } else {
            utf8 += static_cast<char>(0xC0 | (code >> 6));
            utf8 += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    return utf8;
}

} // namespace

std::unique_ptr<CX11Clipboard> CX11Clipboard::Open(const std::string& displayName)
{
    // The connection is used by the callers' threads and by Run at the same time, so Xlib's
    // locking has to be on before it is opened.
    XInitThreads();
    Display* display = XOpenDisplay(displayName.empty() ? nullptr : displayName.c_str());
    if (!display)
        return nullptr;
    // The window is never mapped. It exists to own the selection and to receive converted text in
    // a property.
    const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    auto clipboard = std::unique_ptr<CX11Clipboard>(new CX11Clipboard(display, window));
    // Started only after the constructor is done, so Run finds all members set.
    clipboard->m_thread = std::thread([raw = clipboard.get()] { raw->Run(); });
    return clipboard;
}

CX11Clipboard::CX11Clipboard(Display* display, Window window)
    : m_pDisplay(display), m_window(window), m_clipboard(XInternAtom(display, "CLIPBOARD", False)),
      m_utf8(XInternAtom(display, "UTF8_STRING", False)), m_targets(XInternAtom(display, "TARGETS", False)),
      m_property(XInternAtom(display, "VANTOR_CLIPBOARD", False))
{
}

// Run notices the flag after at most one poll timeout. It must have ended before the window and
// the connection go away.
CX11Clipboard::~CX11Clipboard()
{
    m_bRunning = false;
    if (m_thread.joinable())
        m_thread.join();
    XDestroyWindow(m_pDisplay, m_window);
    XCloseDisplay(m_pDisplay);
}

// An empty text gives the selection up. The text is stored before ownership is claimed, so a
// request that follows at once finds it.
void CX11Clipboard::OfferText(const std::string& utf8)
{
    {
        std::lock_guard lock(m_mutex);
        m_strOffered = utf8;
    }
    XSetSelectionOwner(m_pDisplay, m_clipboard, utf8.empty() ? None : m_window, CurrentTime);
    XFlush(m_pDisplay);
}

// Looks at ownership alone; the owner is not asked whether it can supply text.
bool CX11Clipboard::HasForeignText()
{
    const Window owner = XGetSelectionOwner(m_pDisplay, m_clipboard);
    return owner != None && owner != m_window;
}

// Must not be called on the Run thread, which delivers the reply. The lock is held from before the
// request until wait_for releases it, so the reply cannot be recorded before the wait begins. A
// refusal moves on to the next target, but a timeout ends the fetch.
bool CX11Clipboard::FetchText(std::string& utf8)
{
    std::unique_lock lock(m_mutex);
    // UTF-8 first; owners that only speak Latin-1 get a second request.
    for (Atom target : {m_utf8, static_cast<Atom>(XA_STRING)}) {
        m_bFetchDone = false;
        const unsigned request = ++m_nFetch;
        XConvertSelection(m_pDisplay, m_clipboard, target, m_property, m_window, CurrentTime);
        XFlush(m_pDisplay);
        if (!m_received.wait_for(lock, FETCH_TIMEOUT, [&] { return m_bFetchDone && m_nFetch == request; }))
            return false;
        if (m_bFetchOk) {
            utf8 = target == m_utf8 ? m_strFetched : Utf8FromLatin1(m_strFetched);
            return true;
        }
    }
    return false;
}

void CX11Clipboard::Run()
{
    pollfd connection{ConnectionNumber(m_pDisplay), POLLIN, 0};
    while (m_bRunning) {
        // Xlib may already have read events into its own queue, where poll cannot see them, so the
        // queue is emptied before sleeping.
        while (XPending(m_pDisplay)) {
            XEvent event;
            XNextEvent(m_pDisplay, &event);
            if (event.type == SelectionRequest)
                Answer(event.xselectionrequest);
            else if (event.type == SelectionNotify)
                Received(event.xselection);
        }
        // The timeout bounds how long the destructor waits. It also picks up events that another
        // thread's Xlib call moved into the queue.
        poll(&connection, 1, 100);
    }
}

void CX11Clipboard::Answer(const XSelectionRequestEvent& request)
{
    XSelectionEvent reply{};
    reply.type = SelectionNotify;
    reply.display = request.display;
    reply.requestor = request.requestor;
    reply.selection = request.selection;
    reply.target = request.target;
    reply.time = request.time;
    reply.property = None;   // refused unless answered below
    // Old clients may leave the property out; by convention the target's name then serves as the
    // property.
    const Atom property = request.property != None ? request.property : request.target;
    std::string text;
    {
        // Copied so that the mutex is not held during the X calls below.
        std::lock_guard lock(m_mutex);
        text = m_strOffered;
    }
    // The requestor asks which forms are on offer. Format 32 means an array of longs to Xlib,
    // which matches Atom.
    if (request.target == m_targets) {
        const Atom targets[] = {m_targets, m_utf8, XA_STRING};
        XChangeProperty(m_pDisplay, request.requestor, property, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(targets), 3);
        reply.property = property;
    } else if (request.target == m_utf8 || request.target == XA_STRING) {
        const std::string data = request.target == m_utf8 ? text : Latin1FromUtf8(text);
        XChangeProperty(m_pDisplay, request.requestor, property, request.target, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(data.data()), static_cast<int>(data.size()));
        reply.property = property;
    }
    // Sent after the property is written, since the requestor reads it on this event. An unknown
    // target gets the reply as well, with property None, so the requestor is not left waiting.
    XSendEvent(m_pDisplay, request.requestor, False, NoEventMask, reinterpret_cast<XEvent*>(&reply));
    XFlush(m_pDisplay);
}

void CX11Clipboard::Received(const XSelectionEvent& notify)
{
    std::string text;
    bool ok = false;
    // None means that the owner refused the conversion.
    if (notify.property != None) {
        Atom type = None;
        int format = 0;
        unsigned long count = 0;
        unsigned long remaining = 0;
        unsigned char* data = nullptr;
        // The length limit counts units of four bytes, so 1 << 24 allows 64 MiB. True removes the
        // property once it has been read to the end.
        if (XGetWindowProperty(m_pDisplay, m_window, notify.property, 0, 1 << 24, True, AnyPropertyType, &type, &format,
                               &count, &remaining, &data) == Success && data) {
            // INCR (transfers in pieces) is not taken: the answer counts as refused.
            ok = format == 8 && type != XInternAtom(m_pDisplay, "INCR", False);
            if (ok)
                text.assign(reinterpret_cast<const char*>(data), count);
            XFree(data);
        }
    }
    // Text and flags change under one lock, so a woken FetchText sees them together.
    std::lock_guard lock(m_mutex);
    m_strFetched = std::move(text);
    m_bFetchOk = ok;
    m_bFetchDone = true;
    m_received.notify_all();
}

} // namespace platform::display
