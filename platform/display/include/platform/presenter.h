// Presenters show the desktop: headless (nothing on a screen; screenshots
// on request) or in an X11 window that also feeds the mouse and keyboard
// back to the desktop.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>

namespace platform::display {

// Writes the screen (or a part of it) as a PNG file; false when the file
// cannot be written. The file is replaced whole or left as it was.
[[nodiscard]] bool SaveScreenshot(const std::string& path);
[[nodiscard]] bool SaveScreenshot(const std::string& path, const RECT& area);

class CPresenter {
public:
    virtual ~CPresenter() = default;
    // "headless" or "x11".
    virtual const char* Kind() const = 0;
};

// The presenter the environment asks for: VANTOR_PRESENTER ("headless" or
// "x11") when set, else X11 when DISPLAY is set, else headless. An X11
// presenter that cannot reach its display falls back to headless and says
// why in `error`.
std::unique_ptr<CPresenter> StartPresenter(std::string* error = nullptr);
std::unique_ptr<CPresenter> StartHeadlessPresenter();
// NULL when the display cannot be opened (`error` tells why).
std::unique_ptr<CPresenter> StartX11Presenter(const std::string& displayName, std::string* error = nullptr);

// The start of a demo program called `name`: "--script FOLDER" runs
// `script` (headless, writing its pictures there); no arguments start the
// presenter the environment asks for and then `run`; anything else is a
// usage error (2). Answers the program's exit status.
int RunDemo(int argc, char** argv, const char* name, const std::function<int(const char* folder)>& script,
            const std::function<int()>& run);

} // namespace platform::display
