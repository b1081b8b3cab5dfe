// Choosing and starting a presenter.
#include "CX11Clipboard.h"
#include "CX11Presenter.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace platform::display {

namespace {

// Nothing to show on: the desktop lives in its frame buffer, and
// screenshots are taken from there.
class CHeadlessPresenter : public CPresenter {
public:
    const char* Kind() const override { return "headless"; }
};

// The desktop in an X window, and the program's clipboard joined to the X
// display's for as long as it shows (a clipboard that cannot join leaves
// the program's own in place).
class CX11Session : public CPresenter {
public:
    CX11Session(std::unique_ptr<CX11Presenter> presenter, std::unique_ptr<CX11Clipboard> clipboard)
        : m_pPresenter(std::move(presenter)), m_pClipboard(std::move(clipboard))
    {
        if (m_pClipboard)
            platform::desktop::SetDesktopClipboard(m_pClipboard.get());
    }
    ~CX11Session() override
    {
        if (m_pClipboard)
            platform::desktop::SetDesktopClipboard(nullptr);
    }
    const char* Kind() const override { return m_pPresenter->Kind(); }

private:
    std::unique_ptr<CX11Presenter> m_pPresenter;
    std::unique_ptr<CX11Clipboard> m_pClipboard;
};

} // namespace

std::unique_ptr<CPresenter> StartHeadlessPresenter()
{
    return std::make_unique<CHeadlessPresenter>();
}

std::unique_ptr<CPresenter> StartX11Presenter(const std::string& displayName, std::string* error)
{
    std::unique_ptr<CX11Presenter> presenter = CX11Presenter::Open(displayName, error);
    if (!presenter)
        return nullptr;
    return std::make_unique<CX11Session>(std::move(presenter), CX11Clipboard::Open(displayName));
}

int RunDemo(int argc, char** argv, const char* name, const std::function<int(const char* folder)>& script,
            const std::function<int()>& run)
{
    if (argc == 3 && std::strcmp(argv[1], "--script") == 0)
        return script(argv[2]);
    if (argc != 1) {
        std::fprintf(stderr, "usage: %s [--script FOLDER]\n", name);
        return 2;
    }
    std::string error;
    std::unique_ptr<CPresenter> presenter = StartPresenter(&error);
    if (!error.empty())
        std::fprintf(stderr, "%s: %s\n", name, error.c_str());
    std::printf("presenter: %s\n", presenter->Kind());
    return run();
}

std::unique_ptr<CPresenter> StartPresenter(std::string* error)
{
    const char* chosen = std::getenv("VANTOR_PRESENTER");
    const char* display = std::getenv("DISPLAY");
    const bool wantsX11 = chosen ? std::strcmp(chosen, "x11") == 0 : (display && *display);
    if (!wantsX11)
        return StartHeadlessPresenter();
    if (std::unique_ptr<CPresenter> x11 = StartX11Presenter(display ? display : "", error))
        return x11;
    return StartHeadlessPresenter();
}

} // namespace platform::display
