// The X desktop's CLIPBOARD selection joined to the program's clipboard
// (<platform/desktop_clipboard.h>). It talks to the X server over a
// connection and a hidden window of its own, on a thread of its own, so the
// presenter's event loop never sees selection traffic.
#pragma once

#include <platform/desktop_clipboard.h>

#include <X11/Xlib.h>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace platform::display {

class CX11Clipboard : public platform::desktop::CDesktopClipboard {
public:
    // nullptr when the display cannot be opened.
    static std::unique_ptr<CX11Clipboard> Open(const std::string& displayName);
    ~CX11Clipboard() override;

    void OfferText(const std::string& utf8) override;
    bool HasForeignText() override;
    bool FetchText(std::string& utf8) override;

private:
    CX11Clipboard(Display* display, Window window);
    void Run();
    void Answer(const XSelectionRequestEvent& request);
    void Received(const XSelectionEvent& notify);

    Display* m_pDisplay;
    Window m_window;
    Atom m_clipboard;
    Atom m_utf8;
    Atom m_targets;
    Atom m_property;
    std::mutex m_mutex;
    std::condition_variable m_received;
    std::string m_strOffered;      // what this program offers while it owns the selection
    std::string m_strFetched;
    bool m_bFetchDone = false;
    bool m_bFetchOk = false;
    unsigned m_nFetch = 0;         // the request the thread's answer belongs to
    std::atomic<bool> m_bRunning{true};
    std::thread m_thread;
};

} // namespace platform::display
