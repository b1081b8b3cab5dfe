// Shows the desktop in an X11 window and feeds its mouse and keyboard
// events to the desktop. One thread of its own talks to the X server: it
// sleeps until the X server or the desktop has something for it (no
// polling), turns X events into raw input and copies the damaged parts of
// the frame buffer to the window, each desktop pixel as a square of
// Scale() x Scale() screen pixels.
#pragma once

#include <platform/presenter.h>

#include <X11/Xlib.h>

#include <array>
#include <atomic>
#include <thread>
#include <vector>

namespace platform::display {

class CX11Presenter : public CPresenter {
public:
    // nullptr when the display cannot be opened. `scale` 0 takes VANTOR_SCALE
    // from the environment, else one that suits the X screen's resolution.
    static std::unique_ptr<CX11Presenter> Open(const std::string& displayName, std::string* error, int scale = 0);
    ~CX11Presenter() override;
    const char* Kind() const override { return "x11"; }

    // The X window that shows the desktop (for tests that send it events).
    Window WindowId() const { return m_window; }
    int Scale() const { return m_nScale; }
    // Frames copied to the window so far, and times the thread woke up.
    uint64_t FramesPresented() const { return m_nFrames; }
    uint64_t Wakeups() const { return m_nWakeups; }

private:
    CX11Presenter(Display* display, Window window, GC gc, int scale);
    static void OnDesktopChange(void* context);
    // Sizes the window, its hints and the images to a screen of `size`.
    void FitScreenSize(SIZE size);
    void DropImage();
    void Run();
    void WaitForWork();
    void HandleEvent(XEvent& event);
    void HandleKey(XKeyEvent& key);
    void HandleResize(int width, int height);
    void LetGoOfHeldKeys();
    POINT DesktopPoint(int x, int y) const;
    void Present(const RECT& area);
    void UpdateCursor();
    void FollowCursorWarp();

    Display* m_pDisplay;
    Window m_window;
    GC m_gc;
    const int m_nScale;
    XImage* m_pImage = nullptr;
    SIZE m_size{};                   // the screen size the window shows
    std::vector<uint32_t> m_screen;  // what it shows, one pixel per desktop pixel
    std::vector<uint32_t> m_scaled;  // the same, scaled (when the scale is above 1)
    Atom m_deleteAtom = 0;
    WORD m_nCursorShape = 0xFFFF;
    bool m_bPointerInside = false;
    bool m_bFocused = false;
    std::array<bool, 256> m_abKeysDown{};   // keys this presenter pressed and has not let go
    int m_wakeFd = -1;
    std::atomic<bool> m_bWakeQueued{false};
    std::atomic<bool> m_bRunning{true};
    std::atomic<uint64_t> m_nFrames{0};
    std::atomic<uint64_t> m_nWakeups{0};
    std::thread m_thread;
};

// The presenter's scale from the VANTOR_SCALE text (1 to 4), else from the X
// screen's resolution in dots per inch (one step for each 96); never so
// large that a desktop of `desktop` pixels leaves an X screen of `screen`.
int ChooseScale(const char* setting, double dotsPerInch, SIZE desktop, SIZE screen);

} // namespace platform::display
