// Shows the desktop in an X11 window and feeds its mouse and keyboard
// events to the desktop. One thread of its own talks to the X server:
// it turns X events into raw input and copies the damaged parts of the
// frame buffer to the window.
#pragma once

#include <platform/presenter.h>

#include <X11/Xlib.h>

#include <atomic>
#include <thread>
#include <vector>

namespace platform::display {

class CX11Presenter : public CPresenter {
public:
    // nullptr when the display cannot be opened.
    static std::unique_ptr<CX11Presenter> Open(const std::string& displayName, std::string* error);
    ~CX11Presenter() override;
    const char* Kind() const override { return "x11"; }

    // The X window that shows the desktop (for tests that send it events).
    Window WindowId() const { return m_window; }
    // Frames copied to the window so far.
    uint64_t FramesPresented() const { return m_nFrames; }

private:
    CX11Presenter(Display* display, Window window, GC gc);
    // Sizes the window, its hints and the image to a screen of `size`.
    void FitScreenSize(SIZE size);
    void DropImage();
    void Run();
    void HandleEvent(const XEvent& event);
    void Present(const RECT& area);
    void UpdateCursor();

    Display* m_pDisplay;
    Window m_window;
    GC m_gc;
    XImage* m_pImage = nullptr;
    SIZE m_size{};                   // the screen size the window shows
    std::vector<uint32_t> m_pixels;
    Atom m_deleteAtom = 0;
    WORD m_nCursorShape = 0;
    std::atomic<bool> m_bRunning{true};
    std::atomic<uint64_t> m_nFrames{0};
    std::thread m_thread;
};

// The virtual-key code of an X key symbol (0 when the desktop has none).
BYTE VirtualKeyFromKeysym(unsigned long keysym);

} // namespace platform::display
