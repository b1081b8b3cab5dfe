// Choosing and starting a presenter.
#include "CX11Clipboard.h"
#include "CX11Presenter.h"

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
